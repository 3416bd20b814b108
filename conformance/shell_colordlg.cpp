// The colour dialog as a program can drive it: ChooseColorA is modal, and a
// message the program posted before finds the dialog ("#32770", owned by
// hwndOwner, the owner disabled meanwhile) and presses OK or Cancel or
// closes it. What comes
// back: the result, rgbResult (the start colour on OK, untouched otherwise)
// and the custom colours. With CC_ENABLEHOOK the hook hears WM_INITDIALOG
// with that dialog and the caller's record. The pager asks for its colours
// so, and finds its open dialog again through the hook.
#include <windows.h>
#include <commdlg.h>

#include "check.h"

struct Seen {
    HWND dialog;
    bool ownerEnabled;
    bool hasOk, hasCancel;
    char title[64];
};

static HWND Owner;
static Seen Found;
static UINT PressMessage;
static WPARAM PressParam;
static int Ticks;

struct Hooked {
    int initDialogs;
    HWND dialog;
    LPARAM custData;  // of the record WM_INITDIALOG pointed to, read then
};
static Hooked Hook;

static UINT_PTR CALLBACK ColourHook(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        ++Hook.initDialogs;
        Hook.dialog = dialog;
        // Windows hands over the caller's record, Wine a copy: the data is what counts.
        const CHOOSECOLORA *record = (const CHOOSECOLORA *)lParam;
        Hook.custData = record ? record->lCustData : 0;
        return TRUE;
    }
    return 0;
}

static BOOL CALLBACK FindDialog(HWND w, LPARAM lp)
{
    char name[32] = "";
    GetClassNameA(w, name, sizeof name);
    if (std::strcmp(name, "#32770") == 0 && GetWindow(w, GW_OWNER) == Owner) {
        *(HWND *)lp = w;
        return FALSE;
    }
    return TRUE;
}

// Posted to the owner before ChooseColorA, so the dialog's own loop runs it
// once the dialog is up. Tries again while the dialog is not found yet.
static const UINT PressNow = WM_APP + 1;

static void Press()
{
    HWND dialog = NULL;
    EnumWindows(FindDialog, (LPARAM)&dialog);
    if (!dialog && ++Ticks < 100) {
        Sleep(10);
        PostMessageA(Owner, PressNow, 0, 0);
        return;
    }
    // Not found: any dialog of the thread is closed, so the program ends and
    // reports it.
    if (!dialog)
        dialog = FindWindowA("#32770", NULL);
    Found.dialog = dialog;
    Found.ownerEnabled = IsWindowEnabled(Owner) != 0;
    Found.hasOk = GetDlgItem(dialog, IDOK) != NULL;
    Found.hasCancel = GetDlgItem(dialog, IDCANCEL) != NULL;
    GetWindowTextA(dialog, Found.title, sizeof Found.title);
    PostMessageA(dialog, PressMessage, PressParam, 0);
}

static LRESULT CALLBACK OwnerProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == PressNow) {
        Press();
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

struct Case {
    const char *name;
    UINT message;
    WPARAM wParam;
    DWORD flags;
    BOOL result;
};

static const COLORREF Start = RGB(0x12, 0x34, 0x56);

static void Run(const Case &c)
{
    COLORREF custom[16], kept[16];
    for (int i = 0; i < 16; ++i)
        custom[i] = kept[i] = RGB(i * 16, 255 - i * 16, i * 8);
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = Owner;
    cc.rgbResult = Start;
    cc.lpCustColors = custom;
    cc.Flags = c.flags;
    if (c.flags & CC_ENABLEHOOK)
        cc.lpfnHook = ColourHook;
    cc.lCustData = 0x5EED;
    Hook = Hooked();
    Found = Seen();
    Ticks = 0;
    PressMessage = c.message;
    PressParam = c.wParam;
    PostMessageA(Owner, PressNow, 0, 0);
    BOOL result = ChooseColorA(&cc);

    CheckAt(__FILE__, __LINE__, Found.dialog != NULL, "%s: no colour dialog found", c.name);
    CheckAt(__FILE__, __LINE__, result == c.result, "%s: ChooseColorA gave %d", c.name, result);
    CheckAt(__FILE__, __LINE__, cc.rgbResult == Start, "%s: rgbResult 0x%06lx", c.name,
            (unsigned long)cc.rgbResult);
    CheckAt(__FILE__, __LINE__, std::memcmp(custom, kept, sizeof custom) == 0,
            "%s: custom colours changed", c.name);
    CheckAt(__FILE__, __LINE__, !Found.ownerEnabled,
            "%s: the owner was enabled while the dialog was up", c.name);
    CheckAt(__FILE__, __LINE__, IsWindowEnabled(Owner) != 0, "%s: the owner is still disabled",
            c.name);
    CheckAt(__FILE__, __LINE__, GetActiveWindow() == Owner, "%s: the owner is not active again",
            c.name);
    CheckAt(__FILE__, __LINE__, Found.hasOk && Found.hasCancel, "%s: OK %d, Cancel %d", c.name,
            Found.hasOk, Found.hasCancel);
    CheckAt(__FILE__, __LINE__, std::strcmp(Found.title, "Color") == 0, "%s: title \"%s\"", c.name,
            Found.title);
    CheckAt(__FILE__, __LINE__, !IsWindow(Found.dialog), "%s: the dialog is still there", c.name);
    if (c.flags & CC_ENABLEHOOK) {
        CheckAt(__FILE__, __LINE__, Hook.initDialogs == 1, "%s: the hook heard %d WM_INITDIALOG",
                c.name, Hook.initDialogs);
        CheckAt(__FILE__, __LINE__, Hook.dialog == Found.dialog,
                "%s: the hook's dialog is not the one shown", c.name);
        CheckAt(__FILE__, __LINE__, Hook.custData == cc.lCustData,
                "%s: WM_INITDIALOG's lParam is not a record with the caller's data", c.name);
    } else {
        CheckAt(__FILE__, __LINE__, Hook.initDialogs == 0, "%s: a hook ran without CC_ENABLEHOOK",
                c.name);
    }
}

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "ShellColorDialog";
    RegisterClassA(&wc);
    Owner = CreateWindowExA(0, "ShellColorDialog", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                            20, 200, 100, NULL, NULL, GetModuleHandleA(NULL), NULL);

    static const Case cases[] = {
        {"OK", WM_COMMAND, IDOK, CC_RGBINIT | CC_FULLOPEN, TRUE},
        {"OK, not fully open", WM_COMMAND, IDOK, CC_RGBINIT, TRUE},
        {"Cancel", WM_COMMAND, IDCANCEL, CC_RGBINIT | CC_FULLOPEN, FALSE},
        {"the close box", WM_CLOSE, 0, CC_RGBINIT | CC_FULLOPEN, FALSE},
        {"OK, hooked", WM_COMMAND, IDOK, CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK, TRUE},
        {"Cancel, hooked", WM_COMMAND, IDCANCEL, CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK, FALSE},
    };
    SetForegroundWindow(Owner);
    for (const Case &c : cases)
        Run(c);

    // Without CC_RGBINIT Windows starts from black; Wine from rgbResult.
    WINE_DIFFERS("ChooseColorA without CC_RGBINIT starts from rgbResult, not black");
    Run({"OK without CC_RGBINIT", WM_COMMAND, IDOK, CC_FULLOPEN, TRUE});

    DestroyWindow(Owner);
    return CheckSummary("shell_colordlg");
}
