// End-to-end checks of the settings: the stored key, what commands change and
// save, the colour dialog, the outline styles, and bad stored values.
#pragma once

#include "driver.h"

// First start writes the whole key; Quit adds "Sticky".
static void CheckSettingsFirstStart()
{
    // The values are read while the program is still running, so they show what the start wrote.
    // "Sticky" is looked up after CloseProgram, because it appears at Quit.
    ResetSettings();
    if (!StartProgram())
        return;
    // The loop gathers the names of failing values in two strings, so one report covers the whole
    // list. Each name is added with a space in front, which is why the format has no space after
    // "missing:" and the fallback text is " none".
    std::string missing, wrongType;
    for (const char *name : SettingNames) {
        DWORD value = 0, type = 0;
        if (!ReadDword(name, &value, &type))
            missing += std::string(" ") + name;
        else if (type != REG_DWORD)
            wrongType += std::string(" ") + name;
    }
    Report(missing.empty() && wrongType.empty(), "values", "39 REG_DWORD values",
           "missing:%s; not REG_DWORD:%s", missing.empty() ? " none" : missing.c_str(),
           wrongType.empty() ? " none" : wrongType.c_str());
    HKEY key;
    // Counting the key's values catches an extra one, which the loop over SettingNames can't see.
    // If the key can't be opened, the count stays 0 and the report fails.
    DWORD count = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                         nullptr, nullptr, nullptr);
        RegCloseKey(key);
    }
    Report(count == 39, "count", "39 values in the key", "%lu", count);
    struct Expect {
        const char *name;
        DWORD value;
    };
    // The four edges are in 1/2048 of the screen, as StoredEdge computes them. On a 640 x 480
    // screen a left edge at pixel 583 gives (583 * 2048 + 639) / 640 = 1866, and a bottom edge at
    // pixel 52 gives (52 * 2048 + 479) / 480 = 222.
    static const Expect expects[] = {
        {"Version", 250},
        {"xLeftRelativePosition", 1866},
        {"xRightRelativePosition", 2026},
        {"yTopRelativePosition", 52},
        {"yBottomRelativePosition", 222},
        {"Rows", 2},
        {"Columns", 2},
        {"StartSeen", 1},
        {"AQSSensitivity", 2},
        {"AQLineType", 2},
        {"BackgroundColor", 0xF5D773},
        {"AQBackColor", 0xC0C0C0},
        {"ToolTipDelay", 8},
        {"CustomColor0", 0xFFFFFF},
        {"CustomColor14", 0x1F1F1F},
    };
    for (const Expect &e : expects) {
        DWORD value = 0, type = 0;
        bool ok = ReadDword(e.name, &value, &type);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%s = %lu", e.name, e.value);
        // The format itself depends on the result: for a value that can't be read it is "missing",
        // and the number passed after it is ignored.
        Report(ok && value == e.value, e.name, expected, ok ? "%lu" : "missing", value);
    }
    // The two variables start out different, so two values that were left unread don't compare as
    // equal.
    DWORD background = 0, custom15 = 1, type = 0;
    ReadDword("BackgroundColor", &background, &type);
    ReadDword("CustomColor15", &custom15, &type);
    Report(custom15 == background, "CustomColor15", "CustomColor15 = BackgroundColor",
           "0x%lx and 0x%lx", custom15, background);
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    HKEY sticky;
    // The key is opened just to learn whether it exists, and the handle is closed again at once.
    bool hasSticky = RegOpenKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY "\\Sticky", 0, KEY_READ,
                                   &sticky) == ERROR_SUCCESS;
    if (hasSticky)
        RegCloseKey(sticky);
    Report(hasSticky, "sticky", "subkey \"Sticky\" after Quit", hasSticky ? "present" : "absent");
}

