// The tray menus and the commands chosen from them.
#include "app.h"

#include "../pager/pager.h"
#include "../settings/settings.h"

// The menu handles live in this record from the first build until DestroyTrayMenus, so later
// builds refresh existing menus instead of making new ones. BuildTrayMenus makes the turned-off
// menu on its first call and the settings-dependent menus on the next, then picks the one to open
// from Enabled. A chosen item comes back through OnCommand, which changes a setting or calls the
// pager, desk and hotkey code. Check marks in the submenus follow the settings at each rebuild,
// while those in the main menu are rewritten by the command that changes them.
TrayMenusRecord TrayMenus;

// Indexed by a command's distance from CMD_SENSITIVITY_SPEEDY, both for the check mark and in
// OnCommand, so the ids must stay consecutive and in this order. The fourth item, "Slow", has
// index 3 and stores 4.
static const int SensitivityValues[5] = {0, 1, 2, 4, 6};
static const char *const SensitivityNames[5] = {"Speedy", "Fast", "Medium", "Slow", "Sluggish"};
// The items as rewritten on every refresh. "Slugish" is misspelt on purpose:
// it is the menu's text as users know it.
static const char *const RefreshedSensitivityNames[5] = {"Speedy", "Fast", "Medium", "Slow",
                                                         "Slugish"};
// Entry i names the count i + 1, for rows and columns alike.
static const char *const CountNames[3] = {"One", "Two", "Three"};

static UINT CheckFlag(int on)
{
    return on ? MF_CHECKED : MF_UNCHECKED;
}

// Rewrites one item by command id: a text item with its text and check mark.
static void SetItem(HMENU menu, UINT id, const char *text, int checked, UINT state = MF_ENABLED)
{
    // ModifyMenuA replaces the item's flags as a whole, so the check mark and the enabled state
    // must both be given each time; leaving out the state enables a grayed item.
    ModifyMenuA(menu, id, MF_BYCOMMAND | MF_STRING | CheckFlag(checked) | state, id, text);
}

// Needs no settings, so it can be built while the main window is still being created. Its first
// item has the same id as "Turn Off" in the main menu; TurnOnOff tells the direction from Enabled.
static void BuildOffTrayMenu()
{
    TrayMenus.OffTrayMenu = CreatePopupMenu();
    AppendMenuA(TrayMenus.OffTrayMenu, MF_STRING, CMD_TURN_ON_OFF, "Turn On ostrelVOV");
    AppendMenuA(TrayMenus.OffTrayMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(TrayMenus.OffTrayMenu, MF_STRING, CMD_QUIT, "Quit");
}

// The popup is made once and its items rewritten on every call, because the main menu keeps this
// handle attached. A stored value that is not in SensitivityValues, such as 3, leaves all five
// items unchecked.
static void BuildSensitivityMenu()
{
    if (TrayMenus.SensitivityMenu == nullptr) {
        TrayMenus.SensitivityMenu = CreatePopupMenu();
        for (int i = 0; i < 5; i++)
            AppendMenuA(TrayMenus.SensitivityMenu, MF_STRING, CMD_SENSITIVITY_SPEEDY + i,
                        SensitivityNames[i]);
    }
    for (int i = 0; i < 5; i++)
        SetItem(TrayMenus.SensitivityMenu, CMD_SENSITIVITY_SPEEDY + i, RefreshedSensitivityNames[i],
                Settings.AQSSensitivity == SensitivityValues[i]);
}

// Takes the address of the record's handle, so that one function can create and refresh either
// menu. With value 2, the item firstId + 1, "Two", is checked; a value outside 1 to 3 checks none.
static void BuildCountMenu(HMENU *menu, UINT firstId, int value)
{
    if (*menu == nullptr) {
        *menu = CreatePopupMenu();
        for (int i = 0; i < 3; i++)
            AppendMenuA(*menu, MF_STRING, firstId + i, CountNames[i]);
    }
    for (int i = 0; i < 3; i++)
        SetItem(*menu, firstId + i, CountNames[i], value == i + 1);
}

static void BuildActiveScreenColorsMenu()
{
    static const char *const StyleNames[3] = {"Use Solid Gridline", "Use Dashed Gridline",
                                              "Use Dotted Gridline"};
    HMENU &menu = TrayMenus.ActiveScreenColorsMenu;
    if (menu == nullptr) {
        menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, CMD_ACTIVE_BACKGROUND_COLOR, "Set Active Background Color");
        AppendMenuA(menu, MF_STRING, CMD_ACTIVE_GRIDLINE_COLOR, "Set Active Gridline Color");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        for (int i = 0; i < 3; i++)
            AppendMenuA(menu, MF_STRING, CMD_GRIDLINE_SOLID + i, StyleNames[i]);
    }
    // AQLineType is the item's index: 0 solid, 1 dashed, 2 dotted. OnCommand hands
    // SetGridlineStyle the same index.
    for (int i = 0; i < 3; i++)
        SetItem(menu, CMD_GRIDLINE_SOLID + i, StyleNames[i], Settings.AQLineType == i);
}

