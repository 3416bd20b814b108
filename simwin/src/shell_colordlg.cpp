// The colour dialog: modal, answered by the test's responder.
#include <windows.h>
#include <commdlg.h>

#include <functional>

#include "internal.h"
#include "simwin_desktop.h"
#include "simwin_shell.h"

namespace simwin {
namespace {

std::function<bool(CHOOSECOLORA &)> &Responder() {
    static std::function<bool(CHOOSECOLORA &)> responder;
    return responder;
}

int dialogs = 0;
DWORD lastError = 0;
const ResetStep resetColorDialog([] {
    Responder() = nullptr;
    dialogs = 0;
    lastError = 0;
});

}  // namespace

void SetColorResponder(std::function<bool(CHOOSECOLORA &)> responder) { Responder() = std::move(responder); }
int ColorDialogCount() { return dialogs; }

}  // namespace simwin

using namespace simwin;

// The responder sees the dialog's own copy of the record and the caller's
// custom colours, which it edits in place as the dialog does. rgbResult
// changes only on OK. Measured under Wine: the dialog starts from rgbResult
// with or without CC_RGBINIT (OK at once gives it back), and lStructSize is
// not checked.
BOOL WINAPI ChooseColorA(LPCHOOSECOLORA lpcc) {
    lastError = 0;
    if (!lpcc) return FALSE;
    if (!lpcc->lpCustColors || ShouldFail(Op::ChooseColorA)) {
        lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    ++dialogs;
    CHOOSECOLORA shown = *lpcc;
    HWND owner = lpcc->hwndOwner;
    bool reenable = owner && IsWindowEnabled(owner);
    if (reenable) EnableWindow(owner, FALSE);
    bool ok = Responder() ? Responder()(shown) : false;
    if (reenable && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (!ok) return FALSE;
    lpcc->rgbResult = shown.rgbResult & 0x00FFFFFF;
    return TRUE;
}