// A stored 3 x 3 grid with the pager hidden: it starts hidden, the tray shows
// it, and its cells reach two screens away.
static void CheckStoredGrid()
{
    ResetSettings();
    if (!StartProgram())
        return;
    // The first run creates the key. The new values are written after it has ended, because Quit
    // saves settings and would overwrite a change made during the run, and the next start then
    // reads them.
    CloseProgram(5000);
    WriteDword("Rows", 3);
    WriteDword("Columns", 3);
    WriteDword("StartSeen", 0);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram())
        return;
    HWND pager = PagerWindow();
    Report(pager && !IsWindowVisible(pager), "hidden", "a hidden pager",
           !pager                   ? "no pager"
           : IsWindowVisible(pager) ? "visible"
                                    : "hidden");
    IconPicture cell00 = LoadProgramIcon(GridIconId(3, 3, 0, 0));
    POINT at = {-1, -1};
    // The condition stores each search result in "at", so after the wait it holds the last
    // position found, or a negative x if the picture never appeared.
    WaitFor(2000, [&] { return (at = FindInTaskbar(cell00)).x >= 0; });
    Report(at.x >= 0, "tray-3x3", "picture 37 in the taskbar",
           at.x >= 0 ? "at (%ld, %ld)" : "not found", at.x, at.y);
    PostTray(WM_LBUTTONDOWN);
    WaitFor(3000, [&] { return pager && IsWindowVisible(pager); });
    Report(pager && IsWindowVisible(pager), "shown", "the pager shown after a tray click",
           pager && IsWindowVisible(pager) ? "visible" : "hidden");
    RightClickCell(2, 2, 3, 3);
    // Cell (2,2) lies two screens right and two down. On a 640 x 480 screen that shifts the window
    // by 1280 and 960, from (100, 100) to (-1180, -860).
    ExpectWindowAt("to-2-2", probe, 100 - 1280, 100 - 960, 2000);
    CloseProgram(5000);
    // 9 is neither of the two values expected for StartSeen, so a value that was not read can't
    // pass. The stored value was 0 before this run, so a 1 here comes from showing the pager.
    DWORD seen = 9, type = 0;
    ReadDword("StartSeen", &seen, &type);
    Report(seen == 1, "saved-seen", "StartSeen = 1 saved after showing", "%lu", seen);
}

// The pager's visibility at Quit is what the next start shows, although
// the shutdown hides the pager on its way out.
static void CheckRestartState()
{
    ResetSettings();
    if (!StartProgram())
        return;
    // This first run does nothing to the pager, so the saved 1 stands for a pager that was visible
    // when Quit began. Had the state been taken after the shutdown hid the window, it would be 0.
    CloseProgram(5000);
    DWORD seen = 9, type = 0;
    ReadDword("StartSeen", &seen, &type);
    Report(seen == 1, "quit-shown", "StartSeen = 1 after Quit with the pager shown", "%lu", seen);
    if (!StartProgram() || !PagerWindow())
        return;
    HWND pager = PagerWindow();
    Report(IsWindowVisible(pager) != 0, "restart-shown", "the pager shown at the next start",
           IsWindowVisible(pager) ? "shown" : "hidden");
    PostTray(WM_LBUTTONDOWN);
    WaitFor(3000, [&] { return !IsWindowVisible(pager); });
    CloseProgram(5000);
    // The variable still holds 1 from the earlier read, so it is set back before the next one.
    seen = 9;
    ReadDword("StartSeen", &seen, &type);
    Report(seen == 0, "quit-hidden", "StartSeen = 0 after Quit with the pager hidden", "%lu", seen);
    if (!StartProgram())
        return;
    // The old handle belonged to the process that has ended, so the pager has to be looked up
    // again.
    pager = PagerWindow();
    Report(pager && !IsWindowVisible(pager), "restart-hidden", "a hidden pager at the next start",
           !pager                   ? "no pager"
           : IsWindowVisible(pager) ? "shown"
                                    : "hidden");
    CloseProgram(5000);
}

