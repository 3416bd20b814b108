// Control interface, part 3: the registry, the tray, menus, dialogs, the
// colour dialog and the program's compiled resources. For tests only.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace simwin {

// Operations of this part that FailNext can make fail: "RegCreateKeyExA",
// "RegOpenKeyExA", "RegSetValueExA" (ERROR_ACCESS_DENIED), "Shell_NotifyIconA",
// "TrackPopupMenu" (FALSE), "DialogBoxParamA" (-1), "ChooseColorA" (FALSE).

// --- Resources ---------------------------------------------------------------
// The module whose resources are the program's compiled resource script.
HINSTANCE ProgramInstance();

struct IconImage {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // row-major from the top; alpha 0 = transparent
    uint32_t At(int x, int y) const { return argb[y * width + x]; }
};
IconImage IconPixels(HICON icon);
int IconResourceId(HICON icon);  // the id it was loaded by, 0 if none
// The bytes of a resource of the script (the version resource ...), empty
// when there is none: for what the executable carries but never loads.
std::vector<uint8_t> ProgramResource(LPCSTR type, LPCSTR name);
// Which system cursor a handle from LoadCursorA(NULL, IDC_...) is: the IDC_
// number (32512 for IDC_ARROW ...), 0 for anything else.
int CursorId(HCURSOR cursor);

// --- Registry ----------------------------------------------------------------
// Paths are relative to the root, with backslashes.
void RegStage(HKEY root, const std::string &path, const std::string &name, DWORD type,
              const std::vector<uint8_t> &data);
void RegStageDword(HKEY root, const std::string &path, const std::string &name, DWORD value);
bool RegRead(HKEY root, const std::string &path, const std::string &name, DWORD *type,
             std::vector<uint8_t> *data);
bool RegKeyExists(HKEY root, const std::string &path);
std::vector<std::string> RegValueNames(HKEY root, const std::string &path);  // in creation order
void RegDeleteTree(HKEY root, const std::string &path);
// RegCreateKeyExA and RegOpenKeyExA on this path fail from now on.
void RegBlockKey(HKEY root, const std::string &path);

// --- Tray ----------------------------------------------------------------------
struct TrayIcon {
    HWND window;
    UINT id;
    UINT callbackMessage;
    HICON icon;
    std::string tip;
};
std::vector<TrayIcon> TrayIcons();
// Sends (SendMessageA, from the caller's context) the icon's callback message
// with wParam = id and lParam = mouseMessage, as the shell reports a click;
// its effect is there when this returns. Nothing for an unknown id.
void ClickTrayIcon(UINT id, UINT mouseMessage);
// The taskbar is made anew, as when the shell restarts: every icon is gone,
// then the registered message "TaskbarCreated" is sent (from the caller's
// context, so its effect is there on return) to every top-level window.
void RestartTaskbar();
// How many times Shell_NotifyIconA was called with this message (NIM_MODIFY
// ...) since the latest reset, failed calls included.
int TrayCallCount(DWORD message);

// --- Menus -----------------------------------------------------------------------
struct MenuItem {
    UINT id = 0;
    std::string text;
    bool separator = false;
    bool checked = false;
    bool grayed = false;
    HMENU submenu = nullptr;
};
std::vector<MenuItem> MenuItems(HMENU menu);
bool IsLiveMenu(HMENU menu);
int LiveMenuCount();
struct TrackedMenu {
    HMENU menu;
    UINT flags;
    int x, y;
    HWND owner;
};
// Called while TrackPopupMenu is open; may Advance(). Returns the chosen
// command id (also one in a submenu), or 0 to cancel; a grayed, unknown or
// separator choice cancels. The choice reaches the owner as a posted
// WM_COMMAND (Pump() to deliver it), or is returned with TPM_RETURNCMD.
// Without TPM_RETURNCMD TrackPopupMenu returns TRUE even when cancelled, as
// under Wine. Default: the keys already queued for the thread (Down, Up,
// Enter, Escape) drive the menu; with none queued it is cancelled.
void SetMenuResponder(std::function<UINT(const TrackedMenu &)> responder);
const std::vector<TrackedMenu> &TrackedMenus();

// --- Dialogs -----------------------------------------------------------------------
// Called once the dialog is up (after WM_INITDIALOG). It may press keys and
// buttons and Advance(); the dialog must be closed when it returns, or the
// layer fails the test. Default: press the default button.
void SetDialogResponder(std::function<void(HWND dialog)> responder);
struct ControlInfo {
    int id;                 // the template's id: -1 for 0xFFFF (GetDlgCtrlID says 0xFFFF)
    std::string className;  // "Button", "Static", "Edit"
    std::string text;
    DWORD style;        // as GetWindowLongA(GWL_STYLE) reports it
    RECT rect;          // in the dialog's client coordinates, pixels
    DWORD exStyle = 0;  // GWL_EXSTYLE: a bordered Edit has WS_EX_CLIENTEDGE instead of WS_BORDER
};
std::vector<ControlInfo> DialogControls(HWND dialog);
void ClickButton(HWND dialog, int id);
void CloseBox(HWND dialog);  // the caption's close box (WM_SYSCOMMAND SC_CLOSE)
HWND OpenDialog();           // the innermost open dialog, or null

// --- Colour dialog -----------------------------------------------------------------
// The dialog is a window ("#32770", "Color", OK and Cancel, owned by hwndOwner) for as long as
// ChooseColorA is open; with CC_ENABLEHOOK the hook sees its messages first, WM_INITDIALOG with a
// copy of the record. The responder is called while it is up with the dialog's copy of the record
// (starting from rgbResult, with or without CC_RGBINIT, as under Wine); may change rgbResult and
// lpCustColors (the caller's array, kept also on Cancel) and Advance(). Returns true for OK, which
// alone hands rgbResult back; a dialog closed meanwhile (pressed by the program's own code, gone
// with its owner) gives what was pressed, or Cancel. Default: what is already queued is
// dispatched, so the program's own code may press it; then Cancel.
void SetColorResponder(std::function<bool(CHOOSECOLORA &)> responder);
int ColorDialogCount();

}  // namespace simwin
