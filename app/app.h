// The application shell: start-up and shutdown, the hidden main window, the
// tray icon, its menus and commands, and the About and Quick Help dialogs.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "../desk/desk.h"
#include "../res/resource.h"

#define MAIN_CLASS_NAME "Ostrel Virtual Window Manager"

enum {
    TrayIconId = 666,          // any id, fixed: the one icon of the main window, found by it again
    TrayNotifyMessage = 1526,  // above WM_USER (1024), where a window's own messages begin
    // A second start asks the main window of the running copy to show its
    // pager; past the pager's messages in the range left to applications.
    ShowPagerRequestMessage = WM_APP + 16,
    // To itself after a switch: the tray picture (a round trip to the shell)
    // and the session's record are brought up to date once the switch is over.
    TrayPictureDueMessage = WM_APP + 17,
};

// The named mutex every copy of the program creates: the first one makes it,
// a second start finds it. No "Local\\" prefix, which Windows 95 does not know.
#define INSTANCE_MUTEX_NAME "Ostrel Virtual Window Manager Running"

struct AppRecord {
    HINSTANCE AppInstance = nullptr;  // module of the program
    HWND MainWindow = nullptr;        // hidden main window; owns the pager
    bool StartFailed = false;         // a class registration failed at start-up
    UINT TaskbarCreatedMessage = 0;   // "TaskbarCreated": the shell's taskbar was made anew
    bool SessionShutDown = false;     // shut down for an end of session not yet confirmed
    int SessionPagerState = 0;        // the pager's state when that shutdown began
    HANDLE InstanceMutex = nullptr;   // held for the whole run: other starts find it
    bool OffNoticeOpen = false;       // "You must first activate ..." is up
    bool TrayPictureDue = false;      // a switch posted TrayPictureDueMessage, not handled yet
    bool SessionDue = false;          // a switch has not had its session written yet
};

// An open About or Quick Help dialog, so that asking again finds it.
struct DialogSlot {
    bool Open = false;      // DialogBoxParamA has not returned yet
    HWND Window = nullptr;  // from WM_INITDIALOG until the dialog goes
};

struct DialogsRecord {
    DialogSlot About;
    DialogSlot Help;
};

struct TrayMenusRecord {
    HMENU MainTrayMenu = nullptr;     // shown while the manager is on
    HMENU OffTrayMenu = nullptr;      // shown while it is turned off
    HMENU CurrentTrayMenu = nullptr;  // what the next right click opens
    HMENU SensitivityMenu = nullptr;
    HMENU RowsMenu = nullptr;
    HMENU ColumnsMenu = nullptr;
    HMENU ColorsMenu = nullptr;
    HMENU ActiveScreenColorsMenu = nullptr;
    bool Enabled = true;              // the manager is turned on
    int SavedPagerState = 0;          // pager state at the latest Turn Off
    bool RestartNoticeShown = false;  // grid-size notice shown in this run
    bool RestartNoticeOpen = false;   // and up now
    HWND MenuForeground = nullptr;    // the active window when the menu was opened
};

// The switching keys: Ctrl+Alt (+Shift to carry the active window) with an
// arrow or a digit.
enum {
    HotkeyCount = 26,
    // RegisterHotKey ids of an application are 0 to 0xBFFF; one contiguous
    // run, so an id minus the first is the key's index.
    HotkeyIdFirst = 0x0100,
};

struct HotkeysRecord {
    bool Registered[HotkeyCount] = {};  // registered by this program now
    int TakenCount = 0;                 // held by other programs at the latest registration
    int FirstTaken = 0;                 // index of the first of those
};

extern AppRecord App;
extern HotkeysRecord Hotkeys;
extern NOTIFYICONDATAA TrayIconData;
extern TrayMenusRecord TrayMenus;
extern DialogsRecord Dialogs;

// Start-up, main window and shutdown.
// A second start while a copy runs ends at once with 1, having asked that
// copy to show its pager and touched no window or setting.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
// True when another copy of the program runs: it has been asked to show its
// pager. Otherwise this copy now holds the instance mutex (App.InstanceMutex).
bool FindRunningInstance();
bool RegisterMainClass(HINSTANCE instance);
HWND CreateMainWindow(HINSTANCE instance);
void InitDeskManager();
// The end of the session was cancelled: back as after Turn On, or still off.
void ResumeDeskManager();
// The pager comes back in the state given (shown or hidden), its class
// erasing with the live background brush.
void RestorePager(int state);

// Tray icon.
int TrayIconIdFor(int rows, int columns, Quadrant quadrant);
void AddTrayIcon(HWND window);
void UpdateTrayIcon(Quadrant quadrant);
// The switches since the latest call are over: the picture of the quadrant
// active now (none while turned off) and the session written.
void OnTrayPictureDue();
// The session as the latest switches left it, when they have not written it.
void StoreSwitchedSession();
// Sets the desk's switch hook: called at start-up.
void InstallDeskHooks();
void RemoveTrayIcon();
// The taskbar was made anew and holds no icon: add ours again as it stands.
void ReAddTrayIcon();
void OnTrayNotify(HWND window, WPARAM wParam, LPARAM lParam);

// Tray menus and commands.
void BuildTrayMenus();
void DestroyTrayMenus();
void OnCommand(HWND window, int id, LPARAM control, int code);

// Hotkeys (app_hotkeys.cpp). Registered at start-up, Turn On, a resumed
// session and "Activate Hotkeys"; gone at Turn Off, Quit and the end of the
// session. A combination another program holds is left to it.
void RegisterDeskHotkeys();
void UnregisterDeskHotkeys();
void OnHotkey(int id);
// "Ctrl+Alt+Shift+3" for key `index`.
void HotkeyName(int index, char *name);
// The tip's note of the combinations other programs hold; false when none.
bool HotkeyTakenNote(char *note);
// The tray tip anew: the plain tip, the windows not responding, or the note.
void RefreshTrayTip();

// Dialogs.
// One About and one Quick Help at a time: asking again brings the open one
// to the front.
void OpenInformationDialog(HWND owner, int resource, DialogSlot *slot, DLGPROC procedure);
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK HelpDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