// Runs once, after the submenus exist, since their handles are attached here. The check marks show
// the settings as they are at this moment; afterwards OnCommand has to rewrite an item whenever
// its setting changes.
static void BuildMainTrayMenu()
{
    HMENU colors = CreatePopupMenu();
    TrayMenus.ColorsMenu = colors;
    AppendMenuA(colors, MF_STRING, CMD_BOX_COLOR, "Box Color");
    AppendMenuA(colors, MF_STRING, CMD_GRID_COLOR, "Grid Color");
    AppendMenuA(colors, MF_STRING, CMD_OUTLINE_COLOR, "Outline Color");
    AppendMenuA(colors, MF_STRING, CMD_BACKGROUND_COLOR, "Background Color");
    AppendMenuA(colors, MF_POPUP, (UINT_PTR)TrayMenus.ActiveScreenColorsMenu,
                "Active Screen Colors");

    HMENU menu = CreatePopupMenu();
    TrayMenus.MainTrayMenu = menu;
    AppendMenuA(menu, MF_STRING, CMD_HELP, "Help");
    AppendMenuA(menu, MF_STRING, CMD_ABOUT, "About");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_POPUP, (UINT_PTR)colors, "Set Colors");
    AppendMenuA(menu, MF_POPUP, (UINT_PTR)TrayMenus.RowsMenu, "Set Number of Rows");
    AppendMenuA(menu, MF_POPUP, (UINT_PTR)TrayMenus.ColumnsMenu, "Set Number of Columns");
    AppendMenuA(menu, MF_POPUP, (UINT_PTR)TrayMenus.SensitivityMenu,
                "Set Motion Switching Sensitivity");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | CheckFlag(Settings.ToolTipsOn), CMD_WINDOW_TITLES,
                "Activate Window Titles");
    AppendMenuA(menu, MF_STRING | CheckFlag(Settings.AQSOn), CMD_MOTION_SWITCHING,
                "Activate Motion Switching");
    // Wrapping keeps its check mark while motion switching is off; it is only grayed.
    AppendMenuA(
        menu, MF_STRING | CheckFlag(Settings.Wrapping) | (Settings.AQSOn ? MF_ENABLED : MF_GRAYED),
        CMD_WRAPPING, "Activate Motion Switch Wrapping");
    AppendMenuA(menu, MF_STRING | CheckFlag(Settings.SwitchToActive), CMD_SWITCH_TO_ACTIVE,
                "Activate Switch to Active Window");
    AppendMenuA(menu, MF_STRING | CheckFlag(Settings.HotkeysOn), CMD_HOTKEYS, "Activate Hotkeys");
    // Starts grayed; UpdateStickyItem sets the real text and state before BuildTrayMenus returns.
    AppendMenuA(menu, MF_STRING | MF_GRAYED, CMD_STICKY, "Make Active Window Sticky");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, CMD_TURN_ON_OFF, "Turn Off ostrelVOV");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, CMD_QUIT, "Quit");
}

// For the window that was active when the menu opened; grayed when that is
// not a managed window.
static void UpdateStickyItem()
{
    HWND window = TrayMenus.MenuForeground;
    bool managed = window != nullptr && FindTabledWindow(window) >= 0;
    // IsStickyWindow is asked only about a window found in the table.
    const char *text = managed && IsStickyWindow(window) ? "Make Active Window Normal"
                                                         : "Make Active Window Sticky";
    SetItem(TrayMenus.MainTrayMenu, CMD_STICKY, text, 0, managed ? MF_ENABLED : MF_GRAYED);
}

