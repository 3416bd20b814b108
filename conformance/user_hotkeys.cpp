// Registered hotkeys: a combination belongs to one registration at a time (a
// second one, from another window or another id of the same window, fails
// with ERROR_HOTKEY_ALREADY_REGISTERED; the same window and id again replace
// its combination), UnregisterHotKey frees it and fails for what is not
// registered, a destroyed window's combinations are free, and a key press of
// the combination posts WM_HOTKEY to the registering window with the id in
// wParam and the modifiers and the virtual key in lParam.
#include "check.h"

struct Heard {
    HWND window;
    WPARAM wParam;
    LPARAM lParam;
};
static Heard Hotkeys[16];
static int HotkeyCount = 0;
static int KeyDowns = 0;

static LRESULT CALLBACK HotkeyWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_HOTKEY) {
        if (HotkeyCount < 16)
            Hotkeys[HotkeyCount++] = {w, wp, lp};
        return 0;
    }
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN)
        ++KeyDowns;
    return DefWindowProcA(w, m, wp, lp);
}

static void RunFor(DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            return;
        Sleep(10);
    }
}

static void Key(WORD vk, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN)
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    CHECK_EQ(1, SendInput(1, &input, sizeof input));
}

// Ctrl+Alt (and Shift) held around one key, released in the reverse order.
static void PressCombination(bool shift, WORD vk)
{
    Key(VK_CONTROL, false);
    Key(VK_MENU, false);
    if (shift)
        Key(VK_SHIFT, false);
    Key(vk, false);
    Key(vk, true);
    if (shift)
        Key(VK_SHIFT, true);
    Key(VK_MENU, true);
    Key(VK_CONTROL, true);
    RunFor(200);
}

static HWND MakeWindow(const char *title)
{
    return CreateWindowExA(0, "UserHotkeys", title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL,
                           GetModuleHandleA(NULL), NULL);
}

static void CheckRegistration(HWND first, HWND second)
{
    const UINT ctrlAlt = MOD_CONTROL | MOD_ALT;
    CHECK(RegisterHotKey(first, 101, ctrlAlt, VK_F9), "Ctrl+Alt+F9 registers");
    SetLastError(0);
    CHECK(!RegisterHotKey(second, 102, ctrlAlt, VK_F9),
          "the same combination for another window fails");
    CHECK_EQ(ERROR_HOTKEY_ALREADY_REGISTERED, GetLastError());
    SetLastError(0);
    CHECK(!RegisterHotKey(first, 103, ctrlAlt, VK_F9), "and for another id of the same window");
    CHECK_EQ(ERROR_HOTKEY_ALREADY_REGISTERED, GetLastError());
    // Other modifiers make another combination.
    CHECK(RegisterHotKey(second, 104, ctrlAlt | MOD_SHIFT, VK_F9),
          "Ctrl+Alt+Shift+F9 is another one");

    CHECK(UnregisterHotKey(first, 101), "UnregisterHotKey");
    SetLastError(0);
    CHECK(!UnregisterHotKey(first, 101), "a second UnregisterHotKey fails");
    CHECK_EQ(ERROR_HOTKEY_NOT_REGISTERED, GetLastError());
    CHECK(!UnregisterHotKey(second, 101), "an id of another window is not this window's");
    CHECK(RegisterHotKey(second, 102, ctrlAlt, VK_F9), "the freed combination registers again");
    // The same window and id again: the new combination takes the old one's place.
    CHECK(RegisterHotKey(second, 102, ctrlAlt, VK_F10), "Ctrl+Alt+F10 under the same id");
    CHECK(RegisterHotKey(first, 105, ctrlAlt, VK_F9), "Ctrl+Alt+F9 is free then");
    SetLastError(0);
    CHECK(!RegisterHotKey(first, 106, ctrlAlt, VK_F10), "Ctrl+Alt+F10 is not");
    CHECK_EQ(ERROR_HOTKEY_ALREADY_REGISTERED, GetLastError());
    CHECK(UnregisterHotKey(first, 105), "Ctrl+Alt+F9 goes");
    CHECK(UnregisterHotKey(second, 102), "and Ctrl+Alt+F10");
    SetLastError(0);
    CHECK(!RegisterHotKey((HWND)(ULONG_PTR)0x7654, 107, ctrlAlt, VK_F11),
          "no window, no registration");
    CHECK_EQ(ERROR_INVALID_WINDOW_HANDLE, GetLastError());
    CHECK(UnregisterHotKey(second, 104), "the Shift one goes");
}

static void CheckDelivery(HWND first, HWND second)
{
    const UINT ctrlAlt = MOD_CONTROL | MOD_ALT;
    CHECK(RegisterHotKey(first, 201, ctrlAlt, VK_RIGHT), "Ctrl+Alt+Right registers");
    CHECK(RegisterHotKey(second, 202, ctrlAlt | MOD_SHIFT, '3'), "Ctrl+Alt+Shift+3 registers");
    RunFor(100);
    HotkeyCount = 0;
    KeyDowns = 0;
    PressCombination(false, VK_RIGHT);
    CHECK_EQ(1, HotkeyCount);
    if (HotkeyCount >= 1) {
        CHECK(Hotkeys[0].window == first, "WM_HOTKEY goes to the registering window");
        CHECK_EQ(201, Hotkeys[0].wParam);
        CHECK_EQ(MAKELPARAM(ctrlAlt, VK_RIGHT), Hotkeys[0].lParam);
    }
    HotkeyCount = 0;
    PressCombination(true, '3');
    CHECK_EQ(1, HotkeyCount);
    if (HotkeyCount >= 1) {
        CHECK(Hotkeys[0].window == second, "the Shift one goes to its window");
        CHECK_EQ(202, Hotkeys[0].wParam);
        CHECK_EQ(MAKELPARAM(ctrlAlt | MOD_SHIFT, '3'), Hotkeys[0].lParam);
    }
    // Without Shift, Ctrl+Alt+3 is no registered combination.
    HotkeyCount = 0;
    PressCombination(false, '3');
    CHECK_EQ(0, HotkeyCount);

    CHECK(UnregisterHotKey(first, 201), "Ctrl+Alt+Right goes");
    HotkeyCount = 0;
    PressCombination(false, VK_RIGHT);
    CHECK_EQ(0, HotkeyCount);
    CHECK(UnregisterHotKey(second, 202), "Ctrl+Alt+Shift+3 goes");
}

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HotkeyWndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "UserHotkeys";
    RegisterClassA(&wc);
    HWND first = MakeWindow("Hotkeys one");
    HWND second = MakeWindow("Hotkeys two");
    CHECK(first != NULL && second != NULL, "windows made");
    CheckRegistration(first, second);
    CheckDelivery(first, second);
    // A destroyed window's combinations are free again.
    CHECK(RegisterHotKey(second, 301, MOD_CONTROL | MOD_ALT, VK_F8), "Ctrl+Alt+F8 registers");
    DestroyWindow(second);
    CHECK(RegisterHotKey(first, 302, MOD_CONTROL | MOD_ALT, VK_F8),
          "free once its window is destroyed");
    UnregisterHotKey(first, 302);
    DestroyWindow(first);
    return CheckSummary("user_hotkeys");
}
