// Checks of the end-to-end driver beyond those in driver.cpp: included by
// driver.cpp after its helpers, before its table of commands.
#pragma once

#include <shellapi.h>

// --- Helpers for these checks ------------------------------------------------

#define TTY_CLASS "tty"

static void RegisterTtyClass() {
    static bool done = false;
    if (done) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = TTY_CLASS;
    RegisterClassA(&wc);
    done = true;
}

// A window of class "tty", the way console windows of that era were made.
static HWND StageTtyWindow(const char *caption, int x, int y, int w, int h) {
    RegisterTtyClass();
    HWND window = CreateWindowExA(0, TTY_CLASS, caption, WS_OVERLAPPEDWINDOW, x, y, w, h, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) return nullptr;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    Staged.push_back(window);
    return window;
}

static bool IsMaximizedWindow(HWND window) {
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    return GetWindowPlacement(window, &wp) && wp.showCmd == SW_SHOWMAXIMIZED;
}

// Maximizes a staged window and waits until the system says it is.
static void MaximizeStaged(HWND window) {
    ShowWindow(window, SW_MAXIMIZE);
    WaitFor(2000, [&] { return IsMaximizedWindow(window); });
}

static int Mod(int a, int b) { return ((a % b) + b) % b; }

// The pager's client area in screen coordinates.
static RECT PagerClientOnScreen() {
    HWND pager = PagerWindow();
    RECT client = {};
    GetClientRect(pager, &client);
    POINT origin = {0, 0};
    ClientToScreen(pager, &origin);
    OffsetRect(&client, origin.x, origin.y);
    return client;
}

// Starts once to have the whole key written, then puts the pager at the
// given outer rectangle for the next start, large enough to read patterns.
static void StoreLargePager() {
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    WriteDword("xLeftRelativePosition", (DWORD)(100 * 2048 / sw));
    WriteDword("xRightRelativePosition", (DWORD)(420 * 2048 / sw));
    WriteDword("yTopRelativePosition", (DWORD)(60 * 2048 / sh));
    WriteDword("yBottomRelativePosition", (DWORD)(300 * 2048 / sh));
}

// Slides the cursor along a screen edge, one pixel per step, until pred
// holds or ms have passed. x stays fixed; y walks from y0.
template <class Pred>
static bool SlideAlongEdge(int x, int y0, DWORD ms, Pred pred) {
    DWORD start = GetTickCount();
    int y = y0;
    while (GetTickCount() - start < ms) {
        SetCursorPos(x, y++);
        if (WaitFor(40, pred)) return true;
    }
    return WaitFor(300, pred);
}

// Holds the cursor still at (x, y) for ms, or until pred holds.
template <class Pred>
static bool HoldAt(int x, int y, DWORD ms, Pred pred) {
    SetCursorPos(x, y);
    return WaitFor(ms, pred);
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
static void CheckEveryKind() {
    ResetSettings();
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    std::vector<StagedCase> cases;
    auto add = [&](const char *name, HWND window, bool managed) {
        Pump(50);
        cases.push_back({name, window, WindowRectOf(window), managed});
    };
    add("quadrant-1-0", StageWindow("Right quadrant", sw + 60, 100, 200, 150, false), true);
    add("quadrant-0-1", StageWindow("Lower quadrant", 100, sh + 120, 200, 150, false), true);
    add("quadrant-1-1", StageWindow("Lower right quadrant", sw + 60, sh + 120, 200, 150, false), true);
    add("corner-1-1", StageWindow("At the corner of (1,1)", sw, sh, 120, 90, false), true);
    add("far-corner-1-1", StageWindow("Near the far corner", 2 * sw - 33, 2 * sh - 33, 120, 90, false), true);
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
           "two maximized windows and a minimized one", "maximized: %d %d, minimized: %d", IsMaximizedWindow(tty),
           IsMaximizedWindow(maximized), IsIconic(minimized) != 0);
    if (!StartProgram() || !PagerWindow()) return;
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
    Report(IsIconic(minimized) && IsMaximizedWindow(maximized) && IsMaximizedWindow(tty), "switch-states",
           "the minimized and maximized windows keep their states", "maximized: %d %d, minimized: %d",
           IsMaximizedWindow(tty), IsMaximizedWindow(maximized), IsIconic(minimized) != 0);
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
        int slackX = c.window == maximized ? 100 : sw - 32, slackY = c.window == maximized ? 100 : sh - 32;
        if (x > slackX) x -= sw;
        if (y > slackY) y -= sh;
        ExpectWindowAt(name, c.window, x, y, 500);
        POINT p = WindowAt(c.window);
        int rx = p.x + 32, ry = p.y + 32;
        std::snprintf(name, sizeof name, "visible-%s", c.name);
        Report(rx >= 0 && rx <= sw && ry >= 0 && ry <= sh, name, "reference point on the screen", "(%d, %d)", rx, ry);
    }
}

// --- The tray menu itself ----------------------------------------------------

static void PressKey(BYTE key) {
    keybd_event(key, (BYTE)MapVirtualKeyA(key, 0), 0, 0);
    keybd_event(key, (BYTE)MapVirtualKeyA(key, 0), KEYEVENTF_KEYUP, 0);
    Pump(60);
}

// Opens the tray menu with a right click on the icon; returns its window.
static HWND OpenTrayMenu() {
    SetCursorPos(400, 300);
    Pump(100);
    PostTray(WM_RBUTTONDOWN);
    HWND menu = nullptr;
    WaitFor(3000, [&] { return (menu = OpenMenu()) != nullptr; });
    Pump(150);
    return menu;
}

static void CloseTrayMenu(HWND menu) {
    PressKey(VK_ESCAPE);
    if (!WaitFor(1000, [] { return OpenMenu() == nullptr; }) && menu) PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    WaitFor(1000, [] { return OpenMenu() == nullptr; });
}

struct MenuInk {
    int gray = 0, dark = 0;
};

// The menu's pixels in grayed-text colour and in menu-text colour. The
// driver cannot read another process's menu handle under Wine, so the
// check marks and the graying are read from what the menu shows.
static MenuInk ReadMenuInk(HWND menuWindow) {
    MenuInk ink;
    RECT r = WindowRectOf(menuWindow);
    Shot shot = CaptureScreen();
    COLORREF grayRef = GetSysColor(COLOR_GRAYTEXT), textRef = GetSysColor(COLOR_MENUTEXT);
    DWORD gray = Rgb(GetRValue(grayRef), GetGValue(grayRef), GetBValue(grayRef));
    DWORD text = Rgb(GetRValue(textRef), GetGValue(textRef), GetBValue(textRef));
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x) {
            DWORD p = shot.At(x, y);
            if (p == gray) ++ink.gray;
            if (p == text) ++ink.dark;
        }
    return ink;
}

// Turns motion switching off through the real menu with the keyboard: the
// next opening shows one check mark fewer and "Activate Motion Switch
// Wrapping" grayed, and the edge no longer switches.
static void CheckTrayMenuKeys() {
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    HWND menuWindow = OpenTrayMenu();
    Report(menuWindow != nullptr, "opens", "a visible popup menu", menuWindow ? "one" : "none");
    if (!menuWindow) return;
    RECT first = WindowRectOf(menuWindow);
    MenuInk before = ReadMenuInk(menuWindow);
    // From no selection, Up reaches Quit first; the sixth Up is "Activate
    // Motion Switching".
    for (int i = 0; i < 6; ++i) PressKey(VK_UP);
    PressKey(VK_RETURN);
    bool closed = WaitFor(2000, [] { return OpenMenu() == nullptr; });
    Report(closed, "chosen", "the menu closed by Enter", closed ? "closed" : "still open");
    if (!closed) {
        CloseTrayMenu(OpenMenu());
        return;
    }
    Pump(300);
    menuWindow = OpenTrayMenu();
    Report(menuWindow != nullptr, "reopens", "the menu open again", menuWindow ? "open" : "not open");
    if (!menuWindow) return;
    RECT second = WindowRectOf(menuWindow);
    MenuInk after = ReadMenuInk(menuWindow);
    bool samePlace = EqualRect(&first, &second) != 0;
    Report(samePlace, "same-place", "the menu at the same place both times", "(%ld, %ld)-(%ld, %ld), then (%ld, %ld)-(%ld, %ld)",
           first.left, first.top, first.right, first.bottom, second.left, second.top, second.right, second.bottom);
    // A grayed item's text is drawn in the grayed-text colour instead.
    Report(after.gray > before.gray + 40, "grayed", "an item's text turned gray",
           "%d gray pixels before, %d after", before.gray, after.gray);
    Report(after.dark < before.dark - 40, "unchecked", "fewer menu-text pixels (a check mark and a text gone gray)",
           "%d before, %d after", before.dark, after.dark);
    CloseTrayMenu(menuWindow);
    Report(OpenMenu() == nullptr, "escape", "closed by Escape", OpenMenu() ? "still open" : "closed");
    // The choice took effect: the edge no longer switches.
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("to-1-0", probe, -540, 100, 2000);
    bool moved = SlideAlongEdge(0, 200, 1200, [&] { return !WindowIsAt(probe, -540, 100); });
    Report(!moved, "motion-off-edge", "no switch at the edge", "window at (%ld, %ld)", WindowAt(probe).x,
           WindowAt(probe).y);
    SetCursorPos(320, 240);
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    DWORD on = 9, wrapping = 9, type = 0;
    ReadDword("AQSOn", &on, &type);
    ReadDword("Wrapping", &wrapping, &type);
    Report(on == 0 && wrapping == 1, "saved", "AQSOn = 0, Wrapping = 1 saved", "AQSOn = %lu, Wrapping = %lu", on,
           wrapping);
}

// --- The colour dialog ---------------------------------------------------------

struct OwnedArgs {
    DWORD pid;
    HWND owner;
    HWND found;
};

static BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM param) {
    OwnedArgs *args = (OwnedArgs *)param;
    char cls[16] = "";
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    GetClassNameA(window, cls, sizeof cls);
    if (pid == args->pid && std::strcmp(cls, "#32770") == 0 && IsWindowVisible(window) &&
        GetWindow(window, GW_OWNER) == args->owner) {
        args->found = window;
        return FALSE;
    }
    return TRUE;
}

