// The tray icon: its record, the picture for a quadrant, and its clicks.
#include "app.h"

#include "../pager/pager.h"

NOTIFYICONDATAA TrayIconData;

static const char TrayTip[] = "Ostrel Virtual Window Manager";

// First id of each layout, by rows and columns; the others count down from it
// in row-major order. The resource file numbers the grid pictures 3 to 37 so,
// each layout's quadrants in one run; 1 x 1 shows the turned-off picture.
static const int FirstIconId[3][3] = {
    {IDI_TURNED_OFF, 18, 24},
    {16, 28, 14},
    {21, 8, 37},
};

int TrayIconIdFor(int rows, int columns, Quadrant quadrant)
{
    if (rows < 1 || rows > 3)
        return IDI_APPLICATION_ICON;
    if (columns != 1 && columns != 2)
        columns = 3;
    return FirstIconId[rows - 1][columns - 1] - (quadrant.Row * columns + quadrant.Column);
}

// The tip names the windows that do not answer while there are any, else
// the hotkeys other programs hold; plain ASCII, so it reads the same in
// every code page.
static void ShowNotResponding(int count)
{
    char note[40];
    if (count > 0)
        wsprintfA(TrayIconData.szTip, "%s - %d window%s not responding", TrayTip, count,
                  count == 1 ? "" : "s");
    else if (HotkeyTakenNote(note))
        wsprintfA(TrayIconData.szTip, "%s - %s", TrayTip, note);
    else
        lstrcpyA(TrayIconData.szTip, TrayTip);
    Shell_NotifyIconA(NIM_MODIFY, &TrayIconData);
}

void RefreshTrayTip()
{
    ShowNotResponding(NotRespondingCount());
}

void AddTrayIcon(HWND window)
{
    DeskHooks.NotRespondingChanged = ShowNotResponding;
    lstrcpyA(TrayIconData.szTip, TrayTip);
    TrayIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    TrayIconData.uID = TrayIconId;
    TrayIconData.cbSize = NOTIFYICONDATAA_V1_SIZE;
    TrayIconData.hWnd = window;
    TrayIconData.uCallbackMessage = TrayNotifyMessage;
    TrayIconData.hIcon = LoadIconA(App.AppInstance, MAKEINTRESOURCEA(IDI_APPLICATION_ICON));
    Shell_NotifyIconA(NIM_ADD, &TrayIconData);
}

void UpdateTrayIcon(Quadrant quadrant)
{
    int id = TrayIconIdFor(DeskGeometry.Rows, DeskGeometry.Columns, quadrant);
    TrayIconData.hIcon = LoadIconA(App.AppInstance, MAKEINTRESOURCEA(id));
    Shell_NotifyIconA(NIM_MODIFY, &TrayIconData);
}

// The pager's cell follows every switch at once; the tray picture waits for
// the switch to be over, and a burst of switches sets it once. The session is
// written right after the message that switched (StoreSwitchedSession).
static void FollowSwitch(Quadrant)
{
    UpdateActiveCell();
    App.SessionDue = true;
    if (App.TrayPictureDue)
        return;
    // Without a main window there is nothing to post to: it is set now.
    App.TrayPictureDue = App.MainWindow != nullptr &&
                         PostMessageA(App.MainWindow, TrayPictureDueMessage, 0, 0) != FALSE;
    if (!App.TrayPictureDue)
        OnTrayPictureDue();
}

void StoreSwitchedSession()
{
    if (!App.SessionDue)
        return;
    App.SessionDue = false;
    StoreDeskSession();
}

void OnTrayPictureDue()
{
    App.TrayPictureDue = false;
    // Turned off, the turned-off picture stays; Turn On sets the active one.
    if (TrayMenus.Enabled && !App.SessionShutDown)
        UpdateTrayIcon(DeskGeometry.ActiveQuadrant);
    // A switch inside a loop other than the program's own (a menu's, a
    // message box's) has its session written here.
    StoreSwitchedSession();
}

void InstallDeskHooks()
{
    DeskHooks.Switched = FollowSwitch;
}

void RemoveTrayIcon()
{
    DeskHooks.NotRespondingChanged = nullptr;
    Shell_NotifyIconA(NIM_DELETE, &TrayIconData);
}

void ReAddTrayIcon()
{
    // The record holds the picture and tip in force: every change of picture
    // is stored in it before it is shown. Never filled, there is no icon.
    if (TrayIconData.hWnd == nullptr)
        return;
    // While the icon is still there this fails and changes nothing.
    Shell_NotifyIconA(NIM_ADD, &TrayIconData);
}

void OnTrayNotify(HWND window, WPARAM, LPARAM lParam)
{
    switch ((UINT)lParam) {
    case WM_RBUTTONDOWN: {
        // The menu's corner goes where the press was, not where the cursor
        // has moved to while the menus were being refreshed.
        POINT cursor = {0, 0};
        GetCursorPos(&cursor);
        // Before the menu takes the foreground: the window its sticky item is for.
        TrayMenus.MenuForeground = GetForegroundWindow();
        BuildTrayMenus();
        // Without this the menu would not close on a click outside it.
        SetForegroundWindow(window);
        if (TrackPopupMenu(TrayMenus.CurrentTrayMenu, TPM_BOTTOMALIGN | TPM_RIGHTALIGN, cursor.x,
                           cursor.y, 0, window, nullptr))
            SetForegroundWindow(window);
        break;
    }
    case WM_LBUTTONDOWN:
        if (Pager.PagerState == PagerShown)
            SetPagerState(PagerHidden);
        else if (Pager.PagerState == PagerHidden)
            SetPagerState(PagerShown);
        else if (!App.OffNoticeOpen) {
            // Clicks while it is up run in its loop: one is enough.
            App.OffNoticeOpen = true;
            MessageBoxA(nullptr, "You must first activate the Virtual Window Manager.", "VOV Error",
                        MB_OK);
            App.OffNoticeOpen = false;
        }
        break;
    default:
        break;
    }
}