// Menu commands change the settings that the next start reads; the first
// grid-size change says that it needs a restart, once.
static void CheckMenuCommands()
{
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    PostCommand(CMD_MOTION_SWITCHING);
    Pump(300);
    // With motion switching off, a cursor sliding along the edge stays put.
    RightClickCell(1, 0, 2, 2);
    // Cell (1,0) is one 640-pixel screen to the right, so the window goes from x = 100 to x =
    // -540. From there a cell exists on the left, so the slide along x = 0 would have somewhere to
    // switch to if motion switching were still on.
    ExpectWindowAt("to-1-0", probe, -540, 100, 2000);
    // Thirty steps of 30 ms keep the cursor at the edge for about 0.9 seconds, moving all the
    // time.
    for (int y = 200; y < 230; ++y) {
        SetCursorPos(0, y);
        Pump(30);
    }
    POINT p = WindowAt(probe);
    Report(p.x == -540 && p.y == 100, "motion-off", "no switch at the edge", "window at (%ld, %ld)",
           p.x, p.y);
    // The cursor leaves the edge before the other commands are posted, so that it plays no part in
    // what follows.
    SetCursorPos(320, 240);
    // These commands move settings away from the values of a first start: the sensitivity from 2
    // to 0 and the line type from 2 to 0, for example. The table at the end of the check holds the
    // results.
    static const int commands[] = {CMD_SENSITIVITY_SPEEDY, CMD_WRAPPING, CMD_SWITCH_TO_ACTIVE,
                                   CMD_WINDOW_TITLES, CMD_GRIDLINE_SOLID};
    for (int id : commands)
        PostCommand(id);
    PostCommand(CMD_ROWS_3);
    const char *noticeCaption = "Ostrel Virtual Windows Manager says...";
    HWND notice = nullptr;
    WaitFor(3000, [&] { return (notice = FindProgramWindowByTitle(noticeCaption)) != nullptr; });
    Report(notice != nullptr, "notice", "a message box \"Ostrel Virtual Windows Manager says...\"",
           notice ? "one" : "none");
    if (notice) {
        HWND owner = GetWindow(notice, GW_OWNER);
        Report(owner == PagerWindow(), "notice-owner", "owned by the pager",
               owner == PagerWindow() ? "it is" : "it is not");
        // The click is posted, not sent, so this process doesn't wait inside the message box's
        // handling of it. The wait below then sees the box disappear.
        PostMessageA(notice, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     (LPARAM)GetDlgItem(notice, IDOK));
        WaitFor(2000, [&] { return !IsWindow(notice); });
    }
    // This is the second grid-size change in the same run. A notice that must not come can't be
    // waited for, so the check allows 800 ms and then looks once.
    PostCommand(CMD_COLUMNS_1);
    Pump(800);
    HWND second = FindProgramWindowByTitle(noticeCaption);
    Report(second == nullptr, "notice-once", "no second notice", second ? "another one" : "none");
    if (second)
        PostMessageA(second, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    struct Expect {
        const char *name;
        DWORD value;
    };
    // Rows and Columns are saved as 3 and 1 although the running program showed the notice instead
    // of changing its grid; the saved numbers are what the next start reads.
    static const Expect saved[] = {
        {"AQSOn", 0},      {"AQSSensitivity", 0}, {"Wrapping", 0}, {"SwitchToActive", 0},
        {"ToolTipsOn", 0}, {"AQLineType", 0},     {"Rows", 3},     {"Columns", 1},
    };
    for (const Expect &e : saved) {
        DWORD value = 99, type = 0;
        bool ok = ReadDword(e.name, &value, &type);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%s = %lu saved", e.name, e.value);
        Report(ok && value == e.value, e.name, expected, ok ? "%lu" : "missing", value);
    }
}

// --- The colour dialog ---------------------------------------------------------

struct OwnedArgs {
    // The process id and the owner are set by the caller. The callback fills in the window found,
    // which stays null when nothing matches.
    DWORD pid;
    HWND owner;
    HWND found;
};

// Called by EnumWindows for top-level windows of every process, hence the test of the process id.
// "#32770" is the window class of system dialogs, which also covers the common colour dialog.
// Returning FALSE ends the enumeration at the first match.
static BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM param)
{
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
static HWND PagerDialog()
{
    OwnedArgs args = {ProgramPid(), PagerWindow(), nullptr};
    // Without this test a null owner would match a dialog that has no owner, and the check would
    // take it for one owned by the pager.
    if (!args.owner)
        return nullptr;
    EnumWindows(FindOwnedDialog, (LPARAM)&args);
    return args.found;
}

// Types a colour into the red, green and blue boxes of the colour dialog.
static bool EnterColour(HWND dialog, int r, int g, int b)
{
    // The ids are in the order red, green, blue, matching the values array. The function returns
    // false as soon as a box is missing, and the boxes before it have been filled by then.
    static const int ids[3] = {706, 707, 708};
    int values[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        HWND edit = GetDlgItem(dialog, ids[i]);
        if (!edit)
            return false;
        char text[8];
        std::snprintf(text, sizeof text, "%d", values[i]);
        DWORD_PTR result = 0;
        // The edit boxes belong to another process. Windows copies the text across for WM_SETTEXT,
        // and the timeout keeps a hanging dialog from blocking the checks for more than 2 seconds
        // a box.
        SendMessageTimeoutA(edit, WM_SETTEXT, 0, (LPARAM)text, SMTO_NORMAL, 2000, &result);
    }
    Pump(200);
    return true;
}

// Reads the pixel from the screen, so it sees what is really displayed, and a window covering the
// pager would show up too. The result is repacked with Rgb because a COLORREF keeps red in its
// lowest byte, while the checks compare colours with red on top.
static DWORD PixelNow(int x, int y)
{
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return Rgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Expects red in bits 16 to 23, the order PixelNow returns. 0xC8283C becomes "RGB (200, 40, 60)".
static std::string RgbText(DWORD rgb)
{
    char text[32];
    std::snprintf(text, sizeof text, "RGB (%lu, %lu, %lu)", rgb >> 16, (rgb >> 8) & 255, rgb & 255);
    return text;
}

// "Background Color" opens the system colour dialog owned by the pager; OK
// with a new colour repaints the pager's background in it, Cancel keeps it.
static void CheckColourDialog()
{
    ResetSettings();
    if (!StartProgram() || !PagerWindow())
        return;
    RECT client = PagerClientOnScreen();
    // The middle of cell (1,0): background only.
    int px = client.left + 3 * (client.right - client.left) / 4,
        py = client.top + (client.bottom - client.top) / 4;
    DWORD chosen = Rgb(200, 40, 60);
    // The order of the passes matters. The first one sets the colour with OK; the second enters
    // another colour and cancels, and must still find the first one's colour on the screen.
    for (int pass = 0; pass < 2; ++pass) {
        bool ok = pass == 0;
        const char *step = ok ? "ok" : "cancel";
        PostCommand(CMD_BACKGROUND_COLOR);
        HWND dialog = nullptr;
        WaitFor(3000, [&] { return (dialog = PagerDialog()) != nullptr; });
        char name[32];
        std::snprintf(name, sizeof name, "%s-opens", step);
        Report(dialog != nullptr, name, "a dialog owned by the pager", dialog ? "one" : "none");
        if (!dialog)
            return;
        bool entered = ok ? EnterColour(dialog, 200, 40, 60) : EnterColour(dialog, 10, 200, 30);
        std::snprintf(name, sizeof name, "%s-boxes", step);
        Report(entered, name, "edit boxes 706, 707 and 708", entered ? "present" : "missing");
        int button = ok ? IDOK : IDCANCEL;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     (LPARAM)GetDlgItem(dialog, button));
        bool closed = WaitFor(2000, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
        std::snprintf(name, sizeof name, "%s-closes", step);
        Report(closed, name, "the dialog closed", closed ? "closed" : "still open");
        if (!closed)
            return;
        if (ok) {
            // After OK the loop can stop as soon as the new colour appears. After Cancel the right
            // colour is there from the beginning, so waiting for it would prove nothing.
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
    // The stored number is a COLORREF, built with the Windows macro RGB: blue 0x3C, green 0x28,
    // red 0xC8. That is the reverse of the order Rgb gives for the screen comparisons above.
    Report(stored == RGB(200, 40, 60), "saved", "BackgroundColor = 0x3C28C8 saved", "0x%lX",
           stored);
}

// --- The outline of the active cell ------------------------------------------

// Runs of outline-coloured (on) and other (off) pixels along a line of the
// screen, from (x, y) stepping by (dx, dy) for n pixels.
static std::vector<int> RunsAlong(const Shot &shot, int x, int y, int dx, int dy, int n, DWORD on,
                                  bool *startsOn)
{
    // Each entry is the length of a stretch of equal pixels, and the stretches alternate, so the
    // state of the first one is enough to tell them all. On, on, off, on gives {2, 1, 1} with
    // startsOn true. The lengths add up to n.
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

// Lists at most ten runs, so a line broken into single pixels doesn't flood the report. The state
// flips with each run, as in RunsMatch.
static std::string RunsText(const std::vector<int> &runs, bool startsOn)
{
    std::string text;
    bool lit = startsOn;
    for (size_t i = 0; i < runs.size() && i < 10; ++i, lit = !lit)
        text += (i ? ", " : "") + std::to_string(runs[i]) + (lit ? " on" : " off");
    if (runs.size() > 10)
        text += ", ...";
    return text;
}

// Whether the runs show the pattern: on and off lengths for the runs that do
// not touch either end; 0 off means solid.
static bool RunsMatch(const std::vector<int> &runs, bool startsOn, int onLength, int offLength)
{
    if (offLength == 0)
        return runs.size() == 1 && startsOn;
    // The scan can begin or end in the middle of a dash, so the first and last runs may be short
    // and are not measured. At least four inner runs must fit, otherwise a line too short to show
    // a pattern would pass. For 18 on and 6 off, the runs 10, 6, 18, 6, 18, 6, 12 starting on have
    // five inner runs and match.
    int inner = 0;
    bool lit = startsOn;
    for (size_t i = 0; i < runs.size(); ++i, lit = !lit) {
        if (i == 0 || i + 1 == runs.size())
            continue;
        if (runs[i] != (lit ? onLength : offLength))
            return false;
        ++inner;
    }
    return inner >= 4;
}

// The lengths are in pixels. An "off" of 0 marks a solid line, for which RunsMatch ignores "on"
// and asks for one unbroken run.
struct LineStyle {
    int command;
    const char *name;
    int on, off;
};

// Other checks pick styles by index: 0 solid, 1 dashed, 2 dotted. Keep this order when adding a
// style.
static const LineStyle LineStyles[] = {
    {CMD_GRIDLINE_SOLID, "solid", 1, 0},
    {CMD_GRIDLINE_DASHED, "dashed", 18, 6},
    {CMD_GRIDLINE_DOTTED, "dotted", 3, 3},
};

// Waits until the active cell (0,0)'s right and bottom sides show the style,
// then reports both.
static void ExpectOutline(const char *name, const LineStyle &style)
{
    RECT client = PagerClientOnScreen();
    // The halves assume the 2 x 2 grid of a first start; with another grid size the scans would
    // miss the cell's sides.
    int cellW = (client.right - client.left) / 2, cellH = (client.bottom - client.top) / 2;
    DWORD ink = 0;  // the default outline colour
    std::vector<int> bottom, right;
    bool bottomOn = false, rightOn = false;
    // Both sides are measured in the same screenshot, and the results are left in the outer
    // variables. When the wait ends, in success or not, the reports describe the last picture
    // taken.
    auto look = [&] {
        Shot shot = CaptureScreen();
        // Leave out the end pixels, where the sides meet the grid lines.
        bottom =
            RunsAlong(shot, client.left + 1, client.top + cellH, 1, 0, cellW - 2, ink, &bottomOn);
        right =
            RunsAlong(shot, client.left + cellW, client.top + 1, 0, 1, cellH - 2, ink, &rightOn);
        return RunsMatch(bottom, bottomOn, style.on, style.off) &&
               RunsMatch(right, rightOn, style.on, style.off);
    };
    WaitFor(2000, look);
    char expected[96];
    if (style.off)
        std::snprintf(expected, sizeof expected, "%s sides: %d on, %d off", style.name, style.on,
                      style.off);
    else
        std::snprintf(expected, sizeof expected, "solid sides");
    char what[16];
    std::snprintf(what, sizeof what, "%s-bottom", name);
    Report(RunsMatch(bottom, bottomOn, style.on, style.off), what, expected, "%s",
           RunsText(bottom, bottomOn).c_str());
    std::snprintf(what, sizeof what, "%s-right", name);
    Report(RunsMatch(right, rightOn, style.on, style.off), what, expected, "%s",
           RunsText(right, rightOn).c_str());
}

// Starts the program with a pager of 320 x 240 pixels, whose cells are long
// enough to show the outline's patterns.
static bool StartWithLargePager()
{
    ResetSettings();
    if (!StartProgram())
        return false;
    // The large pager is stored between two runs, when the key exists and no program is running
    // that could save its own rectangle over it. The size is needed for the dashes: a cell side of
    // about 120 pixels holds some five periods of 24 pixels, but one of 20 pixels not even one.
    CloseProgram(5000);
    StoreLargePager();
    return StartProgram() && PagerWindow() != nullptr;
}

// The three gridline commands redraw the active cell's outline at once in
// their pattern.
static void CheckGridlineStyles()
{
    if (!StartWithLargePager())
        return;
    // The untouched default is dotted. The loop then goes to solid, dashed and dotted, so every
    // command has to change what is on the screen and none can pass on the picture left by the one
    // before.
    ExpectOutline("default", LineStyles[2]);
    for (const LineStyle &style : LineStyles) {
        PostCommand(style.command);
        ExpectOutline(style.name, style);
    }
    PostCommand(CMD_GRIDLINE_DASHED);
    ExpectOutline("dashed-again", LineStyles[1]);
    CloseProgram(5000);
}

// --- Settings across a restart -------------------------------------------------------

// Settings changed by commands are saved at Quit and in force after the next
// start.
static void CheckSettingsRestart()
{
    if (!StartWithLargePager())
        return;
    static const int commands[] = {CMD_GRIDLINE_SOLID, CMD_MOTION_SWITCHING, CMD_SENSITIVITY_FAST,
                                   CMD_SWITCH_TO_ACTIVE};
    for (int id : commands)
        PostCommand(id);
    Pump(300);
    // This run ends through the menu's Quit command, so the values read below were saved on that
    // path.
    PostCommand(CMD_QUIT);
    bool ended = ProgramEnded(5000);
    Report(ended, "quit", "the program ended by Quit", ended ? "ended" : "still running");
    if (!ended)
        return;
    KillProgram();
    struct Expect {
        const char *name;
        DWORD value;
    };
    // The sensitivity tells this check apart from the menu check: Fast is stored as 1, Speedy as
    // 0, and a first start stores 2.
    static const Expect saved[] = {
        {"AQLineType", 0}, {"AQSOn", 0}, {"AQSSensitivity", 1}, {"SwitchToActive", 0}};
    for (const Expect &e : saved) {
        DWORD value = 99, type = 0;
        bool ok = ReadDword(e.name, &value, &type);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%s = %lu saved", e.name, e.value);
        Report(ok && value == e.value, e.name, expected, ok ? "%lu" : "missing", value);
    }
    // On a 640-pixel-wide screen x = 800 lies in the cell to the right, so following this window
    // would mean a switch that moves it.
    HWND distant = StageWindow("Far window", 800, 150, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    ExpectOutline("restart", LineStyles[0]);
    // The condition ends the slide early if the probe moves. Success means that it never did.
    bool moved = SlideAlongEdge(0, 150, 1200, [&] { return !WindowIsAt(probe, 100, 100); });
    Report(!moved, "motion-off", "no switch at the edge", "window at (%ld, %ld)", WindowAt(probe).x,
           WindowAt(probe).y);
    // With the cursor away from the edge, a move in the next step could come only from following
    // the window.
    SetCursorPos(320, 240);
    // The flags keep position and size but don't include SWP_NOACTIVATE, so the call also
    // activates the window. When nothing follows it, the wait below runs its full 1200 ms.
    SetWindowPos(distant, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    moved = WaitFor(1200, [&] { return !WindowIsAt(distant, 800, 150); });
    Report(!moved, "follow-off", "a new foreground window not followed", "window at (%ld, %ld)",
           WindowAt(distant).x, WindowAt(distant).y);
    CloseProgram(5000);
}

// --- One bad stored value -------------------------------------------------------

static void WriteText(const char *name, const char *text)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) == ERROR_SUCCESS) {
        // The size of a REG_SZ value includes the terminating zero, hence the + 1: "Slow" is
        // written as 5 bytes.
        RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *)text, (DWORD)std::strlen(text) + 1);
        RegCloseKey(key);
    }
}

// The type is checked along with the number, so text that was still in the registry after Quit
// would fail here.
static void ExpectSaved(const char *name, DWORD value)
{
    DWORD stored = 99, type = 0;
    bool ok = ReadDword(name, &stored, &type) && type == REG_DWORD;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%s = %lu, a REG_DWORD", name, value);
    Report(ok && stored == value, name, expected, ok ? "%lu" : "not a 4-byte REG_DWORD", stored);
}

// Text where the sensitivity was: the other values still load (the pager
// shown, a solid outline as stored) and Quit saves the sensitivity's default.
// A pen style that is none of the three gives the dotted default outline.
static void CheckBadValue()
{
    if (!StartWithLargePager())
        return;
    CloseProgram(5000);
    WriteText("AQSSensitivity", "Slow");
    // Solid is not the default line style, so finding it on the screen and again after Quit shows
    // that the stored value was loaded next to the bad one and not replaced by a default.
    WriteDword("AQLineType", 0);
    WriteDword("Wrapping", 0);
    if (!StartProgram())
        return;
    HWND pager = PagerWindow();
    Report(pager && IsWindowVisible(pager), "shown", "the pager shown",
           !pager                   ? "no pager"
           : IsWindowVisible(pager) ? "shown"
                                    : "hidden");
    if (!pager)
        return;
    ExpectOutline("stored", LineStyles[0]);
    CloseProgram(5000);
    ExpectSaved("AQSSensitivity", 2);
    ExpectSaved("AQLineType", 0);
    ExpectSaved("Wrapping", 0);
    ExpectSaved("StartSeen", 1);
    ExpectSaved("Version", 250);

    // This value has the right type but names no style. The default must be both drawn and saved,
    // so 5 becomes 2 in the registry, while Wrapping keeps its 0.
    WriteDword("AQLineType", 5);
    if (!StartProgram() || !PagerWindow())
        return;
    ExpectOutline("default", LineStyles[2]);
    CloseProgram(5000);
    ExpectSaved("AQLineType", 2);
    ExpectSaved("Wrapping", 0);
}