// The visible dialog of the program owned by the pager, if any.
static HWND PagerDialog() {
    OwnedArgs args = {ProgramPid(), PagerWindow(), nullptr};
    if (!args.owner) return nullptr;
    EnumWindows(FindOwnedDialog, (LPARAM)&args);
    return args.found;
}

// Types a colour into the red, green and blue boxes of the colour dialog.
static bool EnterColour(HWND dialog, int r, int g, int b) {
    static const int ids[3] = {706, 707, 708};
    int values[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        HWND edit = GetDlgItem(dialog, ids[i]);
        if (!edit) return false;
        char text[8];
        std::snprintf(text, sizeof text, "%d", values[i]);
        DWORD_PTR result = 0;
        SendMessageTimeoutA(edit, WM_SETTEXT, 0, (LPARAM)text, SMTO_NORMAL, 2000, &result);
    }
    Pump(200);
    return true;
}

static DWORD PixelNow(int x, int y) {
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return Rgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

static std::string RgbText(DWORD rgb) {
    char text[32];
    std::snprintf(text, sizeof text, "RGB (%lu, %lu, %lu)", rgb >> 16, (rgb >> 8) & 255, rgb & 255);
    return text;
}

// "Background Color" opens the system colour dialog owned by the pager; OK
// with a new colour repaints the pager's background in it, Cancel keeps it.
static void CheckColourDialog() {
    ResetSettings();
    if (!StartProgram() || !PagerWindow()) return;
    RECT client = PagerClientOnScreen();
    // The middle of cell (1,0): background only.
    int px = client.left + 3 * (client.right - client.left) / 4, py = client.top + (client.bottom - client.top) / 4;
    DWORD chosen = Rgb(200, 40, 60);
    for (int pass = 0; pass < 2; ++pass) {
        bool ok = pass == 0;
        const char *step = ok ? "ok" : "cancel";
        PostCommand(CMD_BACKGROUND_COLOR);
        HWND dialog = nullptr;
        WaitFor(3000, [&] { return (dialog = PagerDialog()) != nullptr; });
        char name[32];
        std::snprintf(name, sizeof name, "%s-opens", step);
        Report(dialog != nullptr, name, "a dialog owned by the pager", dialog ? "one" : "none");
        if (!dialog) return;
        bool entered = ok ? EnterColour(dialog, 200, 40, 60) : EnterColour(dialog, 10, 200, 30);
        std::snprintf(name, sizeof name, "%s-boxes", step);
        Report(entered, name, "edit boxes 706, 707 and 708", entered ? "present" : "missing");
        int button = ok ? IDOK : IDCANCEL;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, button));
        bool closed = WaitFor(2000, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
        std::snprintf(name, sizeof name, "%s-closes", step);
        Report(closed, name, "the dialog closed", closed ? "closed" : "still open");
        if (!closed) return;
        if (ok) {
            WaitFor(2000, [&] { return PixelNow(px, py) == chosen; });
        } else {
            // Give a repaint the time to show a wrong colour.
            PagerWindow() && InvalidateRect(PagerWindow(), nullptr, TRUE);
            Pump(600);
        }
        DWORD seen = PixelNow(px, py);
        std::snprintf(name, sizeof name, "%s-background", step);
        Report(seen == chosen, name, (RgbText(chosen) + " in the pager's background").c_str(), "%s",
               RgbText(seen).c_str());
    }
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    DWORD stored = 0, type = 0;
    ReadDword("BackgroundColor", &stored, &type);
    Report(stored == RGB(200, 40, 60), "saved", "BackgroundColor = 0x3C28C8 saved", "0x%lX", stored);
}

// --- The outline of the active cell ------------------------------------------

// Runs of outline-coloured (on) and other (off) pixels along a line of the
// screen, from (x, y) stepping by (dx, dy) for n pixels.
static std::vector<int> RunsAlong(const Shot &shot, int x, int y, int dx, int dy, int n, DWORD on, bool *startsOn) {
    std::vector<int> runs;
    bool current = false;
    for (int i = 0; i < n; ++i) {
        bool lit = shot.At(x + i * dx, y + i * dy) == on;
        if (i == 0) {
            current = lit;
            *startsOn = lit;
            runs.push_back(0);
        }
        if (lit != current) {
            current = lit;
            runs.push_back(0);
        }
        ++runs.back();
    }
    return runs;
}

static std::string RunsText(const std::vector<int> &runs, bool startsOn) {
    std::string text;
    bool lit = startsOn;
    for (size_t i = 0; i < runs.size() && i < 10; ++i, lit = !lit)
        text += (i ? ", " : "") + std::to_string(runs[i]) + (lit ? " on" : " off");
    if (runs.size() > 10) text += ", ...";
    return text;
}

// Whether the runs show the pattern: on and off lengths for the runs that do
// not touch either end; 0 off means solid.
static bool RunsMatch(const std::vector<int> &runs, bool startsOn, int onLength, int offLength) {
    if (offLength == 0) return runs.size() == 1 && startsOn;
    int inner = 0;
    bool lit = startsOn;
    for (size_t i = 0; i < runs.size(); ++i, lit = !lit) {
        if (i == 0 || i + 1 == runs.size()) continue;
        if (runs[i] != (lit ? onLength : offLength)) return false;
        ++inner;
    }
    return inner >= 4;
}

struct LineStyle {
    int command;
    const char *name;
    int on, off;
};

static const LineStyle LineStyles[] = {
    {CMD_GRIDLINE_SOLID, "solid", 1, 0},
    {CMD_GRIDLINE_DASHED, "dashed", 18, 6},
    {CMD_GRIDLINE_DOTTED, "dotted", 3, 3},
};

// Waits until the active cell (0,0)'s right and bottom sides show the style,
// then reports both.
static void ExpectOutline(const char *name, const LineStyle &style) {
    RECT client = PagerClientOnScreen();
    int cellW = (client.right - client.left) / 2, cellH = (client.bottom - client.top) / 2;
    DWORD ink = 0;  // the default outline colour
    std::vector<int> bottom, right;
    bool bottomOn = false, rightOn = false;
    auto look = [&] {
        Shot shot = CaptureScreen();
        // Leave out the end pixels, where the sides meet the grid lines.
        bottom = RunsAlong(shot, client.left + 1, client.top + cellH, 1, 0, cellW - 2, ink, &bottomOn);
        right = RunsAlong(shot, client.left + cellW, client.top + 1, 0, 1, cellH - 2, ink, &rightOn);
        return RunsMatch(bottom, bottomOn, style.on, style.off) && RunsMatch(right, rightOn, style.on, style.off);
    };
    WaitFor(2000, look);
    char expected[96];
    if (style.off)
        std::snprintf(expected, sizeof expected, "%s sides: %d on, %d off", style.name, style.on, style.off);
    else
        std::snprintf(expected, sizeof expected, "solid sides");
    char what[16];
    std::snprintf(what, sizeof what, "%s-bottom", name);
    Report(RunsMatch(bottom, bottomOn, style.on, style.off), what, expected, "%s", RunsText(bottom, bottomOn).c_str());
    std::snprintf(what, sizeof what, "%s-right", name);
    Report(RunsMatch(right, rightOn, style.on, style.off), what, expected, "%s", RunsText(right, rightOn).c_str());
}

// Starts the program with a pager of 320 x 240 pixels, whose cells are long
// enough to show the outline's patterns.
static bool StartWithLargePager() {
    ResetSettings();
    if (!StartProgram()) return false;
    CloseProgram(5000);
    StoreLargePager();
    return StartProgram() && PagerWindow() != nullptr;
}

// The three gridline commands redraw the active cell's outline at once in
// their pattern.
static void CheckGridlineStyles() {
    if (!StartWithLargePager()) return;
    ExpectOutline("default", LineStyles[2]);
    for (const LineStyle &style : LineStyles) {
        PostCommand(style.command);
        ExpectOutline(style.name, style);
    }
    PostCommand(CMD_GRIDLINE_DASHED);
    ExpectOutline("dashed-again", LineStyles[1]);
    CloseProgram(5000);
}

// --- Motion switching at each sensitivity --------------------------------------

struct Sensitivity {
    int command;
    const char *name;
    int ticks;
};

// At each sensitivity, a cursor held still at the edge switches only when no
// movement is asked for after its arrival; one sliding along it switches.
static void CheckEdgeSensitivity() {
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    static const Sensitivity levels[] = {
        {CMD_SENSITIVITY_SPEEDY, "speedy", 0}, {CMD_SENSITIVITY_FAST, "fast", 1},
        {CMD_SENSITIVITY_MEDIUM, "medium", 2}, {CMD_SENSITIVITY_SLOW, "slow", 4},
        {CMD_SENSITIVITY_SLUGGISH, "sluggish", 6},
    };
    auto home = [&] { return WindowIsAt(probe, 100, 100); };
    for (const Sensitivity &level : levels) {
        SetCursorPos(320, 240);
        RightClickCell(1, 0, 2, 2);
        WaitFor(2000, [&] { return WindowIsAt(probe, -540, 100); });
        PostCommand(level.command);
        // The new count takes effect once the cursor has been seen inside.
        Pump(400);
        bool held = HoldAt(0, 240, 1000, home);
        char name[32], expected[64];
        std::snprintf(name, sizeof name, "%s-held", level.name);
        bool wantHeld = level.ticks <= 1;
        std::snprintf(expected, sizeof expected, wantHeld ? "a switch with the cursor held still" :
                                                            "no switch with the cursor held still");
        Report(held == wantHeld, name, expected, held ? "a switch" : "no switch");
        if (held) {
            SetCursorPos(320, 240);
            RightClickCell(1, 0, 2, 2);
            WaitFor(2000, [&] { return WindowIsAt(probe, -540, 100); });
            Pump(300);
        }
        DWORD start = GetTickCount();
        bool slid = SlideAlongEdge(0, 150, 3000, home);
        DWORD took = GetTickCount() - start;
        std::snprintf(name, sizeof name, "%s-slide", level.name);
        Report(slid, name, "a switch with the cursor sliding along the edge",
               slid ? "a switch after %lu ms" : "no switch in %lu ms", took);
    }
    SetCursorPos(320, 240);
    CloseProgram(5000);
}

