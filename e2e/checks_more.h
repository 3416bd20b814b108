// Checks of the end-to-end driver beyond those in driver.cpp: included by
// driver.cpp after its helpers, before its table of commands.
#pragma once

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
    // From no selection, Up reaches Quit first; the fifth Up is "Activate
    // Motion Switching".
    for (int i = 0; i < 5; ++i) PressKey(VK_UP);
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

// The command table entries of these checks.
#define MORE_CHECK_COMMANDS                                                                                      \
    {"every-kind", CheckEveryKind, nullptr, "windows of every kind: a switch and Quit"},                        \
    {"tray-menu-keys", CheckTrayMenuKeys, nullptr, "a menu item chosen by keys; the graying that follows"},    \
    {"colour-dialog", CheckColourDialog, nullptr, "the background colour dialog: OK and Cancel"},               \
    {"gridline-styles", CheckGridlineStyles, nullptr, "solid, dashed and dotted outlines of the active cell"},   \
    {"edge-sensitivity", CheckEdgeSensitivity, nullptr, "edge switching held and sliding at each sensitivity"}, \
    {"edge-wrapping", CheckEdgeWrapping, nullptr, "the outer edges with and without wrapping"},                 \
    {"maximized-drag", CheckMaximizedDrag, nullptr, "a maximized window's box moves it by whole screens"},      \
    {"pager-dblclick-move", CheckPagerDoubleClickMove, nullptr, "a double click moves the pager until release"}, \
    {"screen-saver", CheckScreenSaverPause, nullptr, "a \"Screen Saver\" window pauses the tick"},              \
    {"off-area", CheckOffAreaRescue, nullptr, "a window far outside comes back after about a second"},          \
    {"settings-restart", CheckSettingsRestart, nullptr, "settings changed by commands hold after a restart"},
