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
};

INT_PTR CALLBACK ColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        return TRUE;
    }
    auto *state = reinterpret_cast<ColorDialog *>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (message != WM_COMMAND || !state)
        return FALSE;
    WORD id = LOWORD(wParam);
    if (id != IDOK && id != IDCANCEL)
        return FALSE;
    state->ended = true;
    state->ok = id == IDOK;
    EndDialog(dialog, state->ok);
    return TRUE;
}

// Without a responder the dialog is a window of its own: what is already
// waiting is dispatched (the program's code may press OK or Cancel or close
// it), and then the user cancels.
bool RunColorDialog(HWND owner, HWND *shown)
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
    ColorDialog state;
    HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(t.words),
                                             owner, ColorDialogProc, LPARAM(&state));
    if (!dialog)
        return false;
    *shown = dialog;
    // What the program posted before runs now; the user then cancels.
    Pump();
    return state.ok;
}

}  // namespace
}  // namespace simwin

using namespace simwin;

// The responder sees the dialog's own copy of the record and the caller's
// custom colours, which it edits in place as the dialog does. rgbResult
// changes only on OK. Measured under Wine: the dialog starts from rgbResult
// with or without CC_RGBINIT (OK at once gives it back), and lStructSize is
// not checked.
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
    HWND dialog = nullptr;
    bool ok = Responder() ? Responder()(shown) : RunColorDialog(owner, &dialog);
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