// Wrapping on, the outer edge leads round to the far side; off, it leads
// nowhere, while the inner edge still switches.
static void CheckEdgeWrapping() {
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    PostCommand(CMD_SENSITIVITY_SPEEDY);
    SetCursorPos(320, 240);
    Pump(400);
    auto right = [&] { return WindowIsAt(probe, -540, 100); };
    auto home = [&] { return WindowIsAt(probe, 100, 100); };
    bool wrapped = SlideAlongEdge(0, 150, 2000, right);
    Report(wrapped, "wrap-left", "the left edge of (0,0) leads to (1,0)", "window at (%ld, %ld)", WindowAt(probe).x,
           WindowAt(probe).y);
    SetCursorPos(320, 240);
    RightClickCell(0, 0, 2, 2);
    WaitFor(2000, home);
    PostCommand(CMD_WRAPPING);
    Pump(400);
    bool moved = SlideAlongEdge(0, 150, 1200, [&] { return !home(); });
    Report(!moved, "no-wrap-left", "no switch at the left edge of (0,0)", "window at (%ld, %ld)", WindowAt(probe).x,
           WindowAt(probe).y);
    SetCursorPos(320, 240);
    Pump(300);
    bool inner = SlideAlongEdge(GetSystemMetrics(SM_CXSCREEN) - 1, 150, 2000, right);
    Report(inner, "no-wrap-right", "the right edge of (0,0) still leads to (1,0)", "window at (%ld, %ld)",
           WindowAt(probe).x, WindowAt(probe).y);
    SetCursorPos(320, 240);
    Pump(300);
    moved = SlideAlongEdge(GetSystemMetrics(SM_CXSCREEN) - 1, 150, 1200, [&] { return !right(); });
    Report(!moved, "no-wrap-right-outer", "no switch at the right edge of (1,0)", "window at (%ld, %ld)",
           WindowAt(probe).x, WindowAt(probe).y);
    SetCursorPos(320, 240);
    CloseProgram(5000);
}

// --- Dragging a maximized window's box -----------------------------------------

static POINT CellCentre(int column, int row) {
    RECT client = {};
    GetClientRect(PagerWindow(), &client);
    return POINT{(2 * column + 1) * client.right / 4, (2 * row + 1) * client.bottom / 4};
}

