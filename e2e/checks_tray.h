// End-to-end checks of the tray icon and its menu, the dialogs the menu opens,
// and the icon coming back with a new taskbar.
#pragma once

#include "driver.h"

// The tray picture: the 2 x 2 grid with the active cell marked, following a
// switch.
static void CheckTrayIcon()
{
    ResetSettings();
    if (!StartProgram() || !PagerWindow())
        return;
    // The two grid pictures come from the executable itself and serve as search patterns for the
    // taskbar. The load is reported on its own, so that a missing icon resource is told apart from
    // a tray that shows the wrong picture.
    IconPicture cell00 = LoadProgramIcon(GridIconId(2, 2, 0, 0));
    IconPicture cell11 = LoadProgramIcon(GridIconId(2, 2, 1, 1));
    Report(cell00.loaded && cell11.loaded, "icons", "icons 28 and 25 in the executable",
           cell00.loaded && cell11.loaded ? "both" : "missing");
    // A negative x stands for "not found". The lambda stores the result of its latest search here,
    // so after the wait it holds either the place of the picture or the last miss.
    POINT at = {-1, -1};
    WaitFor(2000, [&] { return (at = FindInTaskbar(cell00)).x >= 0; });
    Report(at.x >= 0, "cell-0-0", "picture 28 in the taskbar",
           at.x >= 0 ? "at (%ld, %ld)" : "not found", at.x, at.y);
    RightClickCell(1, 1, 2, 2);
    // at still holds the place of the first picture, but the lambda overwrites it before testing,
    // so the old find cannot count for the new one.
    WaitFor(2000, [&] { return (at = FindInTaskbar(cell11)).x >= 0; });
    Report(at.x >= 0, "cell-1-1", "picture 25 after switching to (1,1)",
           at.x >= 0 ? "at (%ld, %ld)" : "not found", at.x, at.y);
    // A single look is enough here: the wait for the new picture comes first, and the old one
    // should have been replaced by then.
    POINT old = FindInTaskbar(cell00);
    Report(old.x < 0, "cell-0-0-gone", "picture 28 no longer shown",
           old.x < 0 ? "gone" : "still at (%ld, %ld)", old.x, old.y);
    CloseProgram(5000);
}

// A left click on the tray icon hides the pager, the next one shows it.
static void CheckTrayToggle()
{
    ResetSettings();
    if (!StartProgram() || !PagerWindow())
        return;
    // The handle is taken once and used for both halves of the check. A pager that was destroyed
    // and made anew would pass the first half, but fail the second, because the old handle would
    // not become visible again.
    HWND pager = PagerWindow();
    PostTray(WM_LBUTTONDOWN);
    WaitFor(3000, [&] { return !IsWindowVisible(pager); });
    Report(!IsWindowVisible(pager), "hide", "pager hidden",
           IsWindowVisible(pager) ? "visible" : "hidden");
    // Ends the first click before the second begins. The hiding was already tested on the
    // button-down message alone.
    PostTray(WM_LBUTTONUP);
    PostTray(WM_LBUTTONDOWN);
    WaitFor(3000, [&] { return IsWindowVisible(pager) != 0; });
    Report(IsWindowVisible(pager) != 0, "show", "pager visible again",
           IsWindowVisible(pager) ? "visible" : "hidden");
    CloseProgram(5000);
}

