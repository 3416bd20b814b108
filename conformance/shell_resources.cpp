// Icons from the program's resources, stock icons and cursors, and the tray
// calls: what the handles and the results are.
#include <windows.h>
#include <shellapi.h>

#include "check.h"

// Checks the handles that icon and cursor loading give, then takes a tray icon through its life.
// The three tests share no state and could run in any order. Icons and cursors are loaded
// repeatedly to show that the same name yields the same handle and different names yield different
// ones. The tray test needs its sequence of add, modify and delete, because the last two calls
// must fail once the icon is gone.
static void TestIcons()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HICON application = LoadIconA(instance, MAKEINTRESOURCEA(2));
    CHECK(application != nullptr, "icon 2");
    CHECK(LoadIconA(instance, MAKEINTRESOURCEA(2)) == application,
          "icon 2 again is the same handle");
    HICON tray = LoadIconA(instance, MAKEINTRESOURCEA(28));
    CHECK(tray != nullptr && tray != application, "icon 28 is another icon");
    CHECK(LoadIconA(instance, MAKEINTRESOURCEA(301)) != nullptr, "icon 301");
    CHECK(LoadIconA(instance, MAKEINTRESOURCEA(999)) == nullptr, "a missing icon");
    CHECK(LoadIconA(instance, MAKEINTRESOURCEA(700)) == nullptr, "a dialog id is no icon");

    // A null instance selects the system's own icons instead of the program's resources.
    HICON stock = LoadIconA(nullptr, IDI_APPLICATION);
    CHECK(stock != nullptr, "IDI_APPLICATION");
    CHECK(LoadIconA(nullptr, IDI_APPLICATION) == stock, "IDI_APPLICATION again");
    CHECK(LoadIconA(nullptr, IDI_HAND) != stock, "IDI_HAND differs");
}

static void TestCursors()
{
    LPCSTR ids[] = {IDC_ARROW,  IDC_SIZEALL, IDC_SIZENWSE, IDC_SIZEWE,
                    IDC_SIZENS, IDC_IBEAM,   IDC_WAIT,     IDC_CROSS};
    const int count = sizeof ids / sizeof ids[0];
    HCURSOR handles[count];
    for (int i = 0; i < count; ++i) {
        handles[i] = LoadCursorA(nullptr, ids[i]);
        CHECK(handles[i] != nullptr, "cursor %d", (int)(UINT_PTR)ids[i]);
        CHECK(LoadCursorA(nullptr, ids[i]) == handles[i], "cursor %d again", (int)(UINT_PTR)ids[i]);
        // Comparing with the earlier handles alone covers each pair once, 28 pairs for the eight
        // cursors.
        for (int k = 0; k < i; ++k)
            CHECK(handles[k] != handles[i], "cursors %d and %d differ", (int)(UINT_PTR)ids[k],
                  (int)(UINT_PTR)ids[i]);
    }
    // The old IDC_SIZE is a cursor of its own, not another name of IDC_SIZEALL.
    CHECK(LoadCursorA(nullptr, IDC_SIZE) != nullptr, "IDC_SIZE");
    CHECK(LoadCursorA(nullptr, IDC_SIZE) != LoadCursorA(nullptr, IDC_SIZEALL),
          "IDC_SIZE and IDC_SIZEALL differ");
    CHECK(LoadCursorA(nullptr, MAKEINTRESOURCEA(12345)) == nullptr, "an unknown cursor");
}

static LRESULT CALLBACK TrayOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

static void TestTray()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TrayOwnerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ShellTrayOwner";
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, "ShellTrayOwner", "tray owner", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    NOTIFYICONDATAA data = {};
    // Selects the oldest layout of the structure, which ends after a 64-character tip.
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = owner;
    // The window and this id together name the icon in the later calls.
    data.uID = 666;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = 1526;
    data.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(2));
    lstrcpyA(data.szTip, "Conformance tray icon");
    // Six 4-byte fields and the 64-byte tip make 88, which holds where handles are 4 bytes wide.
    CHECK_EQ(88, NOTIFYICONDATAA_V1_SIZE);
    CHECK_EQ(TRUE, Shell_NotifyIconA(NIM_ADD, &data));
    // The flags are unchanged, so the message and the tip are sent again along with the new icon.
    data.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(28));
    CHECK_EQ(TRUE, Shell_NotifyIconA(NIM_MODIFY, &data));
    CHECK_EQ(TRUE, Shell_NotifyIconA(NIM_DELETE, &data));
    // The icon is already gone, so deleting or modifying it must fail.
    CHECK_EQ(FALSE, Shell_NotifyIconA(NIM_DELETE, &data));
    CHECK_EQ(FALSE, Shell_NotifyIconA(NIM_MODIFY, &data));
    DestroyWindow(owner);
}

int main()
{
    TestIcons();
    TestCursors();
    TestTray();
    return CheckSummary("shell_resources");
}
