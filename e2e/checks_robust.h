// End-to-end checks of what other programs and stray keys do to the manager:
// Alt+F4 on the pager, the pager maximized and minimized from outside, a
// burst of timer messages, a burst of colour commands, and a second start.
#pragma once

#include "checks_hotkeys.h"
#include "checks_tray.h"
#include "driver.h"

static const UINT PagerTimer = 1527;  // the pager's timer id

// Alt+F4 typed as the user types it.
static void TypeAltF4()
{
    INPUT keys[4] = {};
    const WORD order[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
    for (int i = 0; i < 4; i++) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = order[i];
        keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, keys, sizeof(INPUT));
}

static bool SameRect(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The pager's edges as the registry holds them after Quit, for an outer
// rectangle on this screen: rounded up to the next 1/2048.
static DWORD StoredEdge(LONG pixel, int screen)
{
    return (DWORD)(((long long)pixel * 2048 + screen - 1) / screen);
}

static void ExpectStoredPagerRect(const char *name, const RECT &r)
{
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    const char *names[4] = {"xLeftRelativePosition", "xRightRelativePosition",
                            "yTopRelativePosition", "yBottomRelativePosition"};
    DWORD want[4] = {StoredEdge(r.left, sw), StoredEdge(r.right, sw), StoredEdge(r.top, sh),
                     StoredEdge(r.bottom, sh)};
    DWORD seen[4] = {0, 0, 0, 0};
    bool same = true;
    for (int i = 0; i < 4; i++) {
        DWORD type = 0;
        same &= ReadDword(names[i], &seen[i], &type) && seen[i] == want[i];
    }
    char expected[128];
    std::snprintf(expected, sizeof expected, "stored edges %lu %lu %lu %lu", (unsigned long)want[0],
                  (unsigned long)want[1], (unsigned long)want[2], (unsigned long)want[3]);
    Report(same, name, expected, "%lu %lu %lu %lu", (unsigned long)seen[0], (unsigned long)seen[1],
           (unsigned long)seen[2], (unsigned long)seen[3]);
}

// A real left click on the tray icon showing the given picture; false when
// the picture is not in the taskbar.
static bool ClickTrayPicture(int id)
{
    IconPicture picture = LoadProgramIcon(id);
    POINT at = {-1, -1};
    WaitFor(2000, [&] { return (at = FindInTaskbar(picture)).x >= 0; });
    if (at.x < 0)
        return false;
    ClickAt(at.x + 8, at.y + 8);
    return true;
}

// A click on the pager's background makes it the foreground window; Alt+F4
// then hides it as a tray click does, and a tray click shows it again. The
// windows stay where they are and switching goes on.
static void CheckPagerAltF4()
{
    ResetSettings();
    HWND there = StageWindow("There", 700, 100, 200, 150, false);
    HWND here = StageWindow("Here", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    HWND pager = PagerWindow();
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("switched", there, 60, 100, 2000);

    // The background of cell (0,1), where no box is.
    RECT client = PagerClientOnScreen();
    ClickAt(client.left + (client.right - client.left) / 4,
            client.top + 3 * (client.bottom - client.top) / 4);
    bool front = WaitFor(2000, [&] { return GetForegroundWindow() == pager; });
    Report(front, "clicked", "the pager in the foreground after a click on it",
           front ? "it is" : "another window");
    TypeAltF4();
    bool hidden = WaitFor(2000, [&] { return !IsWindowVisible(pager); });
    Pump(300);
    Report(hidden && IsWindow(pager) && PagerWindow() == pager, "hidden",
           "the same pager hidden, not destroyed", "%s, %s", hidden ? "hidden" : "visible",
           !IsWindow(pager)         ? "destroyed"
           : PagerWindow() == pager ? "the same window"
                                    : "another");
    POINT a = WindowAt(there), b = WindowAt(here);
    Report(a.x == 60 && a.y == 100 && b.x == -540 && b.y == 100, "untouched",
           "the windows where they were: (60, 100) and (-540, 100)", "(%ld, %ld) and (%ld, %ld)",
           a.x, a.y, b.x, b.y);

    bool clicked = ClickTrayPicture(GridIconId(2, 2, 1, 0));
    bool shown = WaitFor(2000, [&] { return IsWindowVisible(pager) != 0; });
    Report(clicked && shown, "tray-shows", "a click on the tray icon shows it again", "%s, %s",
           clicked ? "clicked" : "icon not found", shown ? "shown" : "still hidden");

    TypeHotkey(false, VK_LEFT);
    bool back = WaitFor(2000, [&] { return WindowIsAt(here, 100, 100); });
    Pump(200);
    a = WindowAt(there);
    Report(back && a.x == 700 && a.y == 100, "hotkey",
           "Ctrl+Alt+Left brings (0,0) in: (100, 100) and (700, 100)", "(%ld, %ld) and (%ld, %ld)",
           WindowAt(here).x, WindowAt(here).y, a.x, a.y);
    long code = CloseProgram(5000);
    Report(code == 0, "quit", "exit code 0", "%ld", code);
}

// ShowWindow from this process maximizes or minimizes the pager on its own
// thread; it comes back at its rectangle, shown or hidden as it was, and the
// rectangle stored at Quit is the real one.
static void CheckPagerMaxMin()
{
    ResetSettings();
    if (!StartProgram() || !PagerWindow())
        return;
    HWND pager = PagerWindow();
    const RECT home = WindowRectOf(pager);
    struct Step {
        const char *name;
        int command;
        bool hidden;
    } steps[] = {{"maximized", SW_MAXIMIZE, false},
                 {"minimized", SW_MINIMIZE, false},
                 {"maximized-hidden", SW_MAXIMIZE, true},
                 {"minimized-hidden", SW_MINIMIZE, true}};
    bool hiddenNow = false;
    for (const Step &s : steps) {
        if (s.hidden != hiddenNow) {
            PostTray(WM_LBUTTONDOWN);
            PostTray(WM_LBUTTONUP);
            WaitFor(2000, [&] { return (IsWindowVisible(pager) != 0) == !s.hidden; });
            hiddenNow = s.hidden;
        }
        ShowWindow(pager, s.command);
        bool back = WaitFor(3000, [&] {
            return !IsZoomed(pager) && !IsIconic(pager) && SameRect(WindowRectOf(pager), home) &&
                   (IsWindowVisible(pager) != 0) == !s.hidden;
        });
        Pump(300);
        RECT r = WindowRectOf(pager);
        char expected[128];
        std::snprintf(expected, sizeof expected, "back at (%ld, %ld)-(%ld, %ld), %s", home.left,
                      home.top, home.right, home.bottom, s.hidden ? "hidden" : "shown");
        Report(back && SameRect(r, home), s.name, expected, "(%ld, %ld)-(%ld, %ld), %s%s%s", r.left,
               r.top, r.right, r.bottom, IsWindowVisible(pager) ? "shown" : "hidden",
               IsZoomed(pager) ? ", maximized" : "", IsIconic(pager) ? ", minimized" : "");
    }
    PostTray(WM_LBUTTONDOWN);
    WaitFor(2000, [&] { return IsWindowVisible(pager) != 0; });
    ShowWindow(pager, SW_MAXIMIZE);
    long code = CloseProgram(5000);
    Report(code == 0, "quit", "exit code 0", "%ld", code);
    ExpectStoredPagerRect("stored", home);
}

// 10,000 WM_TIMER of the pager's id posted at once, then Quit: over in 2 s.
static void CheckTimerBurst()
{
    ResetSettings();
    StageWindow("Here", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    HWND pager = PagerWindow();
    // A timer message naming a procedure at an address where there is none,
    // which a careless dispatch would call.
    PostMessageA(pager, WM_TIMER, PagerTimer, (LPARAM)0x12345678);
    PostMessageA(MainWindow(), WM_TIMER, 7, (LPARAM)0x12345678);
    Pump(500);
    Report(WaitForSingleObject(Program.hProcess, 0) == WAIT_TIMEOUT, "bad-procedure",
           "the program still running after a timer message naming no procedure", "%s",
           WaitForSingleObject(Program.hProcess, 0) == WAIT_TIMEOUT ? "running" : "ended");
    DWORD start = GetTickCount();
    int posted = 0;
    for (int i = 0; i < 10000; i++)
        posted += PostMessageA(pager, WM_TIMER, PagerTimer, 0) ? 1 : 0;
    PostMessageA(MainWindow(), WM_CLOSE, 0, 0);
    bool ended = ProgramEnded(10000);
    DWORD took = GetTickCount() - start;
    DWORD code = 99;
    if (ended)
        GetExitCodeProcess(Program.hProcess, &code);
    Report(posted == 10000, "posted", "10000 messages posted", "%d", posted);
    Report(ended && took <= 2000 && code == 0, "quit", "the program ended within 2000 ms, code 0",
           ended ? "after %lu ms, code %lu" : "still running after %lu ms", (unsigned long)took,
           (unsigned long)code);
}

// WM_CLOSE to the main window while a dialog of the program is open.
static void ExpectQuitWithin(DWORD ms)
{
    DWORD start = GetTickCount();
    PostMessageA(MainWindow(), WM_CLOSE, 0, 0);
    bool ended = ProgramEnded(10000);
    DWORD took = GetTickCount() - start;
    DWORD code = 99;
    if (ended)
        GetExitCodeProcess(Program.hProcess, &code);
    char expected[96];
    std::snprintf(expected, sizeof expected, "the program ended within %lu ms of WM_CLOSE, code 0",
                  (unsigned long)ms);
    Report(ended && took <= ms && code == 0, "quit", expected,
           ended ? "after %lu ms, code %lu" : "still running after %lu ms", (unsigned long)took,
           (unsigned long)code);
}

// 400 "Box Color" commands at once open one colour dialog; Quit while it is
// open ends the program within a couple of seconds and gathers.
static void CheckColourOnce()
{
    ResetSettings();
    HWND here = StageWindow("Here", 100, 100, 200, 150, true);
    HWND there = StageWindow("There", 700, 100, 200, 150, false);
    if (!StartProgram() || !PagerWindow())
        return;
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("switched", there, 60, 100, 2000);
    for (int i = 0; i < 400; i++)
        PostCommand(CMD_BOX_COLOR);
    WaitFor(3000, [] { return ProgramWindowsCaptioned("Color") > 0; });
    Pump(1500);
    int dialogs = ProgramWindowsCaptioned("Color");
    Report(dialogs == 1, "one-dialog", "one colour dialog after 400 commands", "%d", dialogs);

    ExpectQuitWithin(2000);
    Pump(300);
    POINT a = WindowAt(here), b = WindowAt(there);
    Report(a.x == 100 && a.y == 100 && b.x == 60 && b.y == 100, "gathered",
           "(100, 100) and (60, 100)", "(%ld, %ld) and (%ld, %ld)", a.x, a.y, b.x, b.y);
}

// 300 tray clicks while turned off open one message box; Quit while it is
// open ends the program within a couple of seconds.
static void CheckMessageBoxOnce()
{
    ResetSettings();
    if (!StartProgram() || !PagerWindow())
        return;
    PostCommand(CMD_TURN_ON_OFF);
    WaitFor(3000, [] { return PagerWindow() == nullptr; });
    for (int i = 0; i < 300; i++) {
        PostTray(WM_LBUTTONDOWN);
        PostTray(WM_LBUTTONUP);
    }
    WaitFor(3000, [] { return ProgramWindowsCaptioned("VOV Error") > 0; });
    Pump(1500);
    int boxes = ProgramWindowsCaptioned("VOV Error");
    Report(boxes == 1, "one-box", "one message box after 300 clicks", "%d", boxes);
    ExpectQuitWithin(2000);
}

struct ClassCount {
    const char *className;
    int count;
};

static BOOL CALLBACK CountClass(HWND window, LPARAM param)
{
    ClassCount *c = (ClassCount *)param;
    char cls[64] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (std::strcmp(cls, c->className) == 0)
        ++c->count;
    return TRUE;
}

static int WindowsOfClass(const char *className)
{
    ClassCount c = {className, 0};
    EnumWindows(CountClass, (LPARAM)&c);
    return c.count;
}

// Every value under the settings key and its subkeys, as text, to compare.
static void SnapshotKey(HKEY root, const std::string &path, std::string *out)
{
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    *out += "[" + path + "]";
    for (DWORD i = 0;; i++) {
        char name[300];
        BYTE data[1024];
        DWORD nameLength = sizeof name, dataLength = sizeof data, type = 0;
        if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, data, &dataLength) !=
            ERROR_SUCCESS)
            break;
        char line[64];
        std::snprintf(line, sizeof line, "=%lu:", (unsigned long)type);
        *out += std::string(name) + line + std::string((const char *)data, dataLength) + ";";
    }
    for (DWORD i = 0;; i++) {
        char name[300];
        DWORD nameLength = sizeof name;
        if (RegEnumKeyExA(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        SnapshotKey(root, path + "\\" + name, out);
    }
    RegCloseKey(key);
}

static std::string SettingsSnapshot()
{
    std::string out;
    SnapshotKey(HKEY_CURRENT_USER, SETTINGS_KEY, &out);
    return out;
}

// A second start while the first runs in (1,1) with its pager hidden: it ends
// with exit code 1, no window moves, nothing is written, and the first shows
// its pager and goes on switching.
static void CheckSecondStart()
{
    ResetSettings();
    HWND windows[4];
    for (int i = 0; i < 4; i++)
        windows[i] = StageWindow("Quadrant window", 100 + 640 * (i % 2), 100 + 480 * (i / 2), 200,
                                 150, i == 0);
    if (!StartProgram() || !PagerWindow())
        return;
    HWND pager = PagerWindow();
    RightClickCell(1, 1, 2, 2);
    ExpectWindowAt("switched", windows[3], 100, 100, 2000);
    PostTray(WM_LBUTTONDOWN);
    WaitFor(2000, [&] { return !IsWindowVisible(pager); });
    Pump(300);
    POINT before[4];
    for (int i = 0; i < 4; i++)
        before[i] = WindowAt(windows[i]);
    std::string settingsBefore = SettingsSnapshot();

    char commandLine[MAX_PATH + 4];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\"", std::getenv("OV_PROGRAM"));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION second = {};
    bool started = CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &second) != 0;
    DWORD code = 99;
    bool ended = started && WaitFor(10000, [&] {
                     return WaitForSingleObject(second.hProcess, 0) == WAIT_OBJECT_0;
                 });
    if (ended)
        GetExitCodeProcess(second.hProcess, &code);
    if (started) {
        if (!ended)
            TerminateProcess(second.hProcess, 99);
        CloseHandle(second.hProcess);
        CloseHandle(second.hThread);
    }
    Report(ended && code == 1, "exit-code", "the second start ends with exit code 1",
           ended ? "exit code %lu" : "still running", (unsigned long)code);
    bool same = SettingsSnapshot() == settingsBefore;
    Report(same, "no-settings", "the registry as before the second start",
           same ? "unchanged" : "changed");

    bool shown = WaitFor(2000, [&] { return IsWindowVisible(pager) != 0; });
    Report(shown, "pager-shown", "the first one's pager shown", shown ? "shown" : "hidden");
    // As long as it took the second copy of old to pull the windows in.
    Pump(3000);
    bool still = true;
    for (int i = 0; i < 4; i++) {
        POINT p = WindowAt(windows[i]);
        still &= p.x == before[i].x && p.y == before[i].y;
    }
    Report(still, "unmoved", "every window where it was", still ? "all" : "one moved");
    Report(WaitForSingleObject(Program.hProcess, 0) == WAIT_TIMEOUT && PagerWindow() == pager,
           "first-runs", "the first copy running with its pager", "%s",
           WaitForSingleObject(Program.hProcess, 0) == WAIT_TIMEOUT ? "running" : "ended");
    int mains = WindowsOfClass(MAIN_CLASS), pagers = WindowsOfClass(PAGER_CLASS);
    Report(mains == 1 && pagers == 1, "one-copy", "one main window and one pager", "%d and %d",
           mains, pagers);
    RightClickCell(0, 0, 2, 2);
    ExpectWindowAt("switch-after", windows[0], 100, 100, 2000);
    ExpectWindowAt("switch-after-other", windows[3], 740, 580, 2000);
    long quit = CloseProgram(5000);
    Report(quit == 0, "quit", "exit code 0", "%ld", quit);
}