// Turn Off gathers the windows and takes the pager away; Turn On brings it
// back.
static void CheckTurnOffOn()
{
    ResetSettings();
    // The numbers in this check rest on a 640 x 480 screen. This window starts at x 700, one
    // screen to the right of the first quadrant and 60 pixels into the second column; the probe
    // starts inside the first quadrant.
    HWND right = StageWindow("Right quadrant", 700, 100, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    RightClickCell(1, 1, 2, 2);
    // Switching to cell (1,1) shifts windows left by one screen width and up by one height: 100 -
    // 640 = -540 and 100 - 480 = -380.
    ExpectWindowAt("switched", probe, -540, -380, 2000);
    PostCommand(CMD_TURN_ON_OFF);
    // Turning off may destroy the pager or just hide it; both count as gone.
    WaitFor(2000, [] {
        HWND p = PagerWindow();
        return !p || !IsWindowVisible(p);
    });
    HWND pager = PagerWindow();
    Report(!pager || !IsWindowVisible(pager), "off-pager", "no pager shown",
           pager ? "a visible pager" : "none");
    // Turning off must undo the shift, so the probe is back at its starting place.
    ExpectWindowAt("off-probe", probe, 100, 100, 2000);
    // Gathering brings the other quadrant's window onto the visible screen at the same place
    // within its quadrant: 700 - 640 = 60, with y unchanged at 100.
    ExpectWindowAt("off-right", right, 60, 100, 3000);
    IconPicture off = LoadProgramIcon(IDI_TURNED_OFF);
    POINT at = {-1, -1};
    WaitFor(2000, [&] { return (at = FindInTaskbar(off)).x >= 0; });
    Report(at.x >= 0, "off-icon", "picture 301 in the taskbar",
           at.x >= 0 ? "at (%ld, %ld)" : "not found", at.x, at.y);
    // The same command toggles, so sending it a second time turns the manager on.
    PostCommand(CMD_TURN_ON_OFF);
    WaitFor(2000, [] {
        HWND p = PagerWindow();
        return p && IsWindowVisible(p);
    });
    // Fetched again, because the pager shown now may be a different window from the one before
    // turning off.
    pager = PagerWindow();
    Report(pager && IsWindowVisible(pager), "on-pager", "the pager shown again",
           pager ? "exists" : "none");
    // Shows that switching works again, starting from the first quadrant: one column to the right
    // gives x 100 - 640 = -540, and y stays 100 because the row does not change.
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("on-switch", probe, -540, 100, 2000);
    CloseProgram(5000);
}

// "About..." opens centred on the screen with its texts; OK closes it.
static void CheckAbout()
{
    ResetSettings();
    if (!StartProgram())
        return;
    PostCommand(CMD_ABOUT);
    HWND dialog = nullptr;
    WaitFor(3000, [&] { return (dialog = FindProgramWindowByTitle("About...")) != nullptr; });
    Report(dialog != nullptr, "opens", "a visible window \"About...\"", dialog ? "one" : "none");
    if (!dialog)
        return;
    Pump(200);
    RECT client = {}, outer = WindowRectOf(dialog);
    GetClientRect(dialog, &client);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // The expected corner is the screen's middle less half the client size, not half the outer
    // size, so the frame and caption push the window slightly right and down of the true centre.
    // On a 640 x 480 screen, a client area of 300 x 200 gives (170, 140). Each half is rounded
    // down on its own, so the order of the divisions matters for odd sizes.
    int left = sw / 2 - client.right / 2, top = sh / 2 - client.bottom / 2;
    char expected[64];
    std::snprintf(expected, sizeof expected, "top-left (%d, %d)", left, top);
    Report(outer.left == left && outer.top == top, "centred", expected,
           "(%ld, %ld), client %ldx%ld", outer.left, outer.top, client.right, client.bottom);
    ChildTexts children;
    EnumChildWindows(dialog, CollectText, (LPARAM)&children);
    // Looks for a child window whose whole text is equal to the given one; a text that merely
    // contains it does not count.
    auto has = [&](const char *text) {
        for (const std::string &t : children.texts)
            if (t == text)
                return true;
        return false;
    };
    // All child texts are joined for the reports, so a failed text check shows what the dialog
    // really held.
    std::string all;
    for (const std::string &t : children.texts)
        all += "\"" + t + "\" ";
    Report(has("The Ostrel Virtual Window Manager"), "name",
           "\"The Ostrel Virtual Window Manager\"", "%s", all.c_str());
    Report(has("Version 2.21"), "version", "\"Version 2.21\"", "%s", all.c_str());
    Report(has("OK"), "ok-button", "\"OK\"", "%s", all.c_str());
    // The dialog has to ignore IDCANCEL and stay open. Nothing is expected to change, so there is
    // no condition to wait for, and a fixed pause gives a wrong closing time to happen.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    Pump(300);
    Report(IsWindow(dialog) && IsWindowVisible(dialog), "cancel", "still open after IDCANCEL",
           IsWindow(dialog) ? "open" : "closed");
    // Unlike the cancel message above, this one carries the button's handle, as the notification
    // of a real click does. It is posted, so the driver does not block on the other process.
    HWND ok = GetDlgItem(dialog, IDOK);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)ok);
    bool closed = WaitFor(2000, [&] { return !IsWindow(dialog); });
    Report(closed, "closes", "closed by OK", closed ? "closed" : "still open");
    // A wait of zero milliseconds just asks for the state: WAIT_TIMEOUT means that the process has
    // not ended. Closing the dialog must not end the program with it.
    Report(WaitForSingleObject(Program.hProcess, 0) == WAIT_TIMEOUT, "still-running",
           "the program runs on", "%s",
           WaitForSingleObject(Program.hProcess, 0) == WAIT_TIMEOUT ? "running" : "ended");
    CloseProgram(5000);
}