void BuildTrayMenus()
{
    // The first call comes from WM_CREATE, before the settings are loaded:
    // only the turned-off menu can be built then.
    if (TrayMenus.OffTrayMenu == nullptr) {
        BuildOffTrayMenu();
        return;
    }
    // The submenus come before the main menu, which attaches their handles when it is built.
    BuildSensitivityMenu();
    BuildCountMenu(&TrayMenus.RowsMenu, CMD_ROWS_1, Settings.Rows);
    BuildCountMenu(&TrayMenus.ColumnsMenu, CMD_COLUMNS_1, Settings.Columns);
    BuildActiveScreenColorsMenu();
    if (TrayMenus.MainTrayMenu == nullptr)
        BuildMainTrayMenu();
    // Done on every call, because another window may be active each time the menu opens.
    UpdateStickyItem();
    TrayMenus.CurrentTrayMenu = TrayMenus.Enabled ? TrayMenus.MainTrayMenu : TrayMenus.OffTrayMenu;
}

void DestroyTrayMenus()
{
    // The submenus go with the menu they are attached to.
    if (TrayMenus.MainTrayMenu != nullptr)
        DestroyMenu(TrayMenus.MainTrayMenu);
    if (TrayMenus.OffTrayMenu != nullptr)
        DestroyMenu(TrayMenus.OffTrayMenu);
    // The submenu handles are cleared too: they died with the main menu, and a build function that
    // found one not null would try to reuse it.
    TrayMenus.MainTrayMenu = nullptr;
    TrayMenus.OffTrayMenu = nullptr;
    TrayMenus.CurrentTrayMenu = nullptr;
    TrayMenus.SensitivityMenu = nullptr;
    TrayMenus.RowsMenu = nullptr;
    TrayMenus.ColumnsMenu = nullptr;
    TrayMenus.ColorsMenu = nullptr;
    TrayMenus.ActiveScreenColorsMenu = nullptr;
}

// Returns the new value, so a caller can change a setting and show its state in one expression. A
// nonzero flag such as 5 becomes 0, and the next call makes it 1.
static int Toggle(int *flag)
{
    *flag = *flag ? 0 : 1;
    return *flag;
}

static bool Toggle(bool *flag)
{
    *flag = !*flag;
    return *flag;
}

static void ShowRestartNotice()
{
    // Once the notice has been dismissed, later row or column choices in this run change the
    // setting without a word.
    if (TrayMenus.RestartNoticeShown)
        return;
    MessageBoxA(
        Pager.PagerWindow,
        "You must quit and restart ostrelVOV \n for the row or column change to take effect.",
        "Ostrel Virtual Windows Manager says...", MB_OK);
    TrayMenus.RestartNoticeShown = true;
}

static void TurnOnOff()
{
    // Enabled has its new value before any branch runs. RegisterDeskHotkeys and ResumeDeskManager
    // both test it, so turning on would bring back neither hotkeys nor pager if it were set later.
    if (!Toggle(&TrayMenus.Enabled)) {
        TrayIconData.hIcon = LoadIconA(App.AppInstance, MAKEINTRESOURCEA(IDI_TURNED_OFF));
        Shell_NotifyIconA(NIM_MODIFY, &TrayIconData);
        // Shut down for the session, there is no pager: keep the one to come back.
        TrayMenus.SavedPagerState = App.SessionShutDown ? App.SessionPagerState : Pager.PagerState;
        UnregisterDeskHotkeys();
        // The state to come back to must be read before this call takes the pager away.
        SetPagerState(PagerNone);
        // All windows now lie on the visible screen, which becomes (0, 0).
        ResetActiveQuadrant();
    } else if (App.SessionShutDown) {
        // Asked to run again while shut down for the session: as if the end
        // of the session had been cancelled.
        ResumeDeskManager();
    } else {
        UpdateTrayIcon(DeskGeometry.ActiveQuadrant);
        // Does nothing for a saved state other than shown or hidden.
        RestorePager(TrayMenus.SavedPagerState);
        // Returns at once when "Activate Hotkeys" is off, so the setting needs no test here.
        RegisterDeskHotkeys();
    }
}

