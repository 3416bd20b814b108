// End-to-end checks of which windows a switch moves, of windows outside the
// virtual area, and of sticky windows.
#pragma once

#include "driver.h"

static int Mod(int a, int b)
{
    return ((a % b) + b) % b;
}

// --- Every kind of window at once --------------------------------------------

struct StagedCase {
    const char *name;
    HWND window;
    RECT start;
    bool managed;
};

// Normal, maximized, minimized, a maximized "tty", "Program Manager" and one
// window in each quadrant, some at the quadrants' corners: a switch moves
// the managed ones by a screen and leaves the others; Quit brings every
// managed one onto the screen.
static void CheckEveryKind()
{
    ResetSettings();
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    std::vector<StagedCase> cases;
    auto add = [&](const char *name, HWND window, bool managed) {
        Pump(50);
        cases.push_back({name, window, WindowRectOf(window), managed});
    };
    add("quadrant-1-0", StageWindow("Right quadrant", sw + 60, 100, 200, 150, false), true);
    add("quadrant-0-1", StageWindow("Lower quadrant", 100, sh + 120, 200, 150, false), true);
    add("quadrant-1-1", StageWindow("Lower right quadrant", sw + 60, sh + 120, 200, 150, false),
        true);
    add("corner-1-1", StageWindow("At the corner of (1,1)", sw, sh, 120, 90, false), true);
    add("far-corner-1-1",
        StageWindow("Near the far corner", 2 * sw - 33, 2 * sh - 33, 120, 90, false), true);
    add("near-edge-0-0", StageWindow("Near the home edge", sw - 33, sh - 33, 120, 90, false), true);
    add("program-manager", StageWindow("Program Manager", 150, 160, 200, 150, false), false);
    HWND minimized = StageWindow("Minimized", 200, 200, 200, 150, false);
    ShowWindow(minimized, SW_SHOWMINNOACTIVE);
    WaitFor(2000, [&] { return IsIconic(minimized) != 0; });
    add("minimized", minimized, false);
    HWND tty = StageTtyWindow("Console", 50, 50, 300, 200);
    MaximizeStaged(tty);
    add("tty-maximized", tty, true);
    HWND maximized = StageWindow("Maximized", 80, 80, 300, 200, false);
    MaximizeStaged(maximized);
    add("maximized", maximized, true);
    add("normal", StageWindow("Normal", 100, 100, 200, 150, true), true);
    Report(IsMaximizedWindow(tty) && IsMaximizedWindow(maximized) && IsIconic(minimized), "staged",
           "two maximized windows and a minimized one", "maximized: %d %d, minimized: %d",
           IsMaximizedWindow(tty), IsMaximizedWindow(maximized), IsIconic(minimized) != 0);
    if (!StartProgram() || !PagerWindow())
        return;
    RightClickCell(1, 0, 2, 2);
    HWND normal = cases.back().window;
    WaitFor(2000, [&] { return WindowIsAt(normal, 100 - sw, 100); });
    // Let every move arrive before looking.
    Pump(300);
    for (const StagedCase &c : cases) {
        int x = c.start.left - (c.managed ? sw : 0), y = c.start.top;
        char name[64];
        std::snprintf(name, sizeof name, "switch-%s", c.name);
        ExpectWindowAt(name, c.window, x, y, 500);
    }
    Report(IsIconic(minimized) && IsMaximizedWindow(maximized) && IsMaximizedWindow(tty),
           "switch-states", "the minimized and maximized windows keep their states",
           "maximized: %d %d, minimized: %d", IsMaximizedWindow(tty), IsMaximizedWindow(maximized),
           IsIconic(minimized) != 0);
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    Pump(300);
    for (const StagedCase &c : cases) {
        char name[64];
        std::snprintf(name, sizeof name, "quit-%s", c.name);
        if (!c.managed) {
            ExpectWindowAt(name, c.window, c.start.left, c.start.top, 200);
            continue;
        }
        // Where it stands while its own quadrant is the visible one.
        int x = Mod(c.start.left, sw), y = Mod(c.start.top, sh);
        // A maximized frame hangs over the corner; any other window goes
        // where its reference point lies, the "tty" one included.
        int slackX = c.window == maximized ? 100 : sw - 32,
            slackY = c.window == maximized ? 100 : sh - 32;
        if (x > slackX)
            x -= sw;
        if (y > slackY)
            y -= sh;
        ExpectWindowAt(name, c.window, x, y, 500);
        POINT p = WindowAt(c.window);
        int rx = p.x + 32, ry = p.y + 32;
        std::snprintf(name, sizeof name, "visible-%s", c.name);
        Report(rx >= 0 && rx <= sw && ry >= 0 && ry <= sh, name, "reference point on the screen",
               "(%d, %d)", rx, ry);
    }
}