// The Quick Help opens centred with its group boxes; OK closes it.
static void CheckQuickHelp()
{
    ResetSettings();
    if (!StartProgram())
        return;
    PostCommand(CMD_HELP);
    const char *caption = "The Ostrel Virtual Window Manager's Quick Help...";
    HWND dialog = nullptr;
    WaitFor(3000, [&] { return (dialog = FindProgramWindowByTitle(caption)) != nullptr; });
    Report(dialog != nullptr, "opens", "a visible window with the Quick Help caption",
           dialog ? "one" : "none");
    if (!dialog)
        return;
    Pump(200);
    RECT client = {}, outer = WindowRectOf(dialog);
    GetClientRect(dialog, &client);
    // The same rule as for the About dialog: screen middle less half the client size, compared
    // with the outer top-left corner.
    int left = GetSystemMetrics(SM_CXSCREEN) / 2 - client.right / 2;
    int top = GetSystemMetrics(SM_CYSCREEN) / 2 - client.bottom / 2;
    char expected[64];
    std::snprintf(expected, sizeof expected, "top-left (%d, %d)", left, top);
    Report(outer.left == left && outer.top == top, "centred", expected,
           "(%ld, %ld), client %ldx%ld", outer.left, outer.top, client.right, client.bottom);
    // Pairs a control's id with the exact text it must show.
    struct Group {
        int id;
        const char *text;
    };
    static const Group groups[] = {
        {IDC_MOTION_GROUP, "Motion Switching:"},      {IDC_TITLES_GROUP, "Window Titles:"},
        {IDC_PAGER_GROUP, "In the VOV window:"},      {IDC_TASKBAR_GROUP, "On the Task Bar Icon:"},
        {IDC_BOXES_GROUP, "On Boxes in VOV Window:"},
    };
    // Every group box gets its own report, with the control id in the details, so one wrong text
    // does not hide the others.
    for (const Group &g : groups) {
        char text[128] = "";
        GetWindowTextA(GetDlgItem(dialog, g.id), text, sizeof text);
        Report(std::strcmp(text, g.text) == 0, "group", g.text, "\"%s\" for control %d", text,
               g.id);
    }
    // The handle is tested before the enabled state, because IsWindowEnabled also returns zero for
    // a null handle and a missing panel would otherwise pass as disabled.
    HWND panel = GetDlgItem(dialog, IDC_HELP_TEXT_1);
    Report(panel && !IsWindowEnabled(panel), "panel-disabled", "text panel 106 disabled",
           !panel                   ? "no control"
           : IsWindowEnabled(panel) ? "enabled"
                                    : "disabled");
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 (LPARAM)GetDlgItem(dialog, IDOK));
    bool closed = WaitFor(2000, [&] { return !IsWindow(dialog); });
    Report(closed, "closes", "closed by OK", closed ? "closed" : "still open");
    CloseProgram(5000);
}