void OnCommand(HWND window, int id, LPARAM, int)
{
    HMENU menu = TrayMenus.CurrentTrayMenu;
    switch (id) {
    case CMD_HELP:
        OpenInformationDialog(window, IDD_QUICKHELP, &Dialogs.Help, HelpDlgProc);
        break;
    case CMD_ABOUT:
        OpenInformationDialog(window, IDD_ABOUT, &Dialogs.About, AboutDlgProc);
        break;
    case CMD_QUIT:
        // Posted, so this command finishes first. WM_CLOSE then marks the pager's end as the
        // program's own, and destroying the window runs the shutdown.
        PostMessageA(window, WM_CLOSE, 0, 0);
        break;
    case CMD_BACKGROUND_COLOR:
        OnBackgroundColor();
        break;
    case CMD_BOX_COLOR:
        OnBoxColor();
        break;
    case CMD_GRID_COLOR:
        OnGridColor();
        break;
    case CMD_OUTLINE_COLOR:
        OnOutlineColor();
        break;
    case CMD_WINDOW_TITLES:
        SetItem(menu, CMD_WINDOW_TITLES, "Activate Window Titles", Toggle(&Settings.ToolTipsOn));
        break;
    case CMD_MOTION_SWITCHING: {
        int on = Toggle(&Settings.AQSOn);
        SetItem(menu, CMD_MOTION_SWITCHING, "Activate Motion Switching", on);
        // Changes only the enabled state, so the wrapping item keeps its check mark.
        EnableMenuItem(menu, CMD_WRAPPING, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
        break;
    }
    case CMD_SENSITIVITY_SPEEDY:
    case CMD_SENSITIVITY_FAST:
    case CMD_SENSITIVITY_MEDIUM:
    case CMD_SENSITIVITY_SLOW:
    case CMD_SENSITIVITY_SLUGGISH:
        // No item is rewritten here; the check mark moves at the next BuildTrayMenus.
        Settings.AQSSensitivity = SensitivityValues[id - CMD_SENSITIVITY_SPEEDY];
        break;
    case CMD_ROWS_1:
    case CMD_ROWS_2:
    case CMD_ROWS_3:
        // Only the next start takes the new grid; the one in force stays.
        Settings.Rows = id - CMD_ROWS_1 + 1;
        ShowRestartNotice();
        break;
    case CMD_COLUMNS_1:
    case CMD_COLUMNS_2:
    case CMD_COLUMNS_3:
        // BuildCountMenu gave "Three" the id CMD_COLUMNS_1 + 2, so choosing it stores 2 + 1 = 3.
        Settings.Columns = id - CMD_COLUMNS_1 + 1;
        ShowRestartNotice();
        break;
    case CMD_ACTIVE_BACKGROUND_COLOR:
        OnActiveBackgroundColor();
        break;
    case CMD_ACTIVE_GRIDLINE_COLOR:
        OnActiveGridlineColor();
        break;
    case CMD_GRIDLINE_SOLID:
    case CMD_GRIDLINE_DASHED:
    case CMD_GRIDLINE_DOTTED:
        SetGridlineStyle(id - CMD_GRIDLINE_SOLID);
        break;
    case CMD_SWITCH_TO_ACTIVE:
        SetItem(menu, CMD_SWITCH_TO_ACTIVE, "Activate Switch to Active Window",
                Toggle(&Settings.SwitchToActive));
        break;
    case CMD_TURN_ON_OFF:
        // The current menu is not exchanged here; the next BuildTrayMenus picks it from Enabled.
        TurnOnOff();
        break;
    case CMD_HOTKEYS:
        // The setting must change before the call below, since RegisterDeskHotkeys does nothing
        // while HotkeysOn is false.
        SetItem(menu, CMD_HOTKEYS, "Activate Hotkeys", Toggle(&Settings.HotkeysOn));
        if (Settings.HotkeysOn)
            RegisterDeskHotkeys();
        else
            UnregisterDeskHotkeys();
        break;
    case CMD_STICKY:
        // The menu took the foreground; the window it was opened over is meant.
        if (TrayMenus.Enabled && FindTabledWindow(TrayMenus.MenuForeground) >= 0) {
            // The item's text follows at the next BuildTrayMenus, through UpdateStickyItem.
            ToggleStickyWindow(TrayMenus.MenuForeground);
            RefreshPager(false);
        }
        break;
    case CMD_WRAPPING:
        // Rewriting the item must not lift the graying that motion switching set.
        SetItem(menu, CMD_WRAPPING, "Activate Motion Switch Wrapping", Toggle(&Settings.Wrapping),
                Settings.AQSOn ? MF_ENABLED : MF_GRAYED);
        break;
    default:
        break;
    }
}
