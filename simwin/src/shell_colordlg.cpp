// The colour dialog: modal, answered by the test's responder, or without one
// a dialog window that the program's own code presses.
#include <windows.h>
#include <commdlg.h>

#include <functional>

#include "internal.h"
#include "simwin_desktop.h"
#include "simwin.h"
#include "simwin_shell.h"

namespace simwin {
namespace {

std::function<bool(CHOOSECOLORA &)> &Responder()
{
    static std::function<bool(CHOOSECOLORA &)> responder;
    return responder;
}

int dialogs = 0;
const ResetStep resetColorDialog([] {
    Responder() = nullptr;
    dialogs = 0;
});

}  // namespace

void SetColorResponder(std::function<bool(CHOOSECOLORA &)> responder)
{
    Responder() = std::move(responder);
}
int ColorDialogCount()
{
    return dialogs;
}

namespace {

// A template in memory: the dialog's frame and caption, OK and Cancel.
struct ColorTemplate {
    alignas(4) WORD words[128];
    int count = 0;
    void Word(WORD w) { words[count++] = w; }
    void Dword(DWORD d) { Word(LOWORD(d)), Word(HIWORD(d)); }
    void Text(const char *s)
    {
        while (*s)
            Word(WORD(*s++));
        Word(0);
    }
    void Button(DWORD style, short x, WORD id, const char *text)
    {
        if (count % 2)
            Word(0);
        Dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style);
        Dword(0);
        Word(WORD(x)), Word(158), Word(44), Word(14);
        Word(id);
        Word(0xFFFF), Word(0x80);
        Text(text);
        Word(0);
    }
};

struct ColorDialog {
    bool ended = false;
    bool ok = false;
    LPCCHOOKPROC hook = nullptr;  // with CC_ENABLEHOOK
    CHOOSECOLORA *record = nullptr;
};

// The hook sees every message first and WM_INITDIALOG with the record; what
// it handles (a nonzero result) the dialog itself leaves alone.
INT_PTR CALLBACK ColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        auto *state = reinterpret_cast<ColorDialog *>(lParam);
        if (state && state->hook)
            state->hook(dialog, WM_INITDIALOG, 0, LPARAM(state->record));
        return TRUE;
    }
    auto *state = reinterpret_cast<ColorDialog *>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (!state)
        return FALSE;
    if (state->hook && state->hook(dialog, message, wParam, lParam))
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    WORD id = LOWORD(wParam);
    if (id != IDOK && id != IDCANCEL)
        return FALSE;
    state->ended = true;
    state->ok = id == IDOK;
    EndDialog(dialog, state->ok);
    return TRUE;
}

// The dialog window: up while the responder answers, or without one while
// what is already waiting is dispatched (the program's code may press OK or
// Cancel or close it), and then the user cancels.
HWND MakeColorDialog(HWND owner, ColorDialog *state)
{
    ColorTemplate t;
    t.Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE);
    t.Dword(0);
    t.Word(2);
    t.Word(0), t.Word(0), t.Word(150), t.Word(180);
    t.Word(0);  // no menu
    t.Word(0);  // the dialog class
    t.Text("Color");
    t.Button(BS_DEFPUSHBUTTON, 4, IDOK, "OK");
    t.Button(BS_PUSHBUTTON, 52, IDCANCEL, "Cancel");
    return CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(t.words), owner,
                                      ColorDialogProc, LPARAM(state));
}

}  // namespace
}  // namespace simwin

using namespace simwin;

// The responder sees the dialog's own copy of the record and the caller's
// custom colours, which it edits in place as the dialog does. rgbResult
// changes only on OK. Measured under Wine: the dialog starts from rgbResult
// with or without CC_RGBINIT (OK at once gives it back), lStructSize is not
// checked, and a hook's WM_INITDIALOG gets a copy of the record.
BOOL WINAPI ChooseColorA(LPCHOOSECOLORA lpcc)
{
    if (!lpcc)
        return FALSE;
    if (!lpcc->lpCustColors || ShouldFail(Op::ChooseColorA))
        return FALSE;
    ++dialogs;
    CHOOSECOLORA shown = *lpcc;
    HWND owner = lpcc->hwndOwner;
    bool reenable = owner && IsWindowEnabled(owner);
    if (reenable)
        EnableWindow(owner, FALSE);
    ColorDialog state;
    state.hook = (lpcc->Flags & CC_ENABLEHOOK) ? lpcc->lpfnHook : nullptr;
    state.record = &shown;
    HWND dialog = MakeColorDialog(owner, &state);
    bool ok = false;
    if (Responder()) {
        bool answer = Responder()(shown);
        // Closed meanwhile by the program's code, or gone with its owner.
        if (state.ended)
            ok = state.ok;
        else
            ok = answer && !(dialog && !IsWindow(dialog));
    } else {
        // What the program posted before runs now; the user then cancels.
        Pump();
        ok = state.ok;
    }
    // The owner is enabled again before the dialog goes, so it is active again.
    if (reenable && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (dialog && IsWindow(dialog))
        DestroyWindow(dialog);
    if (!ok)
        return FALSE;
    lpcc->rgbResult = shown.rgbResult & 0x00FFFFFF;
    return TRUE;
}