// While the manager is off, a left click on the tray icon only says so.
static void CheckOffTrayClick()
{
    ResetSettings();
    if (!StartProgram() || !PagerWindow())
        return;
    PostCommand(CMD_TURN_ON_OFF);
    // The click must come after the manager is off, or it would be an ordinary click that toggles
    // the pager.
    WaitFor(2000, [] { return PagerWindow() == nullptr || !IsWindowVisible(PagerWindow()); });
    PostTray(WM_LBUTTONDOWN);
    HWND box = nullptr;
    WaitFor(3000, [&] { return (box = FindProgramWindowByTitle("VOV Error")) != nullptr; });
    Report(box != nullptr, "message", "a message box \"VOV Error\"", box ? "one" : "none");
    if (!box)
        return;
    // The message is the text of a child window of the box, so the children are collected and
    // compared one by one; said stays true once a match is found.
    ChildTexts children;
    EnumChildWindows(box, CollectText, (LPARAM)&children);
    bool said = false;
    for (const std::string &t : children.texts)
        said = said || t == "You must first activate the Virtual Window Manager.";
    Report(said, "text", "\"You must first activate the Virtual Window Manager.\"", "%s",
           said ? "that text" : "another text");
    // Tested while the message box is still open: the click must not have brought the pager back.
    HWND pager = PagerWindow();
    Report(!pager || !IsWindowVisible(pager), "no-pager", "still no pager",
           pager ? "a pager" : "none");
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(box, IDOK));
    bool closed = WaitFor(2000, [&] { return !IsWindow(box); });
    Report(closed, "closes", "closed by OK", closed ? "closed" : "still open");
    CloseProgram(5000);
}

