// The About and Quick Help dialogs.
#include "app.h"

DialogsRecord Dialogs;

void OpenInformationDialog(HWND owner, int resource, DialogSlot *slot, DLGPROC procedure)
{
    // A command that comes while the dialog is open (its modal loop
    // dispatches the main window's messages too) finds it instead of
    // opening another over it.
    if (slot->Open) {
        if (slot->Window != nullptr && IsWindow(slot->Window)) {
            SetForegroundWindow(slot->Window);
            BringWindowToTop(slot->Window);
        }
        return;
    }
    slot->Open = 1;
    slot->Window = nullptr;
    DialogBoxParamA(App.AppInstance, MAKEINTRESOURCEA(resource), owner, procedure, 0);
    slot->Open = 0;
    slot->Window = nullptr;
}

static void CenterDialog(HWND dialog)
{
    SIZE screen = CurrentScreenSize();
    int screenW = screen.cx, screenH = screen.cy;
    int captionH = GetSystemMetrics(SM_CYCAPTION);
    int frameW = GetSystemMetrics(SM_CXDLGFRAME);
    int frameH = GetSystemMetrics(SM_CYDLGFRAME);
    // A failed read centres an empty client area rather than stack garbage.
    RECT client = {0, 0, 0, 0};
    GetClientRect(dialog, &client);
    int clientW = client.right;
    int clientH = client.bottom;
    // The client area is centred; the frame and caption hang off it.
    MoveWindow(dialog, screenW / 2 - clientW / 2, screenH / 2 - clientH / 2, clientW + 2 * frameW,
               clientH + captionH + 2 * frameH, FALSE);
}

// Both dialogs close through OK alone: IDCANCEL (Escape, the close box) is
// left unhandled on purpose.
static INT_PTR InformationDlgProc(HWND dialog, UINT message, WPARAM wParam, DialogSlot *slot)
{
    switch (message) {
    case WM_INITDIALOG:
        slot->Window = dialog;
        CenterDialog(dialog);
        return TRUE;
    case WM_DESTROY:
        if (slot->Window == dialog)
            slot->Window = nullptr;
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    return InformationDlgProc(dialog, message, wParam, &Dialogs.About);
}

INT_PTR CALLBACK HelpDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    return InformationDlgProc(dialog, message, wParam, &Dialogs.Help);
}