static void DragInPager(POINT from, POINT to) {
    HWND pager = PagerWindow();
    PostMessageA(pager, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
    PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    PostMessageA(pager, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

// A maximized window's box dropped over another cell moves the window by
// whole screens; dropped in its own cell, it stays.
static void CheckMaximizedDrag() {
    ResetSettings();
    HWND window = StageWindow("Maximized probe", 100, 100, 200, 150, true);
    MaximizeStaged(window);
    if (!StartProgram() || !PagerWindow()) return;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    POINT start = WindowAt(window);
    DragInPager(CellCentre(0, 0), CellCentre(1, 1));
    ExpectWindowAt("to-1-1", window, start.x + sw, start.y + sh, 2000);
    Pump(300);
    POINT inside = CellCentre(1, 1);
    DragInPager(inside, POINT{inside.x + 3, inside.y + 2});
    Pump(600);
    ExpectWindowAt("same-cell", window, start.x + sw, start.y + sh, 100);
    DragInPager(CellCentre(1, 1), CellCentre(1, 0));
    ExpectWindowAt("to-1-0", window, start.x + sw, start.y, 2000);
    Report(IsMaximizedWindow(window), "still-maximized", "the window still maximized",
           IsMaximizedWindow(window) ? "maximized" : "not maximized");
    CloseProgram(5000);
}

// --- A pager move by a double click --------------------------------------------

// A double click starts a pager move that the cursor leaving the pager does
// not end; the release ends it, and the timer runs again afterwards.
static void CheckPagerDoubleClickMove() {
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    HWND pager = PagerWindow();
    RECT before = WindowRectOf(pager);
    POINT at = CellCentre(1, 1);
    // Far from the pager: a move begun by a single press would end at the
    // next tick.
    SetCursorPos(100, 400);
    Pump(200);
    PostMessageA(pager, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    Pump(700);
    PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x - 100, at.y + 60));
    WaitFor(2000, [&] { return WindowRectOf(pager).left != before.left; });
    RECT moved = WindowRectOf(pager);
    char expected[64];
    std::snprintf(expected, sizeof expected, "top-left (%ld, %ld)", before.left - 100, before.top + 60);
    Report(moved.left == before.left - 100 && moved.top == before.top + 60, "moved", expected, "(%ld, %ld)",
           moved.left, moved.top);
    PostMessageA(pager, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    PostMessageA(pager, WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 50, at.y + 20));
    Pump(500);
    RECT after = WindowRectOf(pager);
    Report(after.left == moved.left && after.top == moved.top, "released", "the pager stays after the release",
           "(%ld, %ld)", after.left, after.top);
    // The timer runs again: the edge switches.
    bool switched = SlideAlongEdge(GetSystemMetrics(SM_CXSCREEN) - 1, 150, 2000, [&] { return WindowIsAt(probe, -540, 100); });
    Report(switched, "ticking", "the right edge switches after the release", "window at (%ld, %ld)", WindowAt(probe).x,
           WindowAt(probe).y);
    SetCursorPos(320, 240);
    CloseProgram(5000);
}

// --- A screen saver ---------------------------------------------------------------

// While a shown window titled "Screen Saver" exists, neither a new foreground
// window nor the edge switches; once it is gone, both do. The title is
// noticed by the next periodic scan, within 500 ms.
static void CheckScreenSaverPause() {
    ResetSettings();
    HWND distant = StageWindow("Far window", 800, 150, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    RegisterStageClass();
    HWND saver = CreateWindowExA(0, STAGE_CLASS, "Screen Saver", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ShowWindow(saver, SW_SHOWNOACTIVATE);
    Pump(800);
    bool moved = SlideAlongEdge(0, 150, 1200, [&] { return !WindowIsAt(probe, 100, 100); });
    Report(!moved, "edge-paused", "no switch at the edge", "window at (%ld, %ld)", WindowAt(probe).x,
           WindowAt(probe).y);
    SetCursorPos(320, 240);
    SetWindowPos(distant, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    moved = WaitFor(1200, [&] { return !WindowIsAt(distant, 800, 150); });
    Report(GetForegroundWindow() == distant && !moved, "follow-paused", "the far window foreground and not followed",
           "%s, window at (%ld, %ld)", GetForegroundWindow() == distant ? "foreground" : "not foreground", WindowAt(distant).x,
           WindowAt(distant).y);
    DestroyWindow(saver);
    ExpectWindowAt("follow-resumed", distant, 160, 150, 2000);
    bool back = SlideAlongEdge(0, 150, 2000, [&] { return WindowIsAt(probe, 100, 100); });
    Report(back, "edge-resumed", "the left edge of (1,0) leads back to (0,0)", "window at (%ld, %ld)",
           WindowAt(probe).x, WindowAt(probe).y);
    SetCursorPos(320, 240);
    CloseProgram(5000);
}

// --- A window outside the whole area ---------------------------------------------

// A window moved far outside the virtual area comes back onto the screen
// after about a second.
static void CheckOffAreaRescue() {
    ResetSettings();
    HWND probe = StageWindow("Stray window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int x = 3000, y = 100;
    SetWindowPos(probe, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    DWORD start = GetTickCount();
    int ex = (x + 2 * sw) % sw, ey = (y + 2 * sh) % sh;
    bool back = WaitFor(6000, [&] { return WindowIsAt(probe, ex, ey); });
    DWORD took = GetTickCount() - start;
    char expected[64];
    std::snprintf(expected, sizeof expected, "window at (%d, %d)", ex, ey);
    POINT p = WindowAt(probe);
    Report(back, "place", expected, "(%ld, %ld)", p.x, p.y);
    Report(back && took >= 900 && took <= 3000, "delay", "back after 900 to 3000 ms",
           back ? "after %lu ms" : "not back after %lu ms", took);
    CloseProgram(5000);
}

// --- Settings across a restart -------------------------------------------------------

// Settings changed by commands are saved at Quit and in force after the next
// start.
static void CheckSettingsRestart() {
    if (!StartWithLargePager()) return;
    static const int commands[] = {CMD_GRIDLINE_SOLID, CMD_MOTION_SWITCHING, CMD_SENSITIVITY_FAST,
                                   CMD_SWITCH_TO_ACTIVE};
    for (int id : commands) PostCommand(id);
    Pump(300);
    PostCommand(CMD_QUIT);
    bool ended = ProgramEnded(5000);
    Report(ended, "quit", "the program ended by Quit", ended ? "ended" : "still running");
    if (!ended) return;
    KillProgram();
    struct Expect {
        const char *name;
        DWORD value;
    };
    static const Expect saved[] = {{"AQLineType", 0}, {"AQSOn", 0}, {"AQSSensitivity", 1}, {"SwitchToActive", 0}};
    for (const Expect &e : saved) {
        DWORD value = 99, type = 0;
        bool ok = ReadDword(e.name, &value, &type);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%s = %lu saved", e.name, e.value);
        Report(ok && value == e.value, e.name, expected, ok ? "%lu" : "missing", value);
    }
    HWND distant = StageWindow("Far window", 800, 150, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    ExpectOutline("restart", LineStyles[0]);
    bool moved = SlideAlongEdge(0, 150, 1200, [&] { return !WindowIsAt(probe, 100, 100); });
    Report(!moved, "motion-off", "no switch at the edge", "window at (%ld, %ld)", WindowAt(probe).x, WindowAt(probe).y);
    SetCursorPos(320, 240);
    SetWindowPos(distant, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    moved = WaitFor(1200, [&] { return !WindowIsAt(distant, 800, 150); });
    Report(!moved, "follow-off", "a new foreground window not followed", "window at (%ld, %ld)", WindowAt(distant).x,
           WindowAt(distant).y);
    CloseProgram(5000);
}

// --- A cancelled end of the session --------------------------------------------------

// Sends WM_QUERYENDSESSION, then WM_ENDSESSION with FALSE: another program
// cancelled the end of the session.
static void QueryAndCancelSession(const char *name) {
    DWORD_PTR answer = 0;
    LRESULT sent = SendMessageTimeoutA(MainWindow(), WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &answer);
    Report(sent && answer != 0, name, "TRUE: the session may end", sent ? "%lu" : "no answer", (unsigned long)answer);
    SendMessageTimeoutA(MainWindow(), WM_ENDSESSION, FALSE, 0, SMTO_NORMAL, 5000, &answer);
}

// The pager shown, its active cell and background painted with the
// configured colours (drawing objects made again).
static void ExpectPagerBack(const char *name) {
    bool shown = WaitFor(3000, [] { HWND p = PagerWindow(); return p && IsWindowVisible(p); });
    char what[64];
    std::snprintf(what, sizeof what, "%s-pager", name);
    Report(shown, what, "the pager shown again", shown ? "shown" : "none");
    if (!shown) return;
    RECT c = PagerClientOnScreen();
    int x0 = c.left + (c.right - c.left) / 4, y0 = c.top + (c.bottom - c.top) / 4;
    int x1 = c.left + 3 * (c.right - c.left) / 4, y1 = c.top + 3 * (c.bottom - c.top) / 4;
    const DWORD active = Rgb(192, 192, 192), background = Rgb(115, 215, 245);
    Shot shot;
    WaitFor(3000, [&] {
        shot = CaptureScreen();
        return shot.At(x0, y0) == active && shot.At(x1, y1) == background;
    });
    std::snprintf(what, sizeof what, "%s-active-cell", name);
    ExpectPixel(what, shot, x0, y0, active);
    std::snprintf(what, sizeof what, "%s-background", name);
    ExpectPixel(what, shot, x1, y1, background);
}

// The end of the session asked for and cancelled: the manager runs again in
// quadrant (0,0), where the windows were gathered, a switch works and Quit
// gathers. Turned off before, it stays off until Turn On.
static void CheckSessionCancelled() {
    ResetSettings();
    HWND right = StageWindow("Right quadrant", 700, 100, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    IconPicture cell00 = LoadProgramIcon(GridIconId(2, 2, 0, 0)), off = LoadProgramIcon(IDI_TURNED_OFF);
    RightClickCell(1, 1, 2, 2);
    ExpectWindowAt("switched", probe, -540, -380, 2000);

    QueryAndCancelSession("may-end");
    ExpectWindowAt("gathered", probe, 100, 100, 3000);
    ExpectWindowAt("gathered-right", right, 60, 100, 3000);
    ExpectPagerBack("on");
    POINT at = {-1, -1};
    WaitFor(2000, [&] { return (at = FindInTaskbar(cell00)).x >= 0; });
    Report(at.x >= 0, "tray-0-0", "picture 28 in the taskbar", at.x >= 0 ? "at (%ld, %ld)" : "not found", at.x, at.y);
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("switch", probe, -540, 100, 2000);

    // Turned off, then the session asked for and cancelled: still off.
    PostCommand(CMD_TURN_ON_OFF);
    ExpectWindowAt("off-gathered", probe, 100, 100, 3000);
    QueryAndCancelSession("off-may-end");
    Pump(1000);
    HWND pager = PagerWindow();
    Report(!pager || !IsWindowVisible(pager), "off-no-pager", "no pager shown", pager ? "a visible pager" : "none");
    WaitFor(2000, [&] { return (at = FindInTaskbar(off)).x >= 0; });
    Report(at.x >= 0, "off-icon", "picture 301 in the taskbar", at.x >= 0 ? "at (%ld, %ld)" : "not found", at.x, at.y);
    PostCommand(CMD_TURN_ON_OFF);
    ExpectPagerBack("turned-on");
    RightClickCell(1, 1, 2, 2);
    ExpectWindowAt("turned-on-switch", probe, -540, -380, 2000);

    long code = CloseProgram(5000);
    Report(code == 0, "quit", "exit code 0", "%ld", code);
    ExpectWindowAt("quit-probe", probe, 100, 100, 3000);
    ExpectWindowAt("quit-right", right, 60, 100, 3000);
}

// --- One dialog of each kind ---------------------------------------------------------

struct CaptionCount {
    const char *caption;
    DWORD pid;
    int count;
};

static BOOL CALLBACK CountCaptioned(HWND window, LPARAM param) {
    CaptionCount *c = (CaptionCount *)param;
    char text[128] = "";
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    GetWindowTextA(window, text, sizeof text);
    if (pid == c->pid && IsWindowVisible(window) && std::strcmp(text, c->caption) == 0) ++c->count;
    return TRUE;
}

static int ProgramWindowsCaptioned(const char *caption) {
    CaptionCount c = {caption, ProgramPid(), 0};
    EnumWindows(CountCaptioned, (LPARAM)&c);
    return c.count;
}

// About asked for again while open: still one About. Quick Help may join it,
// one of each.
static void CheckDialogOnce() {
    static const char helpCaption[] = "The Ostrel Virtual Window Manager's Quick Help...";
    ResetSettings();
    if (!StartProgram()) return;
    PostCommand(CMD_ABOUT);
    HWND about = nullptr;
    WaitFor(3000, [&] { return (about = FindProgramWindowByTitle("About...")) != nullptr; });
    Report(about != nullptr, "opens", "a visible window \"About...\"", about ? "one" : "none");
    if (!about) return;
    PostCommand(CMD_ABOUT);
    PostCommand(CMD_ABOUT);
    Pump(1000);
    int abouts = ProgramWindowsCaptioned("About...");
    Report(abouts == 1, "one-about", "one About dialog after asking twice more", "%d", abouts);
    Report(GetForegroundWindow() == about, "front", "the About dialog in the foreground",
           GetForegroundWindow() == about ? "it" : "another window");

    PostCommand(CMD_HELP);
    HWND help = nullptr;
    WaitFor(3000, [&] { return (help = FindProgramWindowByTitle(helpCaption)) != nullptr; });
    PostCommand(CMD_HELP);
    PostCommand(CMD_ABOUT);
    Pump(1000);
    abouts = ProgramWindowsCaptioned("About...");
    int helps = ProgramWindowsCaptioned(helpCaption);
    Report(abouts == 1 && helps == 1, "one-of-each", "one About and one Quick Help", "%d About, %d Quick Help", abouts,
           helps);
    // The Quick Help runs inside the About's modal loop: it closes first.
    if (help) PostMessageA(help, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(help, IDOK));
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
static bool TrayHoldsIcon() {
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
static void SimulateTaskbarRestart(const char *name) {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = MainWindow();
    data.uID = TrayId;
    bool deleted = Shell_NotifyIconA(NIM_DELETE, &data) != 0;
    bool gone = WaitFor(1000, [] { return !TrayHoldsIcon(); });
    char what[64];
    std::snprintf(what, sizeof what, "%s-dropped", name);
    Report(deleted && gone, what, "the icon dropped from the tray", "delete %s, icon %s", deleted ? "done" : "failed",
           gone ? "gone" : "still there");
    PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
}

static void ExpectTrayPicture(const char *name, int id) {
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
static void CheckTaskbarRestart() {
    ResetSettings();
    if (!StartProgram() || !PagerWindow()) return;
    ExpectTrayPicture("start", GridIconId(2, 2, 0, 0));
    RightClickCell(1, 1, 2, 2);
    ExpectTrayPicture("switched", GridIconId(2, 2, 1, 1));
    SimulateTaskbarRestart("on");
    ExpectTrayPicture("on-back", GridIconId(2, 2, 1, 1));
    // It answers clicks again.
    PostTray(WM_LBUTTONDOWN);
    bool hidden = WaitFor(3000, [] { HWND p = PagerWindow(); return p && !IsWindowVisible(p); });
    Report(hidden, "on-click", "a left click hides the pager", hidden ? "hidden" : "still shown");
    PostCommand(CMD_TURN_ON_OFF);
    ExpectTrayPicture("off", IDI_TURNED_OFF);
    SimulateTaskbarRestart("off");
    ExpectTrayPicture("off-back", IDI_TURNED_OFF);
    long code = CloseProgram(5000);
    Report(code == 0, "quit", "exit code 0", "%ld", code);
}

// --- The pager's place across restarts ---------------------------------------------

// Moves and resizes the pager from outside (a size change, so that the
// program hears of it) and waits until it is there.
static bool PlacePager(HWND pager, RECT at) {
    MoveWindow(pager, at.left, at.top, at.right - at.left, at.bottom - at.top, TRUE);
    return WaitFor(2000, [&] {
        RECT r = WindowRectOf(pager);
        return EqualRect(&r, &at) != 0;
    });
}

// Quits and starts again `times` times; the pager must come back at `at`
// every time.
static void ExpectPagerKept(const char *name, RECT at, int times) {
    for (int i = 0; i < times; i++) {
        CloseProgram(5000);
        if (!StartProgram() || !PagerWindow()) return;
        RECT r = WindowRectOf(PagerWindow());
        char what[32], expected[64];
        std::snprintf(what, sizeof what, "%s-%d", name, i + 1);
        std::snprintf(expected, sizeof expected, "(%ld, %ld)-(%ld, %ld)", at.left, at.top, at.right, at.bottom);
        Report(EqualRect(&r, &at) != 0, what, expected, "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    }
}

// A pager flush against the bottom-right corner, and one at odd pixels, come
// back exactly there at every restart.
static void CheckPagerRestart() {
    ResetSettings();
    if (!StartProgram() || !PagerWindow()) return;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    RECT corner = {sw - 90, sh - 70, sw, sh};
    bool placed = PlacePager(PagerWindow(), corner);
    Report(placed, "placed", "the pager moved to the bottom-right corner", placed ? "moved" : "not moved");
    if (!placed) return;
    CloseProgram(5000);
    DWORD right = 0, bottom = 0, type = 0;
    ReadDword("xRightRelativePosition", &right, &type);
    ReadDword("yBottomRelativePosition", &bottom, &type);
    Report(right == 2048 && bottom == 2048, "edges-stored", "right and bottom stored as 2048", "%lu, %lu", right,
           bottom);
    if (!StartProgram() || !PagerWindow()) return;
    ExpectPagerKept("corner", corner, 3);
    RECT odd = {101, 51, 304, 148};
    if (!PagerWindow() || !PlacePager(PagerWindow(), odd)) {
        Report(false, "placed-odd", "the pager moved to (101, 51)", "not moved");
        return;
    }
    ExpectPagerKept("odd", odd, 3);
    CloseProgram(5000);
}

// --- One bad stored value -------------------------------------------------------

static void WriteText(const char *name, const char *text) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *)text, (DWORD)std::strlen(text) + 1);
        RegCloseKey(key);
    }
}

static void ExpectSaved(const char *name, DWORD value) {
    DWORD stored = 99, type = 0;
    bool ok = ReadDword(name, &stored, &type) && type == REG_DWORD;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%s = %lu, a REG_DWORD", name, value);
    Report(ok && stored == value, name, expected, ok ? "%lu" : "not a 4-byte REG_DWORD", stored);
}

// Text where the sensitivity was: the other values still load (the pager
// shown, a solid outline as stored) and Quit saves the sensitivity's default.
// A pen style that is none of the three gives the dotted default outline.
static void CheckBadValue() {
    if (!StartWithLargePager()) return;
    CloseProgram(5000);
    WriteText("AQSSensitivity", "Slow");
    WriteDword("AQLineType", 0);
    WriteDword("Wrapping", 0);
    if (!StartProgram()) return;
    HWND pager = PagerWindow();
    Report(pager && IsWindowVisible(pager), "shown", "the pager shown",
           !pager ? "no pager" : IsWindowVisible(pager) ? "shown" : "hidden");
    if (!pager) return;
    ExpectOutline("stored", LineStyles[0]);
    CloseProgram(5000);
    ExpectSaved("AQSSensitivity", 2);
    ExpectSaved("AQLineType", 0);
    ExpectSaved("Wrapping", 0);
    ExpectSaved("StartSeen", 1);
    ExpectSaved("Version", 250);

    WriteDword("AQLineType", 5);
    if (!StartProgram() || !PagerWindow()) return;
    ExpectOutline("default", LineStyles[2]);
    CloseProgram(5000);
    ExpectSaved("AQLineType", 2);
    ExpectSaved("Wrapping", 0);
}

// --- App bars and windows that stay outside ---------------------------------------

// The longest the program took to answer a message, asked again and again
// for ms; and how many answers took 900 ms or more (a rescue's wait).
static DWORD LongestStall(DWORD ms, int *stalls) {
    DWORD start = GetTickCount(), longest = 0;
    *stalls = 0;
    while (GetTickCount() - start < ms) {
        DWORD asked = GetTickCount();
        DWORD_PTR result = 0;
        SendMessageTimeoutA(MainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
        DWORD took = GetTickCount() - asked;
        if (took > longest) longest = took;
        if (took >= 900) ++*stalls;
        Pump(20);
    }
    return longest;
}

// Wine maximizes into the monitor's work area whatever SPI_SETWORKAREA or an
// app bar says, so a window maximized beside a 150-pixel app bar on the left
// is made by moving a maximized window to (146, -4); it stays maximized.
// Turn Off gathers it there, Turn On finds nothing to rescue, Quit leaves it.
static void CheckAppBarMaximized() {
    ResetSettings();
    HWND home = StageWindow("Maximized beside the bar", 100, 100, 200, 150, false);
    HWND right = StageWindow("Maximized beside the bar in (1,0)", 100, 100, 200, 150, false);
    MaximizeStaged(home);
    MaximizeStaged(right);
    SetWindowPos(home, nullptr, 146, -4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(right, nullptr, 146 + 640, -4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    PostCommand(CMD_TURN_ON_OFF);
    WaitFor(2000, [] { HWND p = PagerWindow(); return !p || !IsWindowVisible(p); });
    Pump(300);
    ExpectWindowAt("off-home", home, 146, -4, 3000);
    ExpectWindowAt("off-right", right, 146, -4, 3000);
    PostCommand(CMD_TURN_ON_OFF);
    WaitFor(2000, [] { HWND p = PagerWindow(); return p && IsWindowVisible(p); });
    int stalls = 0;
    DWORD longest = LongestStall(3000, &stalls);
    Report(stalls == 0, "no-rescue", "no wait of a second after Turn On", "longest answer %lu ms, %d of 900 ms or more",
           longest, stalls);
    Report(IsMaximizedWindow(home) && IsMaximizedWindow(right), "maximized", "both still maximized", "%d %d",
           IsMaximizedWindow(home), IsMaximizedWindow(right));
    CloseProgram(5000);
    ExpectWindowAt("quit-home", home, 146, -4, 1000);
    ExpectWindowAt("quit-right", right, 146, -4, 1000);
}

// A window far to the left comes back in one rescue, straight onto the screen.
static void CheckOffAreaFarLeft() {
    ResetSettings();
    HWND probe = StageWindow("Stray far left", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    int sw = GetSystemMetrics(SM_CXSCREEN);
    int x = -1500, ex = Mod(x, sw);
    SetWindowPos(probe, nullptr, x, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    POINT between = {x, 100};
    bool back = WaitFor(6000, [&] {
        POINT p = WindowAt(probe);
        if (!(p.x == x && p.y == 100) && !(p.x == ex && p.y == 100)) between = p;
        return p.x == ex && p.y == 100;
    });
    char expected[64];
    std::snprintf(expected, sizeof expected, "window at (%d, 100)", ex);
    POINT p = WindowAt(probe);
    Report(back, "place", expected, "(%ld, %ld)", p.x, p.y);
    bool direct = between.x == x && between.y == 100;
    Report(direct, "one-rescue", "no stop on the way", direct ? "none" : "also at (%ld, %ld)", between.x, between.y);
    int stalls = 0;
    LongestStall(1500, &stalls);
    Report(stalls == 0, "settled", "no further wait", "%d waits", stalls);
    CloseProgram(5000);
}

// A window that takes no moves, left far outside: one wait of a second for
// it, then none, while it stays where it is.
static bool StubbornRefuses = false;

static LRESULT CALLBACK StubbornProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGING && StubbornRefuses) ((WINDOWPOS *)lParam)->flags |= SWP_NOMOVE;
    return DefWindowProcA(window, message, wParam, lParam);
}

static void CheckOffAreaRefusing() {
    ResetSettings();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = StubbornProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "OvDriverStubborn";
    RegisterClassA(&wc);
    HWND stubborn = CreateWindowExA(0, "OvDriverStubborn", "Stubborn window", WS_OVERLAPPEDWINDOW, 100, 100, 200,
                                    150, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(stubborn, SW_SHOWNOACTIVATE);
    Staged.push_back(stubborn);
    StubbornRefuses = false;
    StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    SetWindowPos(stubborn, nullptr, -1500, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    StubbornRefuses = true;
    int stalls = 0;
    DWORD longest = LongestStall(5000, &stalls);
    Report(stalls == 1, "one-wait", "one wait of a second in 5 s", "%d, longest answer %lu ms", stalls, longest);
    POINT p = WindowAt(stubborn);
    Report(p.x == -1500 && p.y == 100, "stayed", "the window still at (-1500, 100)", "(%ld, %ld)", p.x, p.y);
    CloseProgram(5000);
    StubbornRefuses = false;
}

// --- Following the active window, with real input -----------------------------

// Real mouse input at (x, y) in screen pixels, as the user would make it:
// the position goes with each event, since Wine may not yet know of the
// latest SetCursorPos when a button event without one comes.
static void MouseInput(int x, int y, DWORD buttonFlags) {
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttonFlags;
    input.mi.dx = (LONG)(((long long)x * 65535 + (sw - 1) / 2) / (sw - 1));
    input.mi.dy = (LONG)(((long long)y * 65535 + (sh - 1) / 2) / (sh - 1));
    SendInput(1, &input, sizeof input);
    Pump(80);
}

static void MouseTo(int x, int y) { MouseInput(x, y, 0); }

static void ClickAt(int x, int y) {
    PutCursor(x, y);
    MouseInput(x, y, MOUSEEVENTF_LEFTDOWN);
    MouseInput(x, y, MOUSEEVENTF_LEFTUP);
}

// Wine's taskbar makes one button, a child of "Shell_TrayWnd", per window it
// lists; the button's control id is that window's handle.
static bool TaskbarButtonOf(HWND window, RECT *rect) {
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (!taskbar) return false;
    for (HWND b = FindWindowExA(taskbar, nullptr, "Button", nullptr); b;
         b = FindWindowExA(taskbar, b, "Button", nullptr)) {
        if (IsWindowVisible(b) && (DWORD)GetWindowLongA(b, GWL_ID) == (DWORD)(DWORD_PTR)window) {
            GetWindowRect(b, rect);
            return true;
        }
    }
    return false;
}

static const char *WhichWindow(HWND window, HWND a, const char *aName, HWND b, const char *bName) {
    return window == a ? aName : window == b ? bName : window ? "another" : "none";
}

// A click on the taskbar button of a window in (1,0) activates it without
// raising it; the program follows it there.
static void CheckFollowTaskbarClick() {
    ResetSettings();
    HWND distant = StageWindow("Far window", 800, 100, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    RECT button = {};
    bool found = WaitFor(3000, [&] { return TaskbarButtonOf(distant, &button); });
    Report(found, "button", "the distant window's taskbar button", found ? "(%ld, %ld)-(%ld, %ld)" : "none",
           button.left, button.top, button.right, button.bottom);
    if (!found) return;
    ClickAt((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    ExpectWindowAt("distant", distant, 160, 100, 3000);
    ExpectWindowAt("probe", probe, -540, 100, 1000);
    HWND fg = GetForegroundWindow();
    Report(fg == distant, "foreground", "the distant window in the foreground", "%s",
           WhichWindow(fg, distant, "it", probe, "the probe"));
    PutCursor(320, 240);
    CloseProgram(5000);
}

// SetForegroundWindow alone, with no raise: followed.
static void CheckFollowUnraised() {
    ResetSettings();
    HWND distant = StageWindow("Far window", 800, 100, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    SetForegroundWindow(distant);
    ExpectWindowAt("distant", distant, 160, 100, 3000);
    ExpectWindowAt("probe", probe, -540, 100, 1000);
    Report(GetForegroundWindow() == distant, "foreground", "the distant window in the foreground", "%s",
           WhichWindow(GetForegroundWindow(), distant, "it", probe, "the probe"));
    CloseProgram(5000);
}

// An always-on-top window in (1,0) while a window of (0,0) is activated by a
// click: nothing moves. Activated itself, it is followed.
static void CheckFollowAlwaysOnTop() {
    ResetSettings();
    HWND topmost = StageWindow("Always on top", 800, 100, 200, 150, false);
    SetWindowPos(topmost, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND other = StageWindow("Other window", 300, 250, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 150, 100, true);
    if (!StartProgram() || !PagerWindow()) return;
    ClickAt(400, 300);   // inside the other window, outside the probe
    bool moved = WaitFor(1500, [&] { return !WindowIsAt(probe, 100, 100) || !WindowIsAt(topmost, 800, 100); });
    HWND fg = GetForegroundWindow();
    Report(fg == other, "clicked", "the other window in the foreground", "%s",
           WhichWindow(fg, other, "it", probe, "the probe"));
    Report(!moved, "stays", "no switch: the probe at (100, 100), the always-on-top window at (800, 100)",
           "(%ld, %ld) and (%ld, %ld)", WindowAt(probe).x, WindowAt(probe).y, WindowAt(topmost).x,
           WindowAt(topmost).y);
    SetForegroundWindow(topmost);
    ExpectWindowAt("followed", topmost, 160, 100, 3000);
    PutCursor(320, 240);
    CloseProgram(5000);
}

// The foreground window closes and the next one, which lives in (1,1),
// becomes the foreground window: no switch. Chosen later, it is followed.
static void CheckFollowClose() {
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    HWND next = StageWindow("Next window", 800, 580, 200, 150, false);
    HWND closing = StageWindow("Closing window", 150, 150, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    SetForegroundWindow(closing);
    Pump(400);
    DestroyWindow(closing);
    for (size_t i = 0; i < Staged.size(); ++i)
        if (Staged[i] == closing) Staged.erase(Staged.begin() + (long)i);
    Pump(50);
    if (GetForegroundWindow() != next) {
        // The system chose another window: the same comes of activating the
        // next one at once.
        std::printf("  note: after the close the foreground was %s; activating the next window\n",
                    WhichWindow(GetForegroundWindow(), probe, "the probe", nullptr, ""));
        SetForegroundWindow(next);
    }
    bool moved = WaitFor(1500, [&] { return !WindowIsAt(probe, 100, 100) || !WindowIsAt(next, 800, 580); });
    Report(GetForegroundWindow() == next, "foreground", "the next window in the foreground", "%s",
           WhichWindow(GetForegroundWindow(), next, "it", probe, "the probe"));
    Report(!moved, "stays", "no switch: the probe at (100, 100), the next window at (800, 580)",
           "(%ld, %ld) and (%ld, %ld)", WindowAt(probe).x, WindowAt(probe).y, WindowAt(next).x, WindowAt(next).y);
    SetForegroundWindow(probe);
    Pump(400);
    SetForegroundWindow(next);
    ExpectWindowAt("followed", next, 160, 100, 3000);
    CloseProgram(5000);
}

// --- A box drag released outside the pager ------------------------------------

// A real drag of a box released beside the pager: the window moves by the
// travel to the pager's edge, the timer runs afterwards (a new foreground
// window is followed).
static void CheckDragReleasedOutside() {
    ResetSettings();
    if (!StartProgram()) return;
    CloseProgram(5000);
    StoreLargePager();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    HWND distant = StageWindow("Far window", 800, 100, 200, 150, false);
    SetForegroundWindow(probe);
    if (!StartProgram() || !PagerWindow()) return;
    RECT client = PagerClientOnScreen();
    int cw = client.right - client.left, ch = client.bottom - client.top;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    float scaleX = (float)cw / (float)(2 * sw), scaleY = (float)ch / (float)(2 * sh);
    POINT press = {(int)(150 * scaleX), (int)(150 * scaleY)};   // inside the probe's box
    POINT release = {client.right + 40, client.top + press.y + 10};
    PutCursor(client.left + press.x, client.top + press.y);
    MouseInput(client.left + press.x, client.top + press.y, MOUSEEVENTF_LEFTDOWN);
    MouseTo(client.left + press.x + 20, client.top + press.y + 5);
    MouseTo(release.x - 20, release.y);
    MouseTo(release.x, release.y);
    MouseInput(release.x, release.y, MOUSEEVENTF_LEFTUP);
    // Clamped to the last column of the client area; the row as released.
    int travelX = (cw - 1) - press.x, travelY = 10;
    int ex = 100 + (int)((double)travelX / (double)scaleX), ey = 100 + (int)((double)travelY / (double)scaleY);
    WaitFor(2000, [&] { return !WindowIsAt(probe, 100, 100); });
    POINT p = WindowAt(probe);
    char expected[80];
    std::snprintf(expected, sizeof expected, "window at (%d, %d), give or take a pixel", ex, ey);
    Report(std::abs(p.x - ex) <= 1 && std::abs(p.y - ey) <= 1, "moved", expected, "(%ld, %ld)", p.x, p.y);
    // Activated by the release, it is not followed to where it was dropped.
    WaitFor(1000, [&] { return GetForegroundWindow() == probe; });
    Report(GetForegroundWindow() == probe, "activated", "the dropped window in the foreground", "%s",
           WhichWindow(GetForegroundWindow(), probe, "it", distant, "the distant window"));
    PutCursor(320, 240);
    Pump(800);
    POINT still = WindowAt(probe);
    Report(still.x == p.x && still.y == p.y, "not-followed", "the dropped window stays where it landed",
           "(%ld, %ld)", still.x, still.y);
    SetForegroundWindow(distant);
    ExpectWindowAt("ticking", distant, 160, 100, 3000);
    CloseProgram(5000);
}

// --- Windows whose thread sleeps ---------------------------------------------

// Windows of a second thread of the driver, which stops pumping on request:
// to the program they are another process's windows that do not answer.
#define HUNG_CLASS "OvDriverHung"

static const UINT SleepMessage = WM_APP + 40;

struct SleeperWindowSpec {
    const char *caption;
    int x, y;
};

struct SleeperRecord {
    HANDLE thread = nullptr;
    DWORD threadId = 0;
    HANDLE ready = nullptr, asleep = nullptr;
    std::vector<SleeperWindowSpec> specs;
    std::vector<HWND> windows;
};
static SleeperRecord Sleeper;

static LRESULT CALLBACK SleeperProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == SleepMessage) {
        SetEvent(Sleeper.asleep);
        Sleep((DWORD)wp);
        return 0;
    }
    return DefWindowProcA(window, message, wp, lp);
}

static DWORD WINAPI SleeperMain(LPVOID) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SleeperProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = HUNG_CLASS;
    RegisterClassA(&wc);
    for (const SleeperWindowSpec &s : Sleeper.specs) {
        HWND w = CreateWindowExA(0, HUNG_CLASS, s.caption, WS_OVERLAPPEDWINDOW, s.x, s.y, 200, 150, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        ShowWindow(w, SW_SHOWNOACTIVATE);
        SetWindowPos(w, nullptr, s.x, s.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateWindow(w);
        Sleeper.windows.push_back(w);
    }
    SetEvent(Sleeper.ready);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    for (HWND w : Sleeper.windows) DestroyWindow(w);
    return 0;
}

// Ends the thread (once it wakes) and its windows, whatever the check did.
struct SleeperGuard {
    ~SleeperGuard() {
        if (!Sleeper.thread) return;
        PostThreadMessageA(Sleeper.threadId, WM_QUIT, 0, 0);
        WaitFor(15000, [] { return WaitForSingleObject(Sleeper.thread, 0) == WAIT_OBJECT_0; });
        CloseHandle(Sleeper.thread);
        CloseHandle(Sleeper.ready);
        CloseHandle(Sleeper.asleep);
        Sleeper = SleeperRecord{};
        Pump(50);
    }
};

static bool StartSleeper(const std::vector<SleeperWindowSpec> &specs) {
    Sleeper.specs = specs;
    Sleeper.ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    Sleeper.asleep = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    Sleeper.thread = CreateThread(nullptr, 0, SleeperMain, nullptr, 0, &Sleeper.threadId);
    bool ok = Sleeper.thread && WaitForSingleObject(Sleeper.ready, 5000) == WAIT_OBJECT_0 &&
              Sleeper.windows.size() == specs.size();
    Report(ok, "sleeper", "the sleeping thread's windows are up", "%d of %d", (int)Sleeper.windows.size(),
           (int)specs.size());
    Pump(100);
    return ok;
}

// The thread stops pumping for ms from now; returns when it has.
static DWORD FallAsleep(DWORD ms) {
    PostMessageA(Sleeper.windows[0], SleepMessage, ms, 0);
    WaitForSingleObject(Sleeper.asleep, 5000);
    return GetTickCount() + ms;
}

static void WaitUntil(DWORD tick) {
    LONG left = (LONG)(tick - GetTickCount());
    if (left > 0) Pump((DWORD)left);
}

// Ten answering windows of the driver's own thread in quadrant (0,0).
static std::vector<HWND> StageTen() {
    std::vector<HWND> windows;
    for (int i = 0; i < 10; i++) {
        char caption[32];
        std::snprintf(caption, sizeof caption, "Answering %d", i);
        windows.push_back(StageWindow(caption, 20 + 25 * i, 40 + 10 * i, 200, 150, i == 9));
    }
    return windows;
}

static bool AllAt(const std::vector<HWND> &windows, int dx, int dy) {
    for (int i = 0; i < (int)windows.size(); i++)
        if (!WindowIsAt(windows[i], 20 + 25 * i + dx, 40 + 10 * i + dy)) return false;
    return true;
}

// A right click on a cell is handled, and the answering windows moved, soon.
static void ExpectSwitchWithin(const char *name, const std::vector<HWND> &windows, int column, int row, DWORD ms) {
    DWORD start = GetTickCount();
    RightClickCell(column, row, 2, 2);
    int dx = -GetSystemMetrics(SM_CXSCREEN) * column, dy = -GetSystemMetrics(SM_CYSCREEN) * row;
    bool moved = WaitFor(3000, [&] { return AllAt(windows, dx, dy); }, 5);
    DWORD took = GetTickCount() - start;
    char expected[96];
    std::snprintf(expected, sizeof expected, "ten windows moved to quadrant (%d,%d) within %lu ms", column, row,
                  (unsigned long)ms);
    Report(moved && took <= ms, name, expected, moved ? "after %lu ms" : "not after %lu ms", (unsigned long)took);
}

// A switch with one window that does not answer among ten that do: the ten
// move at once, the pager and the tray icon answer during the hang, and the
// hung window lands where the switches put it when it wakes.
static void CheckHungSwitch() {
    ResetSettings();
    SleeperGuard guard;
    std::vector<HWND> ten = StageTen();
    if (!StartSleeper({{"Sleeping window", 300, 200}})) return;
    HWND hung = Sleeper.windows[0];
    if (!StartProgram() || !PagerWindow()) return;
    DWORD wakes = FallAsleep(3000);
    ExpectSwitchWithin("switch", ten, 1, 1, 300);
    ExpectSwitchWithin("pager-answers", ten, 0, 1, 300);
    POINT p = WindowAt(hung);
    Report(p.x == 300 && p.y == 200, "asleep", "the hung window still at (300, 200)", "(%ld, %ld)", p.x, p.y);
    DWORD start = GetTickCount();
    PostTray(WM_LBUTTONDOWN);
    bool hidden = WaitFor(2000, [] { return !IsWindowVisible(PagerWindow()); }, 5);
    DWORD took = GetTickCount() - start;
    Report(hidden && took <= 300, "tray-answers", "a tray click hides the pager within 300 ms",
           hidden ? "after %lu ms" : "not after %lu ms", (unsigned long)took);
    PostTray(WM_LBUTTONDOWN);
    WaitFor(2000, [] { return IsWindowVisible(PagerWindow()); });
    WaitUntil(wakes);
    ExpectWindowAt("woken", hung, 300, 200 - 480, 3000);
    ExpectSwitchWithin("back", ten, 0, 0, 300);
    ExpectWindowAt("back-hung", hung, 300, 200, 3000);
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
}

// Bursts of ten switches, by the pager and at the screen edge, with one
// window that does not answer: afterwards every window is in its place.
static void CheckHungBurst() {
    ResetSettings();
    SleeperGuard guard;
    std::vector<HWND> ten = StageTen();
    if (!StartSleeper({{"Sleeping window", 300, 200}})) return;
    HWND hung = Sleeper.windows[0];
    if (!StartProgram() || !PagerWindow()) return;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    static const int cells[10][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 0}, {1, 1}};
    DWORD wakes = FallAsleep(2500);
    DWORD start = GetTickCount();
    for (const auto &cell : cells) {
        RightClickCell(cell[0], cell[1], 2, 2);
        Pump(60);
    }
    bool moved = WaitFor(3000, [&] { return AllAt(ten, -sw, -sh); });
    DWORD took = GetTickCount() - start;
    Report(moved && took <= 1500, "pager-burst", "ten windows in quadrant (1,1)'s place within 1.5 s",
           moved ? "after %lu ms" : "not after %lu ms", (unsigned long)took);
    WaitUntil(wakes);
    ExpectWindowAt("pager-burst-hung", hung, 300 - sw, 200 - sh, 3000);

    // Ten at the edge: from (1,1) left, up, right, down and round again,
    // ending at (0,0).
    SetCursorPos(320, 240);
    PostCommand(CMD_SENSITIVITY_SPEEDY);
    Pump(300);
    wakes = FallAsleep(5000);
    struct Edge {
        int x, y;
    };
    const Edge left = {0, 240}, up = {320, 0}, right = {sw - 1, 240}, down = {320, sh - 1};
    const Edge edges[] = {left, up, right, down, left, up, right, down, left, up};
    int column = 1, row = 1, step = 0;
    for (const Edge &e : edges) {
        int wantColumn = e.x == 0 ? 0 : e.x == sw - 1 ? 1 : column;
        int wantRow = e.y == 0 ? 0 : e.y == sh - 1 ? 1 : row;
        SetCursorPos(e.x, e.y);
        bool switched = WaitFor(1500, [&] { return AllAt(ten, -sw * wantColumn, -sh * wantRow); });
        column = wantColumn;
        row = wantRow;
        char name[32];
        std::snprintf(name, sizeof name, "edge-%d-to-%d-%d", ++step, column, row);
        Report(switched, name, "a switch at the edge during the hang", switched ? "one" : "none");
        SetCursorPos(320, 240);
        Pump(150);
    }
    bool asleep = (LONG)(wakes - GetTickCount()) > 0;
    Report(asleep, "edge-during-hang", "the ten edge switches made during the hang", asleep ? "they were" : "not all");
    WaitUntil(wakes);
    ExpectWindowAt("edge-burst-hung", hung, 300, 200, 3000);
    Report(AllAt(ten, 0, 0), "edge-burst-answering", "the ten windows in place", "%s",
           AllAt(ten, 0, 0) ? "they are" : "not all");
    CloseProgram(5000);
}

// A window asleep when the program starts: the start and the first switch
// are not held up.
static void CheckHungStart() {
    ResetSettings();
    SleeperGuard guard;
    std::vector<HWND> ten = StageTen();
    if (!StartSleeper({{"Sleeping window", 700, 200}})) return;
    HWND hung = Sleeper.windows[0];
    DWORD wakes = FallAsleep(3000);
    DWORD start = GetTickCount();
    if (!StartProgram() || !PagerWindow()) return;
    DWORD took = GetTickCount() - start;
    Report(took <= 2000, "start", "the pager up within 2 s (700 ms of it the driver's own wait)", "after %lu ms",
           (unsigned long)took);
    ExpectSwitchWithin("switch", ten, 1, 0, 300);
    WaitUntil(wakes);
    ExpectWindowAt("woken", hung, 60, 200, 3000);
    CloseProgram(5000);
}

// Quit, or the end of the session, while a window sleeps: over within 1 s;
// the window lands gathered when it wakes, after the program has ended.
static void CheckHungEnd(bool endOfSession) {
    ResetSettings();
    SleeperGuard guard;
    std::vector<HWND> ten = StageTen();
    if (!StartSleeper({{"Sleeping right", 700, 200}, {"Sleeping below", 150, 600}})) return;
    if (!StartProgram() || !PagerWindow()) return;
    ExpectSwitchWithin("switch", ten, 1, 1, 500);
    DWORD wakes = FallAsleep(3000);
    RightClickCell(0, 0, 2, 2);
    bool home = WaitFor(2000, [&] { return AllAt(ten, 0, 0); });
    Report(home, "home", "back in quadrant (0,0) during the hang", home ? "yes" : "no");
    DWORD start = GetTickCount();
    bool ended = false;
    if (endOfSession) {
        DWORD_PTR answer = 0;
        LRESULT sent = SendMessageTimeoutA(MainWindow(), WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &answer);
        ended = sent && answer != 0;
        // The session ends, and the program's process with it.
        KillProgram();
    } else {
        ended = CloseProgram(5000) == 0;
    }
    DWORD took = GetTickCount() - start;
    Report(ended && took <= 1000, "within-1s", "over within 1 s", ended ? "after %lu ms" : "not after %lu ms",
           (unsigned long)took);
    bool stillAsleep = (LONG)(wakes - GetTickCount()) > 300;
    Report(stillAsleep, "before-wake", "over before the window wakes", stillAsleep ? "yes" : "no");
    Report(AllAt(ten, 0, 0), "answering", "the ten windows in place", "%s", AllAt(ten, 0, 0) ? "they are" : "not all");
    WaitUntil(wakes);
    ExpectWindowAt("right-gathered", Sleeper.windows[0], 60, 200, 3000);
    ExpectWindowAt("below-gathered", Sleeper.windows[1], 150, 120, 3000);
}

static void CheckHungQuit() { CheckHungEnd(false); }
static void CheckHungSessionEnd() { CheckHungEnd(true); }

// --- Switching and carrying by keyboard, with real key input -------------------

// Ctrl+Alt (and Shift) held around one key, as the user types it.
static void TypeHotkey(bool shift, WORD key) {
    INPUT inputs[8] = {};
    int n = 0;
    auto add = [&](WORD vk, bool up) {
        INPUT &in = inputs[n++];
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    };
    add(VK_CONTROL, false);
    add(VK_MENU, false);
    if (shift) add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift) add(VK_SHIFT, true);
    add(VK_MENU, true);
    add(VK_CONTROL, true);
    SendInput(n, inputs, sizeof(INPUT));
}

// The ten answering windows of StageTen in quadrant (column, row) soon after
// the keys were typed.
static void ExpectKeySwitch(const char *name, const std::vector<HWND> &windows, bool shift, WORD key, int column,
                            int row, DWORD ms) {
    DWORD start = GetTickCount();
    TypeHotkey(shift, key);
    int dx = -GetSystemMetrics(SM_CXSCREEN) * column, dy = -GetSystemMetrics(SM_CYSCREEN) * row;
    bool moved = WaitFor(3000, [&] { return AllAt(windows, dx, dy); }, 5);
    DWORD took = GetTickCount() - start;
    char expected[96];
    std::snprintf(expected, sizeof expected, "ten windows in quadrant (%d,%d) within %lu ms", column, row,
                  (unsigned long)ms);
    Report(moved && took <= ms, name, expected, moved ? "after %lu ms" : "not after %lu ms", (unsigned long)took);
}

// Ctrl+Alt+Right, Down, Left and the digits switch; nothing while turned off.
static void CheckHotkeySwitch() {
    ResetSettings();
    std::vector<HWND> ten = StageTen();
    if (!StartProgram() || !PagerWindow()) return;
    ExpectKeySwitch("right", ten, false, VK_RIGHT, 1, 0, 200);
    ExpectKeySwitch("down", ten, false, VK_DOWN, 1, 1, 200);
    ExpectKeySwitch("digit-3", ten, false, '3', 0, 1, 200);
    // Wrapping is on by default: left of column 0 is column 1.
    ExpectKeySwitch("left-wraps", ten, false, VK_LEFT, 1, 1, 200);
    ExpectKeySwitch("digit-1", ten, false, '1', 0, 0, 200);
    TypeHotkey(false, '5');
    Pump(300);
    Report(AllAt(ten, 0, 0), "digit-5", "Ctrl+Alt+5 past the 2 x 2 grid does nothing",
           AllAt(ten, 0, 0) ? "nothing moved" : "windows moved");

    PostCommand(CMD_TURN_ON_OFF);
    bool off = WaitFor(3000, [] { return PagerWindow() == nullptr; });
    Report(off, "turned-off", "the pager gone", off ? "gone" : "still there");
    TypeHotkey(false, VK_RIGHT);
    Pump(400);
    Report(AllAt(ten, 0, 0), "off", "no switch while turned off", AllAt(ten, 0, 0) ? "none" : "windows moved");
    PostCommand(CMD_TURN_ON_OFF);
    WaitFor(3000, [] { return PagerWindow() != nullptr; });
    Pump(300);
    ExpectKeySwitch("on-again", ten, false, VK_RIGHT, 1, 0, 200);
    CloseProgram(5000);
}

// From (1,0), Ctrl+Alt+Shift+Down carries the foreground window, which lies
// in (0,0), to (1,1) at its place there; it stays the foreground window and
// the program stays in (1,1).
static void CheckHotkeyCarry() {
    ResetSettings();
    HWND other = StageWindow("Right window", 700, 150, 200, 150, false);
    HWND carried = StageWindow("Carried window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    SetForegroundWindow(carried);
    Pump(200);
    TypeHotkey(false, VK_RIGHT);
    ExpectWindowAt("switched", carried, -540, 100, 1000);
    ExpectWindowAt("other-switched", other, 60, 150, 1000);
    DWORD start = GetTickCount();
    TypeHotkey(true, VK_DOWN);
    bool there = WaitFor(3000, [&] { return WindowIsAt(carried, 100, 100) && WindowIsAt(other, 60, -330); }, 5);
    DWORD took = GetTickCount() - start;
    Report(there && took <= 200, "carried", "the window at (100, 100) in (1,1), the other at (60, -330), within 200 ms",
           there ? "after %lu ms" : "not after %lu ms", (unsigned long)took);
    HWND fg = GetForegroundWindow();
    Report(fg == carried, "foreground", "the carried window in the foreground", "%s",
           WhichWindow(fg, carried, "it", other, "the other"));
    // Several ticks of following later, still there.
    Pump(1000);
    POINT p = WindowAt(carried), q = WindowAt(other);
    Report(p.x == 100 && p.y == 100 && q.x == 60 && q.y == -330, "stays", "both where they were after 1 s",
           "(%ld, %ld) and (%ld, %ld)", p.x, p.y, q.x, q.y);
    // It went along: back in (1,0) it is below the screen.
    TypeHotkey(false, VK_UP);
    ExpectWindowAt("belongs-there", carried, 100, 580, 1000);
    CloseProgram(5000);
}

static HWND HotkeyWindow() {
    static HWND window = nullptr;
    if (!window) {
        RegisterStageClass();
        window = CreateWindowExA(0, STAGE_CLASS, "Driver hotkeys", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }
    return window;
}

// A combination the driver holds stays the driver's, without a message, and
// the rest work; "Activate Hotkeys" off frees every one.
static void CheckHotkeyTaken() {
    ResetSettings();
    std::vector<HWND> ten = StageTen();
    HWND mine = HotkeyWindow();
    bool held = RegisterHotKey(mine, 7, MOD_CONTROL | MOD_ALT, '4') != 0;
    Report(held, "held", "the driver holds Ctrl+Alt+4", held ? "it does" : "error %lu", GetLastError());
    if (!StartProgram() || !PagerWindow()) return;
    TypeHotkey(false, '4');
    MSG msg;
    bool heard = WaitFor(1000, [&] { return PeekMessageA(&msg, mine, WM_HOTKEY, WM_HOTKEY, PM_REMOVE) != 0; });
    Report(heard && msg.wParam == 7, "still-ours", "Ctrl+Alt+4 reaches the driver", heard ? "it does" : "it does not");
    Report(AllAt(ten, 0, 0), "no-switch", "no switch for it", AllAt(ten, 0, 0) ? "none" : "windows moved");
    ExpectKeySwitch("others-work", ten, false, '2', 1, 0, 200);

    SetLastError(0);
    bool taken = !RegisterHotKey(mine, 8, MOD_CONTROL | MOD_ALT, VK_RIGHT) && GetLastError() == 1409;
    Report(taken, "program-holds", "Ctrl+Alt+Right registered by the program (1409 for the driver)",
           taken ? "1409" : "error %lu", GetLastError());
    PostCommand(CMD_HOTKEYS);
    bool freed = WaitFor(2000, [&] { return RegisterHotKey(mine, 8, MOD_CONTROL | MOD_ALT, VK_RIGHT) != 0; });
    Report(freed, "menu-off", "\"Activate Hotkeys\" off frees Ctrl+Alt+Right", freed ? "free" : "still taken");
    UnregisterHotKey(mine, 8);
    UnregisterHotKey(mine, 7);
    PostCommand(CMD_HOTKEYS);
    Pump(300);
    ExpectKeySwitch("menu-on", ten, false, VK_LEFT, 0, 0, 200);
    CloseProgram(5000);
    DWORD value = 0, type = 0;
    bool saved = ReadDword("HotkeysOn", &value, &type);
    Report(saved && value == 1 && type == REG_DWORD, "saved", "HotkeysOn = 1 saved", saved ? "%lu" : "missing",
           value);
}

// The command table entries of these checks.
#define MORE_CHECK_COMMANDS                                                                                      \
    {"every-kind", CheckEveryKind, nullptr, "windows of every kind: a switch and Quit"}, \
    {"tray-menu-keys", CheckTrayMenuKeys, nullptr, "a menu item chosen by keys; the graying that follows"}, \
    {"colour-dialog", CheckColourDialog, nullptr, "the background colour dialog: OK and Cancel"}, \
    {"gridline-styles", CheckGridlineStyles, nullptr, "solid, dashed and dotted outlines of the active cell"}, \
    {"edge-sensitivity", CheckEdgeSensitivity, nullptr, "edge switching held and sliding at each sensitivity"}, \
    {"edge-wrapping", CheckEdgeWrapping, nullptr, "the outer edges with and without wrapping"}, \
    {"maximized-drag", CheckMaximizedDrag, nullptr, "a maximized window's box moves it by whole screens"}, \
    {"pager-dblclick-move", CheckPagerDoubleClickMove, nullptr, "a double click moves the pager until release"}, \
    {"screen-saver", CheckScreenSaverPause, nullptr, "a \"Screen Saver\" window pauses the tick"}, \
    {"off-area", CheckOffAreaRescue, nullptr, "a window far outside comes back after about a second"}, \
    {"settings-restart", CheckSettingsRestart, nullptr, "settings changed by commands hold after a restart"}, \
    {"session-cancelled", CheckSessionCancelled, nullptr, "a cancelled end of the session: the manager runs again"}, \
    {"dialog-once", CheckDialogOnce, nullptr, "one About and one Quick Help at a time"}, \
    {"taskbar-restart", CheckTaskbarRestart, nullptr, "\"TaskbarCreated\" adds the tray icon again"}, \
    {"pager-restart", CheckPagerRestart, nullptr, "the pager comes back where it was left, edges included"}, \
    {"bad-value", CheckBadValue, nullptr, "one unreadable or out-of-range value spoils no other"}, \
    {"app-bar-maximized", CheckAppBarMaximized, nullptr, "maximized beside a left app bar: gathered in place"}, \
    {"off-area-far-left", CheckOffAreaFarLeft, nullptr, "a window far to the left: one rescue onto the screen"}, \
    {"off-area-refusing", CheckOffAreaRefusing, nullptr, "a window that takes no moves costs one wait only"}, \
    {"follow-taskbar-click", CheckFollowTaskbarClick, nullptr, "a click on a taskbar button is followed"}, \
    {"follow-unraised", CheckFollowUnraised, nullptr, "a window made foreground without raising is followed"}, \
    {"follow-always-on-top", CheckFollowAlwaysOnTop, nullptr, "an always-on-top window elsewhere is not"}, \
    {"follow-close", CheckFollowClose, nullptr, "the window activated after a close is not followed"}, \
    {"drag-release-outside", CheckDragReleasedOutside, nullptr, "a box drag released outside the pager"}, \
    {"hung-switch", CheckHungSwitch, nullptr, "a window that does not answer holds no switch, pager or tray up"}, \
    {"hung-burst", CheckHungBurst, nullptr, "ten-switch bursts with a window that does not answer"}, \
    {"hung-start", CheckHungStart, nullptr, "a window asleep at start-up holds nothing up"}, \
    {"hung-quit", CheckHungQuit, nullptr, "Quit during a hang: over at once, the window gathered on waking"}, \
    {"hung-session-end", CheckHungSessionEnd, nullptr, "the end of the session during a hang, likewise"}, \
    {"hotkey-switch", CheckHotkeySwitch, nullptr, "Ctrl+Alt+arrows and digits typed switch; not while off"}, \
    {"hotkey-carry", CheckHotkeyCarry, nullptr, "Ctrl+Alt+Shift+Down carries the foreground window along"}, \
    {"hotkey-taken", CheckHotkeyTaken, nullptr, "a combination another program holds; the menu item frees all"}, \
    /* end of the table */