// A right click on the tray icon opens the menu with its bottom-right
// corner at the cursor; Escape closes it; its last item quits.
static void CheckTrayMenu()
{
    ResetSettings();
    if (!StartProgram() || !PagerWindow())
        return;
    // The menu opens at the cursor, so the cursor is placed before the click. The point leaves
    // room above and to the left, where the menu is expected to extend.
    PutCursor(400, 300);
    PostTray(WM_RBUTTONDOWN);
    HWND menu = nullptr;
    WaitFor(3000, [&] { return (menu = OpenMenu()) != nullptr; });
    Report(menu != nullptr, "opens", "a visible popup menu", menu ? "one" : "none");
    if (!menu)
        return;
    RECT r = WindowRectOf(menu);
    Report(r.right == 400 && r.bottom == 300, "corner", "bottom-right corner at (400, 300)",
           "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    // Posting to the menu window puts the key into the queue of the thread that runs the menu's
    // own message loop, so no real keyboard input is needed here.
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    WaitFor(2000, [&] { return OpenMenu() == nullptr; });
    Report(OpenMenu() == nullptr, "escape", "closed by Escape",
           OpenMenu() ? "still open" : "closed");
    // Dismissing the menu must not choose an item, least of all the one that quits.
    Report(WaitForSingleObject(Program.hProcess, 0) == WAIT_TIMEOUT, "running",
           "the program runs on",
           WaitForSingleObject(Program.hProcess, 0) == WAIT_TIMEOUT ? "running" : "ended");
    // Up from no selection picks the last item, "Quit".
    PostTray(WM_RBUTTONDOWN);
    // The lambda overwrites the handle of the closed menu. If the menu does not open again, menu
    // ends up null, no keys are posted, and the check fails below because the program is still
    // running.
    WaitFor(3000, [&] { return (menu = OpenMenu()) != nullptr; });
    if (menu) {
        PostMessageA(menu, WM_KEYDOWN, VK_UP, 0);
        PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    }
    bool ended = ProgramEnded(5000);
    // Starts at a value other than the expected 0, so a failed query of the exit code cannot pass
    // as a clean exit.
    DWORD code = 99;
    if (ended)
        GetExitCodeProcess(Program.hProcess, &code);
    Report(ended && code == 0, "quit-item", "the last item ends the program with exit code 0",
           ended ? "exit code %lu" : "still running", code);
    // Leaves the cursor in the middle of the 640 x 480 screen, away from the edges where motion
    // switching acts.
    SetCursorPos(320, 240);
}

// --- The tray menu itself ----------------------------------------------------

static void PressKey(BYTE key)
{
    // Goes through the system's keyboard input, unlike the posted messages above, so the key takes
    // the way of a real key press. The scan code is derived from the virtual key, and the pause
    // after the release lets the program handle one key before the next arrives.
    keybd_event(key, (BYTE)MapVirtualKeyA(key, 0), 0, 0);
    keybd_event(key, (BYTE)MapVirtualKeyA(key, 0), KEYEVENTF_KEYUP, 0);
    Pump(60);
}

// Opens the tray menu with a right click on the icon; returns its window.
static HWND OpenTrayMenu()
{
    // A fixed cursor position makes repeated openings comparable: CheckTrayMenuKeys expects the
    // same rectangle both times.
    SetCursorPos(400, 300);
    Pump(100);
    PostTray(WM_RBUTTONDOWN);
    HWND menu = nullptr;
    WaitFor(3000, [&] { return (menu = OpenMenu()) != nullptr; });
    // Time for the menu to be painted, since ReadMenuInk counts its pixels from a screen capture.
    // The result is null if no menu appeared.
    Pump(150);
    return menu;
}

// Tries a real Escape first and posts one to the given window if a menu is still open after a
// second. menu may be null, in which case the second attempt is skipped. There is no result, so a
// caller that needs to know asks OpenMenu afterwards.
static void CloseTrayMenu(HWND menu)
{
    PressKey(VK_ESCAPE);
    if (!WaitFor(1000, [] { return OpenMenu() == nullptr; }) && menu)
        PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    WaitFor(1000, [] { return OpenMenu() == nullptr; });
}

// Pixel counts of one menu picture. They mean something just in comparison with another picture of
// the same menu.
struct MenuInk {
    int gray = 0, dark = 0;
};

// The menu's pixels in grayed-text colour and in menu-text colour. The
// driver cannot read another process's menu handle under Wine, so the
// check marks and the graying are read from what the menu shows.
static MenuInk ReadMenuInk(HWND menuWindow)
{
    MenuInk ink;
    RECT r = WindowRectOf(menuWindow);
    Shot shot = CaptureScreen();
    // The system colours are taken apart and put together again with Rgb, so that they can be
    // compared with the captured pixels as plain numbers.
    COLORREF grayRef = GetSysColor(COLOR_GRAYTEXT), textRef = GetSysColor(COLOR_MENUTEXT);
    DWORD gray = Rgb(GetRValue(grayRef), GetGValue(grayRef), GetBValue(grayRef));
    DWORD text = Rgb(GetRValue(textRef), GetGValue(textRef), GetBValue(textRef));
    // Two pixels on each side are left out to keep the border from counting: a 200 x 150 menu is
    // scanned over 196 x 146. Pixels must match a colour exactly, so blended edges of letters add
    // to neither count.
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x) {
            DWORD p = shot.At(x, y);
            if (p == gray)
                ++ink.gray;
            if (p == text)
                ++ink.dark;
        }
    return ink;
}