// --- A window outside the whole area ---------------------------------------------

// A window moved far outside the virtual area comes back onto the screen at
// the next periodic scan (every 500 ms), and the program answers meanwhile:
// 1.5 s allows for a loaded machine, the answers tell a wait from none.
static void CheckOffAreaRescue()
{
    ResetSettings();
    HWND probe = StageWindow("Stray window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int x = 3000, y = 100;
    ReplyProbe answers;
    StartReplyProbe(answers, MainWindow());
    SetWindowPos(probe, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    DWORD start = GetTickCount();
    int ex = (x + 2 * sw) % sw, ey = (y + 2 * sh) % sh;
    bool back = WaitFor(6000, [&] { return WindowIsAt(probe, ex, ey); });
    DWORD took = GetTickCount() - start;
    Pump(200);
    StopReplyProbe(answers);
    ReplyFigures f = FiguresOf(answers, ReplyProbe{});
    Report(f.replies > 0 && f.longestMs < 500, "answering", "every answer within 500 ms meanwhile",
           "%d answers, the longest %.1f ms", f.replies, f.longestMs);
    char expected[64];
    std::snprintf(expected, sizeof expected, "window at (%d, %d)", ex, ey);
    POINT p = WindowAt(probe);
    Report(back, "place", expected, "(%ld, %ld)", p.x, p.y);
    // Found by the next periodic scan (every 500 ms) and moved at once.
    Report(back && took <= 1500, "delay", "back within 1500 ms",
           back ? "after %lu ms" : "not back after %lu ms", took);
    CloseProgram(5000);
}

// --- App bars and windows that stay outside ---------------------------------------

// The longest the program took to answer a message, asked again and again
// for ms; and how many answers took 900 ms or more (a rescue's wait).
static DWORD LongestStall(DWORD ms, int *stalls)
{
    DWORD start = GetTickCount(), longest = 0;
    *stalls = 0;
    while (GetTickCount() - start < ms) {
        DWORD asked = GetTickCount();
        DWORD_PTR result = 0;
        SendMessageTimeoutA(MainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
        DWORD took = GetTickCount() - asked;
        if (took > longest)
            longest = took;
        if (took >= 900)
            ++*stalls;
        Pump(20);
    }
    return longest;
}

// Wine maximizes into the monitor's work area whatever SPI_SETWORKAREA or an
// app bar says, so a window maximized beside a 150-pixel app bar on the left
// is made by moving a maximized window to (146, -4); it stays maximized.
// Turn Off gathers it there, Turn On finds nothing to rescue, Quit leaves it.
static void CheckAppBarMaximized()
{
    ResetSettings();
    HWND home = StageWindow("Maximized beside the bar", 100, 100, 200, 150, false);
    HWND right = StageWindow("Maximized beside the bar in (1,0)", 100, 100, 200, 150, false);
    MaximizeStaged(home);
    MaximizeStaged(right);
    SetWindowPos(home, nullptr, 146, -4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(right, nullptr, 146 + 640, -4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    PostCommand(CMD_TURN_ON_OFF);
    WaitFor(2000, [] {
        HWND p = PagerWindow();
        return !p || !IsWindowVisible(p);
    });
    Pump(300);
    ExpectWindowAt("off-home", home, 146, -4, 3000);
    ExpectWindowAt("off-right", right, 146, -4, 3000);
    PostCommand(CMD_TURN_ON_OFF);
    WaitFor(2000, [] {
        HWND p = PagerWindow();
        return p && IsWindowVisible(p);
    });
    int stalls = 0;
    DWORD longest = LongestStall(3000, &stalls);
    Report(stalls == 0, "no-rescue", "no wait of a second after Turn On",
           "longest answer %lu ms, %d of 900 ms or more", longest, stalls);
    Report(IsMaximizedWindow(home) && IsMaximizedWindow(right), "maximized", "both still maximized",
           "%d %d", IsMaximizedWindow(home), IsMaximizedWindow(right));
    CloseProgram(5000);
    ExpectWindowAt("quit-home", home, 146, -4, 1000);
    ExpectWindowAt("quit-right", right, 146, -4, 1000);
}

// A window far to the left comes back in one rescue, straight onto the screen.
static void CheckOffAreaFarLeft()
{
    ResetSettings();
    HWND probe = StageWindow("Stray far left", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    int sw = GetSystemMetrics(SM_CXSCREEN);
    int x = -1500, ex = Mod(x, sw);
    SetWindowPos(probe, nullptr, x, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    POINT between = {x, 100};
    bool back = WaitFor(6000, [&] {
        POINT p = WindowAt(probe);
        if (!(p.x == x && p.y == 100) && !(p.x == ex && p.y == 100))
            between = p;
        return p.x == ex && p.y == 100;
    });
    char expected[64];
    std::snprintf(expected, sizeof expected, "window at (%d, 100)", ex);
    POINT p = WindowAt(probe);
    Report(back, "place", expected, "(%ld, %ld)", p.x, p.y);
    bool direct = between.x == x && between.y == 100;
    Report(direct, "one-rescue", "no stop on the way", direct ? "none" : "also at (%ld, %ld)",
           between.x, between.y);
    int stalls = 0;
    LongestStall(1500, &stalls);
    Report(stalls == 0, "settled", "no further wait", "%d waits", stalls);
    CloseProgram(5000);
}

// A window that takes no moves, left far outside: it is tried again at every
// scan and never waited for, while it stays where it is.
static bool StubbornRefuses = false;

static LRESULT CALLBACK StubbornProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGING && StubbornRefuses)
        ((WINDOWPOS *)lParam)->flags |= SWP_NOMOVE;
    return DefWindowProcA(window, message, wParam, lParam);
}

static void CheckOffAreaRefusing()
{
    ResetSettings();
    StubbornRefuses = false;
    RegisterOwnClass("OvDriverStubborn", StubbornProc, WHITE_BRUSH);
    HWND stubborn =
        StageWindowOfClass("OvDriverStubborn", "Stubborn window", 100, 100, 200, 150, false);
    StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    SetWindowPos(stubborn, nullptr, -1500, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    StubbornRefuses = true;
    int stalls = 0;
    DWORD longest = LongestStall(5000, &stalls);
    // Tried again at every scan, and never waited for.
    Report(stalls == 0, "no-wait", "no answer of 900 ms or more in 5 s",
           "%d, longest answer %lu ms", stalls, longest);
    POINT p = WindowAt(stubborn);
    Report(p.x == -1500 && p.y == 100, "stayed", "the window still at (-1500, 100)", "(%ld, %ld)",
           p.x, p.y);
    CloseProgram(5000);
    StubbornRefuses = false;
}

// --- Sticky windows ------------------------------------------------------------

// A window of a class of its own: the class is what is made sticky.
#define STICKY_CLASS "OvDriverSticky"

static HWND StageStickyWindow(const char *caption, int x, int y, int w, int h)
{
    RegisterOwnClass(STICKY_CLASS, DefWindowProcA, WHITE_BRUSH);
    return StageWindowOfClass(STICKY_CLASS, caption, x, y, w, h, true);
}

static void KeyInput(WORD key, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = (WORD)MapVirtualKeyA(key, 0);
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
    Pump(60);
}

static void TapKey(WORD key)
{
    KeyInput(key, 0);
    KeyInput(key, KEYEVENTF_KEYUP);
}

// Shift held over a right click at the screen point (x, y), as the user makes it.
static void ShiftRightClickAt(int x, int y)
{
    PutCursor(x, y);
    KeyInput(VK_SHIFT, 0);
    MouseInput(x, y, MOUSEEVENTF_RIGHTDOWN);
    MouseInput(x, y, MOUSEEVENTF_RIGHTUP);
    KeyInput(VK_SHIFT, KEYEVENTF_KEYUP);
}

static bool ReadStickyValue(DWORD *value, DWORD *type)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY "\\Sticky", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    DWORD size = sizeof *value;
    LONG rc = RegQueryValueExA(key, STICKY_CLASS, nullptr, type, (BYTE *)value, &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && size == 4;
}

// Switches to every quadrant of the 2 x 2 grid and back: the sticky window
// stays at (100, 100) while the probe goes with its quadrant.
static void ExpectStickyThroughSwitches(const char *phase, HWND sticky, HWND probe)
{
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    static const int cells[][2] = {{1, 0}, {0, 0}, {1, 1}, {0, 0}, {0, 1},
                                   {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (const auto &cell : cells) {
        char name[48];
        RightClickCell(cell[0], cell[1], 2, 2);
        std::snprintf(name, sizeof name, "%s-probe-%d-%d", phase, cell[0], cell[1]);
        ExpectWindowAt(name, probe, 330 - sw * cell[0], 320 - sh * cell[1], 2000);
        std::snprintf(name, sizeof name, "%s-sticky-%d-%d", phase, cell[0], cell[1]);
        ExpectWindowAt(name, sticky, 100, 100, 100);
    }
}

// Shift + right click on a window's box makes its class sticky; it stays on
// the screen through every switch, and again after a restart.
static void CheckSticky()
{
    ResetSettings();
    if (!StartProgram())
        return;
    CloseProgram(5000);
    StoreLargePager();
    HWND probe = StageWindow("Probe window", 330, 320, 200, 120, false);
    HWND sticky = StageStickyWindow("Sticky probe", 100, 100, 200, 150);
    if (!probe || !sticky || !StartProgram() || !PagerWindow())
        return;
    RECT client = PagerClientOnScreen();
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int cw = client.right - client.left, ch = client.bottom - client.top;
    // The middle of the sticky window's box, (200, 175) on the screen.
    int x = client.left + 200 * cw / (2 * sw), y = client.top + 175 * ch / (2 * sh);
    ShiftRightClickAt(x, y);
    Pump(300);
    Report(WindowIsAt(probe, 330, 320), "no-switch", "the Shift + right click switched nothing",
           "probe at (%ld, %ld)", WindowAt(probe).x, WindowAt(probe).y);
    ExpectStickyThroughSwitches("first", sticky, probe);
    PutCursor(320, 240);
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    DWORD value = 0, type = 0;
    bool stored = ReadStickyValue(&value, &type);
    Report(stored && type == REG_DWORD && value == 1, "stored",
           "\"Sticky\\" STICKY_CLASS "\" = REG_DWORD 1",
           stored ? "type %lu, value %lu" : "no such value", type, value);

    if (!StartProgram() || !PagerWindow())
        return;
    ExpectStickyThroughSwitches("restarted", sticky, probe);

    // A real right click on the tray icon while the sticky window is active:
    // from no selection the third Up is "Make Active Window Normal".
    SetForegroundWindow(sticky);
    WaitFor(1000, [&] { return GetForegroundWindow() == sticky; });
    IconPicture cell00 = LoadProgramIcon(GridIconId(2, 2, 0, 0));
    POINT icon = {-1, -1};
    WaitFor(2000, [&] { return (icon = FindInTaskbar(cell00)).x >= 0; });
    Report(icon.x >= 0, "tray-icon", "the tray picture of (0,0) in the taskbar",
           icon.x >= 0 ? "at (%ld, %ld)" : "none", icon.x, icon.y);
    if (icon.x < 0)
        return;
    PutCursor(icon.x + 8, icon.y + 8);
    MouseInput(icon.x + 8, icon.y + 8, MOUSEEVENTF_RIGHTDOWN);
    MouseInput(icon.x + 8, icon.y + 8, MOUSEEVENTF_RIGHTUP);
    HWND menu = nullptr;
    WaitFor(3000, [&] { return (menu = OpenMenu()) != nullptr; });
    Pump(150);
    Report(menu != nullptr, "menu", "the tray menu open", menu ? "open" : "not open");
    if (!menu)
        return;
    for (int i = 0; i < 3; ++i)
        TapKey(VK_UP);
    TapKey(VK_RETURN);
    WaitFor(2000, [] { return OpenMenu() == nullptr; });
    Pump(300);
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("normal-again", sticky, 100 - sw, 100, 2000);
    RightClickCell(0, 0, 2, 2);
    ExpectWindowAt("normal-back", sticky, 100, 100, 2000);
    CloseProgram(5000);
    stored = ReadStickyValue(&value, &type);
    Report(!stored, "removed", "no \"Sticky\\" STICKY_CLASS "\" value",
           stored ? "still there" : "gone");
}