// Turns motion switching off through the real menu with the keyboard: the
// next opening shows one check mark fewer and "Activate Motion Switch
// Wrapping" grayed, and the edge no longer switches.
static void CheckTrayMenuKeys()
{
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    HWND menuWindow = OpenTrayMenu();
    Report(menuWindow != nullptr, "opens", "a visible popup menu", menuWindow ? "one" : "none");
    if (!menuWindow)
        return;
    RECT first = WindowRectOf(menuWindow);
    // Taken before any key is pressed, while no item is highlighted; a highlighted item is drawn
    // in other colours and would upset the comparison.
    MenuInk before = ReadMenuInk(menuWindow);
    // From no selection, Up reaches Quit first; the seventh Up is "Activate
    // Motion Switching".
    for (int i = 0; i < 7; ++i)
        PressKey(VK_UP);
    PressKey(VK_RETURN);
    bool closed = WaitFor(2000, [] { return OpenMenu() == nullptr; });
    Report(closed, "chosen", "the menu closed by Enter", closed ? "closed" : "still open");
    if (!closed) {
        // Enter did not close the menu, so it is dismissed here; OpenMenu supplies the handle of
        // whatever menu is open now.
        CloseTrayMenu(OpenMenu());
        return;
    }
    // The menu goes away before its command has been carried out, so the program gets time to
    // change its setting before the menu is opened again.
    Pump(300);
    menuWindow = OpenTrayMenu();
    Report(menuWindow != nullptr, "reopens", "the menu open again",
           menuWindow ? "open" : "not open");
    if (!menuWindow)
        return;
    RECT second = WindowRectOf(menuWindow);
    MenuInk after = ReadMenuInk(menuWindow);
    // An equal rectangle also means an equal size, so the two pixel counts cover the same area.
    bool samePlace = EqualRect(&first, &second) != 0;
    Report(samePlace, "same-place", "the menu at the same place both times",
           "(%ld, %ld)-(%ld, %ld), then (%ld, %ld)-(%ld, %ld)", first.left, first.top, first.right,
           first.bottom, second.left, second.top, second.right, second.bottom);
    // A grayed item's text is drawn in the grayed-text colour instead.
    Report(after.gray > before.gray + 40, "grayed", "an item's text turned gray",
           "%d gray pixels before, %d after", before.gray, after.gray);
    // The margin of 40 pixels keeps small drawing differences from counting as a change: with 1000
    // dark pixels before, there must be fewer than 960 after.
    Report(after.dark < before.dark - 40, "unchecked",
           "fewer menu-text pixels (a check mark and a text gone gray)", "%d before, %d after",
           before.dark, after.dark);
    CloseTrayMenu(menuWindow);
    Report(OpenMenu() == nullptr, "escape", "closed by Escape",
           OpenMenu() ? "still open" : "closed");
    // The choice took effect: the edge no longer switches.
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("to-1-0", probe, -540, 100, 2000);
    // The view is in the second column, so there is a quadrant to go back to. The probe leaving
    // (-540, 100) during the slide would reveal a switch.
    bool moved = SlideAlongEdge(0, 200, 1200, [&] { return !WindowIsAt(probe, -540, 100); });
    Report(!moved, "motion-off-edge", "no switch at the edge", "window at (%ld, %ld)",
           WindowAt(probe).x, WindowAt(probe).y);
    SetCursorPos(320, 240);
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    // 9 is neither of the expected values, so a read that leaves a variable untouched fails the
    // check. The settings are read after the program has ended. Wrapping must still be 1: its menu
    // item is grayed, but its stored choice is kept.
    DWORD on = 9, wrapping = 9, type = 0;
    ReadDword("AQSOn", &on, &type);
    ReadDword("Wrapping", &wrapping, &type);
    Report(on == 0 && wrapping == 1, "saved", "AQSOn = 0, Wrapping = 1 saved",
           "AQSOn = %lu, Wrapping = %lu", on, wrapping);
}

// --- One dialog of each kind ---------------------------------------------------------

struct CaptionCount {
    // Carries the search terms into CountCaptioned and the count back out, through the single
    // LPARAM that EnumWindows passes on.
    const char *caption;
    DWORD pid;
    int count;
};

// Counts a window if it belongs to the process, is visible and has exactly this caption. The
// buffer holds 127 characters, so a longer caption would be cut and could not match.
static BOOL CALLBACK CountCaptioned(HWND window, LPARAM param)
{
    CaptionCount *c = (CaptionCount *)param;
    char text[128] = "";
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    GetWindowTextA(window, text, sizeof text);
    if (pid == c->pid && IsWindowVisible(window) && std::strcmp(text, c->caption) == 0)
        ++c->count;
    // TRUE keeps the enumeration going past a match; stopping there would hide the duplicates this
    // is meant to find.
    return TRUE;
}

static int ProgramWindowsCaptioned(const char *caption)
{
    // EnumWindows returns after the last callback, so the structure can live on the stack.
    CaptionCount c = {caption, ProgramPid(), 0};
    EnumWindows(CountCaptioned, (LPARAM)&c);
    return c.count;
}

// About asked for again while open: still one About. Quick Help may join it,
// one of each.
static void CheckDialogOnce()
{
    static const char helpCaption[] = "The Ostrel Virtual Window Manager's Quick Help...";
    ResetSettings();
    if (!StartProgram())
        return;
    PostCommand(CMD_ABOUT);
    HWND about = nullptr;
    WaitFor(3000, [&] { return (about = FindProgramWindowByTitle("About...")) != nullptr; });
    Report(about != nullptr, "opens", "a visible window \"About...\"", about ? "one" : "none");
    if (!about)
        return;
    PostCommand(CMD_ABOUT);
    PostCommand(CMD_ABOUT);
    // A fixed pause, because a second dialog would need time to appear and its absence cannot be
    // waited for.
    Pump(1000);
    int abouts = ProgramWindowsCaptioned("About...");
    Report(abouts == 1, "one-about", "one About dialog after asking twice more", "%d", abouts);
    Report(GetForegroundWindow() == about, "front", "the About dialog in the foreground",
           GetForegroundWindow() == about ? "it" : "another window");

    PostCommand(CMD_HELP);
    HWND help = nullptr;
    WaitFor(3000, [&] { return (help = FindProgramWindowByTitle(helpCaption)) != nullptr; });
    // Both dialogs are open now, and both are asked for again, so neither may appear twice while
    // the other is present.
    PostCommand(CMD_HELP);
    PostCommand(CMD_ABOUT);
    Pump(1000);
    abouts = ProgramWindowsCaptioned("About...");
    int helps = ProgramWindowsCaptioned(helpCaption);
    Report(abouts == 1 && helps == 1, "one-of-each", "one About and one Quick Help",
           "%d About, %d Quick Help", abouts, helps);
    // The Quick Help runs inside the About's modal loop: it closes first.
    if (help)
        PostMessageA(help, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     (LPARAM)GetDlgItem(help, IDOK));
    // If the Quick Help did not open, help is null, IsWindow returns false and the wait has
    // nothing to wait for. Otherwise it must be gone before the About dialog is told to close.
    WaitFor(2000, [&] { return !IsWindow(help); });
    PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(about, IDOK));
    bool closed = WaitFor(2000, [&] { return !IsWindow(about) && (!help || !IsWindow(help)); });
    Report(closed, "closed", "both closed by OK", closed ? "closed" : "still open");
    long code = CloseProgram(5000);
    Report(code == 0, "quit", "exit code 0", "%ld", code);
}

// --- The taskbar made anew -----------------------------------------------------------

// Whether the shell holds the program's icon: a modification that changes
// nothing succeeds only for an icon that is there.
static bool TrayHoldsIcon()
{
    // The window handle and the id together name the icon. With no flags set, the call asks the
    // shell to change none of the icon's properties.
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = MainWindow();
    data.uID = TrayId;
    data.uFlags = 0;
    return Shell_NotifyIconA(NIM_MODIFY, &data) != 0;
}

// What a shell that starts anew does: its icons are gone, then every
// top-level window hears "TaskbarCreated". Wine's desktop cannot be made
// anew from here, so the driver drops the icon itself and broadcasts.
static void SimulateTaskbarRestart(const char *name)
{
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = MainWindow();
    data.uID = TrayId;
    bool deleted = Shell_NotifyIconA(NIM_DELETE, &data) != 0;
    // The deletion is confirmed by asking the shell again, not just by its return value. Without
    // that, an icon that was still there could later be taken for one that had been added again.
    bool gone = WaitFor(1000, [] { return !TrayHoldsIcon(); });
    char what[64];
    std::snprintf(what, sizeof what, "%s-dropped", name);
    Report(deleted && gone, what, "the icon dropped from the tray", "delete %s, icon %s",
           deleted ? "done" : "failed", gone ? "gone" : "still there");
    // Registering the same string gives the same message number in every process of the session,
    // so the program recognises the broadcast. It is posted and does not wait for the windows to
    // answer.
    PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
}

// Waits first for the shell to hold the icon, then for its picture to show on the taskbar, up to 3
// seconds for each. Both results go into one report, so an icon that is held but shows another
// picture can be told from one that is missing.
static void ExpectTrayPicture(const char *name, int id)
{
    IconPicture picture = LoadProgramIcon(id);
    POINT at = {-1, -1};
    bool held = WaitFor(3000, [] { return TrayHoldsIcon(); });
    WaitFor(3000, [&] { return (at = FindInTaskbar(picture)).x >= 0; });
    char expected[64];
    std::snprintf(expected, sizeof expected, "the icon back, picture %d in the taskbar", id);
    Report(held && at.x >= 0, name, expected, "icon %s, picture %s", held ? "held" : "missing",
           at.x >= 0 ? "found" : "not found");
}

// "TaskbarCreated" adds the icon again with the picture in force.
static void CheckTaskbarRestart()
{
    ResetSettings();
    if (!StartProgram() || !PagerWindow())
        return;
    ExpectTrayPicture("start", GridIconId(2, 2, 0, 0));
    // Moves away from the starting quadrant before the restart. An icon that came back with the
    // starting picture would otherwise look right.
    RightClickCell(1, 1, 2, 2);
    ExpectTrayPicture("switched", GridIconId(2, 2, 1, 1));
    SimulateTaskbarRestart("on");
    ExpectTrayPicture("on-back", GridIconId(2, 2, 1, 1));
    // It answers clicks again.
    PostTray(WM_LBUTTONDOWN);
    // The pager must still exist here and be hidden; a missing pager does not count, unlike in the
    // checks of turning off.
    bool hidden = WaitFor(3000, [] {
        HWND p = PagerWindow();
        return p && !IsWindowVisible(p);
    });
    Report(hidden, "on-click", "a left click hides the pager", hidden ? "hidden" : "still shown");
    PostCommand(CMD_TURN_ON_OFF);
    ExpectTrayPicture("off", IDI_TURNED_OFF);
    // The second restart happens while the manager is off, so the icon has to come back with the
    // turned-off picture and not with a grid picture.
    SimulateTaskbarRestart("off");
    ExpectTrayPicture("off-back", IDI_TURNED_OFF);
    long code = CloseProgram(5000);
    Report(code == 0, "quit", "exit code 0", "%ld", code);
}

// Ten switches typed in a row: the picture of the quadrant they end in is in
// the taskbar soon after the last one, whatever the shell made of the others.
static void CheckTrayBurst()
{
    ResetSettings();
    if (!StartProgram() || !PagerWindow())
        return;
    ExpectTrayPicture("start", GridIconId(2, 2, 0, 0));
    // Ctrl+Alt+digit: quadrants numbered from 1 in row-major order.
    static const char burst[] = "2341423142";
    // The virtual key codes of the digit keys equal their characters, so a digit can be passed on
    // as it is.
    for (const char *key = burst; *key != '\0'; ++key)
        TypeHotkey(false, (WORD)*key);
    // The clock starts after the last key has been typed, so the time spent typing does not count.
    DWORD start = GetTickCount();
    // sizeof counts the terminating zero: 11 - 2 = 9 is the index of the last digit, '2'. That
    // gives last = 1, hence column 1 % 2 = 1 and row 1 / 2 = 0, the top right quadrant.
    int last = burst[sizeof burst - 2] - '1';
    IconPicture picture = LoadProgramIcon(GridIconId(2, 2, last % 2, last / 2));
    POINT at = {-1, -1};
    // The wait is much longer than the 200 ms allowed, so a late picture is reported with the time
    // it took instead of just as missing. The unsigned subtraction below stays right even if the
    // tick count wraps around in between.
    bool found = WaitFor(3000, [&] { return (at = FindInTaskbar(picture)).x >= 0; });
    DWORD took = GetTickCount() - start;
    Report(found && took <= 200, "burst", "the last quadrant's picture within 200 ms",
           found ? "after %lu ms" : "not after %lu ms", (unsigned long)took);
    // The burst ends in another quadrant than it began in, so the starting picture must be gone
    // from the taskbar.
    IconPicture first = LoadProgramIcon(GridIconId(2, 2, 0, 0));
    POINT old = FindInTaskbar(first);
    Report(old.x < 0, "start-gone", "the first picture no longer shown",
           old.x < 0 ? "gone" : "still at (%ld, %ld)", old.x, old.y);
    CloseProgram(5000);
}
