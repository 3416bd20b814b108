// End-to-end checks that no window the program moved is left off the screen:
// more windows than the table holds, windows changed while in another
// quadrant, the program killed or crashed, and a window that fights the
// rescue while a probe times the program's answers.
#pragma once

#include "checks_tray.h"
#include "checks_windows.h"
#include "driver.h"

#define SESSION_KEY SETTINGS_KEY "\\Session"
#define COUNTED_CLASS "OvDriverCounted"

// --- Windows whose moves are counted -------------------------------------------

// Each counted window's moves since the last ResetMoveCounts, and when the
// latest came (GetTickCount).
struct MoveRecord {
    HWND window;
    POINT at;
    int moves;
    DWORD lastMove;
};
static std::vector<MoveRecord> MoveRecords;

static MoveRecord *MoveRecordOf(HWND window)
{
    for (MoveRecord &r : MoveRecords)
        if (r.window == window)
            return &r;
    return nullptr;
}

static LRESULT CALLBACK CountedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGED) {
        const WINDOWPOS *pos = (const WINDOWPOS *)lParam;
        MoveRecord *r = MoveRecordOf(window);
        if (r && !(pos->flags & SWP_NOMOVE) && (pos->x != r->at.x || pos->y != r->at.y)) {
            r->at = POINT{pos->x, pos->y};
            ++r->moves;
            r->lastMove = GetTickCount();
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static HWND StageCounted(const char *caption, int x, int y, int w, int h, bool activate)
{
    RegisterOwnClass(COUNTED_CLASS, CountedProc, WHITE_BRUSH);
    HWND window = StageWindowOfClass(COUNTED_CLASS, caption, x, y, w, h, activate);
    if (window)
        MoveRecords.push_back(MoveRecord{window, WindowAt(window), 0, 0});
    return window;
}

// From now on only moves made by others count.
static void ResetMoveCounts()
{
    Pump(50);
    for (MoveRecord &r : MoveRecords) {
        r.at = WindowAt(r.window);
        r.moves = 0;
        r.lastMove = 0;
    }
}

// A staged window and its place within its own quadrant, where gathering
// puts it: every window here is placed with its top-left corner at least 32
// pixels inside its quadrant's right and bottom edges.
struct Placed {
    const char *name;
    HWND window;
    int x, y;  // its place while quadrant (0,0) is the active one
};

static std::string Names(const std::vector<std::string> &names)
{
    if (names.empty())
        return "none";
    std::string all;
    for (size_t i = 0; i < names.size() && i < 12; ++i)
        all += (i ? ", " : "") + names[i];
    if (names.size() > 12)
        all += " and " + std::to_string(names.size() - 12) + " more";
    return all;
}

// The windows not at (x + dx, y + dy), as "name at (x, y)".
static std::vector<std::string> NotAt(const std::vector<Placed> &placed, int dx, int dy)
{
    std::vector<std::string> wrong;
    for (const Placed &p : placed) {
        POINT at = WindowAt(p.window);
        if (at.x != p.x + dx || at.y != p.y + dy) {
            char text[96];
            std::snprintf(text, sizeof text, "%s at (%ld, %ld)", p.name, at.x, at.y);
            wrong.push_back(text);
        }
    }
    return wrong;
}

// Each window at its place within its own quadrant, which puts its top-left
// corner on the screen.
static std::vector<std::string> NotGathered(const std::vector<Placed> &placed)
{
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    std::vector<std::string> wrong;
    for (const Placed &p : placed) {
        POINT at = WindowAt(p.window);
        int x = Mod(p.x, sw), y = Mod(p.y, sh);
        if (at.x != x || at.y != y) {
            char text[112];
            std::snprintf(text, sizeof text, "%s at (%ld, %ld), not (%d, %d)", p.name, at.x, at.y,
                          x, y);
            wrong.push_back(text);
        }
    }
    return wrong;
}

static void ExpectGathered(const char *name, const std::vector<Placed> &placed, DWORD waitMs)
{
    WaitFor(waitMs, [&] { return NotGathered(placed).empty(); });
    std::vector<std::string> wrong = NotGathered(placed);
    char expected[96];
    std::snprintf(expected, sizeof expected, "all %d windows at their places on the screen",
                  (int)placed.size());
    Report(wrong.empty(), name, expected, "%s", wrong.empty() ? "all there" : Names(wrong).c_str());
}

// --- The user's hand -----------------------------------------------------------

// The middle of cell (column, row) of the 2 x 2 grid, on the screen.
static POINT CellOnScreen(int column, int row)
{
    RECT c = PagerClientOnScreen();
    return POINT{c.left + (2 * column + 1) * (c.right - c.left) / 4,
                 c.top + (2 * row + 1) * (c.bottom - c.top) / 4};
}

// A real right click on a cell of the pager.
static void ClickCellWithMouse(int column, int row)
{
    POINT p = CellOnScreen(column, row);
    PutCursor(p.x, p.y);
    MouseInput(p.x, p.y, MOUSEEVENTF_RIGHTDOWN);
    MouseInput(p.x, p.y, MOUSEEVENTF_RIGHTUP);
}

// Waits until the window of every placed window has moved by the switch to
// quadrant (column, row) from (0,0).
static bool SwitchedTo(const std::vector<Placed> &placed, int column, int row, DWORD waitMs)
{
    int dx = -column * GetSystemMetrics(SM_CXSCREEN), dy = -row * GetSystemMetrics(SM_CYSCREEN);
    return WaitFor(waitMs, [&] { return NotAt(placed, dx, dy).empty(); });
}

// Where the tray icon shows the picture of quadrant (column, row).
static POINT TrayIconOf(int column, int row)
{
    IconPicture picture = LoadProgramIcon(GridIconId(2, 2, column, row));
    POINT icon = {-1, -1};
    WaitFor(3000, [&] { return (icon = FindInTaskbar(picture)).x >= 0; });
    char expected[64];
    std::snprintf(expected, sizeof expected, "the tray picture of (%d,%d) in the taskbar", column,
                  row);
    Report(icon.x >= 0, "tray-icon", expected, icon.x >= 0 ? "at (%ld, %ld)" : "none", icon.x,
           icon.y);
    return icon;
}

// Quit as the user chooses it: a real right click on the tray icon, then
// Up, which from no selection is the last item, and Enter. Returns the exit
// code, or -1.
static long QuitFromTrayMenuAt(POINT icon)
{
    if (icon.x < 0)
        return CloseProgram(5000);
    PutCursor(icon.x + 8, icon.y + 8);
    MouseInput(icon.x + 8, icon.y + 8, MOUSEEVENTF_RIGHTDOWN);
    MouseInput(icon.x + 8, icon.y + 8, MOUSEEVENTF_RIGHTUP);
    HWND menu = nullptr;
    WaitFor(3000, [&] { return (menu = OpenMenu()) != nullptr; });
    Report(menu != nullptr, "quit-menu", "the tray menu open", menu ? "open" : "not open");
    if (!menu)
        return CloseProgram(5000);
    Pump(150);
    TapKey(VK_UP);
    TapKey(VK_RETURN);
    PutCursor(320, 240);
    if (!ProgramEnded(5000))
        return -1;
    return EndedProgramsCode();
}

// The same, the icon found by the picture of the active quadrant.
static long QuitFromTrayMenu(int column, int row)
{
    return QuitFromTrayMenuAt(TrayIconOf(column, row));
}

// --- The session record in the registry ------------------------------------------

static bool ReadSessionDword(const char *name, DWORD *value)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SESSION_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = sizeof *value, type = 0;
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, (BYTE *)value, &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && type == REG_DWORD && size == 4;
}

// "Running" as stored: 0 or 1, or -1 when there is no such REG_DWORD.
static long RunningMark()
{
    DWORD value = 0;
    return ReadSessionDword("Running", &value) ? (long)value : -1;
}

static void ExpectRunningMark(const char *name, long want, DWORD waitMs)
{
    WaitFor(waitMs, [&] { return RunningMark() == want; });
    long seen = RunningMark();
    char expected[64];
    std::snprintf(expected, sizeof expected, "\"Session\\Running\" = %ld", want);
    Report(seen == want, name, expected, seen < 0 ? "no such REG_DWORD" : "%ld", seen);
}

// --- More windows than the table holds -------------------------------------------

// 80 windows: a switch moves the 75 of the table into another quadrant and
// leaves the 5 below them; 5 more opened above push 5 of the moved ones
// below the 75th. Quit (from the tray menu) brings all 85 onto the screen.
static void CheckLedgerEighty()
{
    ResetSettings();
    std::vector<Placed> first, late;
    static char names[85][16];
    for (int i = 0; i < 80; ++i) {
        std::snprintf(names[i], sizeof names[i], "window %02d", i);
        int x = 8 + (i % 10) * 56, y = 8 + (i / 10) * 50;
        first.push_back({names[i], StageCounted(names[i], x, y, 110, 70, false), x, y});
    }
    if (!StartProgram() || !PagerWindow())
        return;
    ClickCellWithMouse(1, 1);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int moved = 0, stayed = 0;
    WaitFor(5000, [&] {
        moved = 80 - (int)NotAt(first, -sw, -sh).size();
        stayed = 80 - (int)NotAt(first, 0, 0).size();
        return moved == 75 && stayed == 5;
    });
    Report(moved == 75 && stayed == 5, "switched",
           "75 windows moved into quadrant (0,0) from (1,1), the 5 lowest left",
           "%d moved, %d left, %d elsewhere", moved, stayed, 80 - moved - stayed);
    for (int i = 0; i < 5; ++i) {
        std::snprintf(names[80 + i], sizeof names[80 + i], "late %d", i);
        int x = 150 + 70 * i, y = 390;
        late.push_back({names[80 + i], StageCounted(names[80 + i], x, y, 120, 60, false), x, y});
    }
    // Two periodic scans: the table now begins with the five late windows.
    Pump(1200);
    long code = QuitFromTrayMenu(1, 1);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    std::vector<Placed> all = first;
    all.insert(all.end(), late.begin(), late.end());
    ExpectGathered("gathered", all, 3000);
}

// --- Windows changed while away ----------------------------------------------------

static WINDOWPLACEMENT PlacementOf(HWND window)
{
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    GetWindowPlacement(window, &wp);
    return wp;
}

// The restore position (rcNormalPosition: the work area's origin is the
// screen's in the Wine desktop, whose taskbar is at the bottom).
static void ExpectRestoreAt(const char *name, HWND window, int x, int y)
{
    WINDOWPLACEMENT wp = PlacementOf(window);
    char expected[80];
    std::snprintf(expected, sizeof expected, "restore position at (%d, %d)", x, y);
    Report(wp.rcNormalPosition.left == x && wp.rcNormalPosition.top == y, name, expected,
           "(%ld, %ld)", wp.rcNormalPosition.left, wp.rcNormalPosition.top);
}

// A second process of ours sets the restore position of `window`: the
// driver's tool "placement".
static void SetPlacementFromOutside(int argc, char **argv)
{
    HWND window = argc > 0 ? (HWND)(UINT_PTR)std::strtoul(argv[0], nullptr, 16) : nullptr;
    int x = argc > 2 ? std::atoi(argv[1]) : 0, y = argc > 2 ? std::atoi(argv[2]) : 0;
    WINDOWPLACEMENT wp = PlacementOf(window);
    OffsetRect(&wp.rcNormalPosition, x - wp.rcNormalPosition.left, y - wp.rcNormalPosition.top);
    wp.showCmd = SW_SHOWMINNOACTIVE;
    if (!SetWindowPlacement(window, &wp))
        ++Failures;
}

// Whether another process can move the restore position of a minimized
// window of ours, which gathering must do. Wine 8 keeps a window's restore
// position in its own process: GetWindowPlacement from another one reads
// the current frame, and SetWindowPlacement fails.
static bool OtherProcessSetsPlacement()
{
    HWND scratch = StageWindow("Placement probe", 30, 30, 120, 80, false);
    ShowWindow(scratch, SW_SHOWMINNOACTIVE);
    char self[MAX_PATH], line[MAX_PATH + 64];
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::snprintf(line, sizeof line, "\"%s\" placement %lx 70 50", self,
                  (unsigned long)(UINT_PTR)scratch);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION helper = {};
    if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &helper))
        return false;
    WaitFor(10000, [&] { return WaitForSingleObject(helper.hProcess, 0) == WAIT_OBJECT_0; });
    CloseHandle(helper.hProcess);
    CloseHandle(helper.hThread);
    Pump(100);
    WINDOWPLACEMENT wp = PlacementOf(scratch);
    bool moved = wp.rcNormalPosition.left == 70 && wp.rcNormalPosition.top == 50;
    DestroyWindow(scratch);
    return moved;
}

// The first start writes the whole key; then following the active window is
// turned off, so that maximizing a window (which activates it) moves nothing.
static bool StoreNoFollowing()
{
    if (!StartProgram())
        return false;
    CloseProgram(5000);
    WriteDword("SwitchToActive", 0);
    return true;
}

// Windows moved into another quadrant by a switch, then hidden, minimized,
// maximized and renamed there: Quit brings each onto the screen in its state.
static void CheckLedgerAwayStates()
{
    ResetSettings();
    bool placeable = OtherProcessSetsPlacement();
    if (!StoreNoFollowing())
        return;
    HWND hidden = StageCounted("Hidden later", 40, 40, 160, 100, false);
    HWND minimized = StageCounted("Minimized later", 300, 60, 160, 100, false);
    HWND maximized = StageCounted("Maximized later", 120, 260, 160, 100, false);
    HWND empty = StageCounted("Renamed empty later", 360, 200, 160, 100, false);
    HWND manager = StageCounted("Renamed Program Manager later", 60, 330, 160, 100, false);
    HWND saver = StageCounted("Renamed Screen Saver later", 420, 320, 160, 100, false);
    HWND plain = StageCounted("Left as it is", 220, 140, 160, 100, true);
    std::vector<Placed> placed = {
        {"hidden", hidden, 40, 40},
        {"minimized", minimized, 300, 60},
        {"maximized", maximized, 120, 260},
        {"renamed-empty", empty, 360, 200},
        {"renamed-manager", manager, 60, 330},
        {"renamed-saver", saver, 420, 320},
        {"plain", plain, 220, 140},
    };
    if (!StartProgram() || !PagerWindow())
        return;
    ClickCellWithMouse(1, 1);
    bool switched = SwitchedTo(placed, 1, 1, 3000);
    Report(switched, "switched", "all seven moved by (-640, -480)", "not moved: %s",
           Names(NotAt(placed, -640, -480)).c_str());
    // Found now: the maximized frame will hang over the taskbar's top edge.
    POINT icon = TrayIconOf(1, 1);
    ShowWindow(hidden, SW_HIDE);
    ShowWindow(minimized, SW_SHOWMINNOACTIVE);
    ShowWindow(maximized, SW_MAXIMIZE);
    SetWindowTextA(empty, "");
    SetWindowTextA(manager, "Program Manager");
    WaitFor(2000, [&] { return IsIconic(minimized) && IsMaximizedWindow(maximized); });
    RECT big = WindowRectOf(maximized);
    std::printf("  maximized away: (%ld, %ld)-(%ld, %ld)\n", big.left, big.top, big.right,
                big.bottom);
    // Seen by the scans before the saver's title pauses them.
    Pump(1200);
    SetWindowTextA(saver, "Screen Saver");
    Pump(1200);
    long code = QuitFromTrayMenuAt(icon);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    Pump(300);

    std::vector<Placed> shown = {placed[0], placed[3], placed[4], placed[5], placed[6]};
    ExpectGathered("gathered", shown, 3000);
    Report(!IsWindowVisible(hidden), "still-hidden", "the hidden window still hidden",
           IsWindowVisible(hidden) ? "shown" : "hidden");
    Report(IsIconic(minimized) != 0, "still-minimized", "the minimized window still minimized",
           IsIconic(minimized) ? "minimized" : "not minimized");
    Report(IsMaximizedWindow(maximized), "still-maximized", "the maximized window still maximized",
           IsMaximizedWindow(maximized) ? "maximized" : "not maximized");
    RECT r = WindowRectOf(maximized);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    Report(cx >= 0 && cx < 640 && cy >= 0 && cy < 480, "maximized-on-screen",
           "the maximized frame's centre on the screen", "(%d, %d)", cx, cy);
    ExpectRestoreAt("minimized-restore", minimized, 300, 60);
    // Restored (the program has ended), it comes back where it was.
    ShowWindow(minimized, SW_SHOWNOACTIVATE);
    ExpectWindowAt("minimized-restored", minimized, 300, 60, 2000);
    if (!placeable) {
        Skip("maximized-restore", "on this system another process cannot set a window's restore "
                                  "position (SetWindowPlacement fails, as under Wine 8)");
        return;
    }
    ExpectRestoreAt("maximized-restore", maximized, 120, 260);
    ShowWindow(maximized, SW_SHOWNOACTIVATE);
    ExpectWindowAt("maximized-restored", maximized, 120, 260, 2000);
}

// A window hidden just before a switch, after the scan that tabled it: the
// switch moves it with the others (its record is still in the table) and the
// next scan drops it. Quit brings it back, still hidden. The hide and the
// click come within a few milliseconds; should a scan fall between them
// anyway (the window then stays), it is shown again and tried once more.
static void CheckLedgerHiddenAtSwitch()
{
    ResetSettings();
    HWND late = StageCounted("Hidden at the switch", 260, 180, 160, 100, false);
    HWND probe = StageCounted("Probe window", 60, 60, 160, 100, true);
    std::vector<Placed> both = {{"hidden-at-switch", late, 260, 180}, {"probe", probe, 60, 60}};
    if (!StartProgram() || !PagerWindow())
        return;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    static const int targets[3][2] = {{1, 1}, {0, 0}, {1, 0}};
    int column = 0, row = 0, tries = 0;
    bool caught = false;
    for (const auto &t : targets) {
        ++tries;
        // Shown and tabled by a periodic scan.
        ShowWindow(late, SW_SHOWNOACTIVATE);
        Pump(700);
        POINT before = WindowAt(late), cell = CellOnScreen(t[0], t[1]);
        PutCursor(cell.x, cell.y);
        ShowWindow(late, SW_HIDE);
        MouseInput(cell.x, cell.y, MOUSEEVENTF_RIGHTDOWN);
        MouseInput(cell.x, cell.y, MOUSEEVENTF_RIGHTUP);
        int dx = (column - t[0]) * sw, dy = (row - t[1]) * sh;
        column = t[0];
        row = t[1];
        ExpectWindowAt("probe-switched", probe, 60 - column * sw, 60 - row * sh, 2000);
        Pump(300);
        caught = WindowIsAt(late, before.x + dx, before.y + dy);
        if (caught)
            break;
    }
    Report(caught, "moved-hidden", "the switch moved the window hidden just before it",
           "%s after %d tries", caught ? "moved" : "never moved", tries);
    PutCursor(320, 240);
    long code = QuitFromTrayMenu(column, row);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    ExpectGathered("gathered", both, 3000);
    Report(!IsWindowVisible(late), "still-hidden", "the window still hidden",
           IsWindowVisible(late) ? "shown" : "hidden");
}

// --- The program's death ------------------------------------------------------------

// Two counted windows in each quadrant of the 2 x 2 grid, clear of the
// middle of each pager cell (where the active cell's colour is read), the
// first one of (0,0) active.
static std::vector<Placed> StageTwoPerQuadrant()
{
    static const char *const names[8] = {"0-0 a", "0-0 b", "1-0 a", "1-0 b",
                                         "0-1 a", "0-1 b", "1-1 a", "1-1 b"};
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    std::vector<Placed> placed;
    for (int q = 0; q < 4; ++q)
        for (int k = 0; k < 2; ++k) {
            int x = (q % 2) * sw + (k ? 420 : 30), y = (q / 2) * sh + (k ? 300 : 30);
            const char *name = names[2 * q + k];
            placed.push_back({name, StageCounted(name, x, y, 150, 100, q == 0 && k == 0), x, y});
        }
    return placed;
}

// The pager's four cells: the given one in the active colour, the others in
// the background colour, read at their middles.
static void ExpectActiveCell(const char *name, int column, int row)
{
    const DWORD active = Rgb(192, 192, 192), background = Rgb(115, 215, 245);
    auto painted = [&](const Shot &shot) {
        for (int q = 0; q < 4; ++q) {
            POINT p = CellOnScreen(q % 2, q / 2);
            DWORD want = (q % 2 == column && q / 2 == row) ? active : background;
            if (shot.At(p.x, p.y) != want)
                return false;
        }
        return true;
    };
    Shot shot;
    WaitFor(3000, [&] {
        shot = CaptureScreen();
        return painted(shot);
    });
    char seen[160] = "", expected[64];
    for (int q = 0; q < 4; ++q) {
        POINT p = CellOnScreen(q % 2, q / 2);
        DWORD c = shot.At(p.x, p.y);
        std::snprintf(seen + std::strlen(seen), sizeof seen - std::strlen(seen),
                      "%s(%d,%d) RGB (%lu, %lu, %lu)", q ? ", " : "", q % 2, q / 2, c >> 16,
                      (c >> 8) & 255, c & 255);
    }
    std::snprintf(expected, sizeof expected, "cell (%d,%d) grey, the others light blue", column,
                  row);
    Report(painted(shot), name, expected, "%s", seen);
}

static std::vector<std::string> MovedWindows(const std::vector<Placed> &placed)
{
    std::vector<std::string> moved;
    for (const Placed &p : placed) {
        MoveRecord *r = MoveRecordOf(p.window);
        if (r && r->moves > 0)
            moved.push_back(std::string(p.name) + " " + std::to_string(r->moves) + "x");
    }
    return moved;
}

// Switched to (1,1) with a real click, the program is ended from outside
// without a chance to clean up (TerminateProcess). Started again, it resumes
// in (1,1): no window moves, the pager and the tray picture show (1,1), a
// click on (0,0) brings that quadrant's windows in, and Quit gathers them all.
static void CheckKillResume()
{
    ResetSettings();
    std::vector<Placed> placed = StageTwoPerQuadrant();
    if (!StartProgram() || !PagerWindow())
        return;
    ClickCellWithMouse(1, 1);
    bool switched = SwitchedTo(placed, 1, 1, 3000);
    Report(switched, "switched", "all eight moved by (-640, -480)", "not moved: %s",
           Names(NotAt(placed, -640, -480)).c_str());
    DWORD column = 9, row = 9;
    bool kept = WaitFor(2000, [&] {
        return RunningMark() == 1 && ReadSessionDword("ActiveColumn", &column) &&
               ReadSessionDword("ActiveRow", &row) && column == 1 && row == 1;
    });
    Report(kept, "session-kept", "\"Session\": Running 1, ActiveColumn 1, ActiveRow 1",
           "Running %ld, ActiveColumn %lu, ActiveRow %lu", RunningMark(), column, row);
    PutCursor(320, 240);
    Pump(300);
    KillProgram();

    ResetMoveCounts();
    if (!StartProgram() || !PagerWindow())
        return;
    // StartProgram has waited 700 ms after the main window came.
    Pump(1300);
    std::vector<std::string> moved = MovedWindows(placed);
    Report(moved.empty(), "nothing-moved", "no window moved in the 2 s after the start",
           "moved: %s", Names(moved).c_str());
    Report(NotAt(placed, -640, -480).empty(), "where-they-were", "every window where it was",
           "elsewhere: %s", Names(NotAt(placed, -640, -480)).c_str());
    ExpectActiveCell("pager-1-1", 1, 1);
    IconPicture cell11 = LoadProgramIcon(GridIconId(2, 2, 1, 1));
    POINT at = {-1, -1};
    WaitFor(2000, [&] { return (at = FindInTaskbar(cell11)).x >= 0; });
    Report(at.x >= 0, "tray-1-1", "the tray picture of (1,1)",
           at.x >= 0 ? "at (%ld, %ld)" : "not found", at.x, at.y);
    ExpectRunningMark("running-again", 1, 1000);

    ClickCellWithMouse(0, 0);
    switched = SwitchedTo(placed, 0, 0, 3000);
    Report(switched, "to-0-0", "a click on (0,0) puts every window at its first place",
           "elsewhere: %s", Names(NotAt(placed, 0, 0)).c_str());
    ExpectActiveCell("pager-0-0", 0, 0);
    long code = QuitFromTrayMenu(0, 0);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    ExpectGathered("gathered", placed, 3000);
    ExpectRunningMark("clean-end", 0, 1000);
}

// Whether the shell holds the icon of that (former) main window.
static bool TrayHoldsIconOf(HWND main)
{
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = main;
    data.uID = TrayId;
    return Shell_NotifyIconA(NIM_MODIFY, &data) != 0;
}

// With 75 windows in every quadrant (as many as the table holds) and (1,1)
// active, a thread started in the program's process at an invalid address:
// its exception goes unhandled. Within 1 s the program has ended, every
// window is on the screen, the tray icon is gone and the mark is cleared.
static void CheckCrashThread()
{
    ResetSettings();
    std::vector<Placed> placed = StageTwoPerQuadrant();
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    static char names[67][16];
    for (int i = 0; i < 67; ++i) {
        std::snprintf(names[i], sizeof names[i], "more %02d", i);
        int q = i % 4, x = (q % 2) * sw + 20 + (i * 37) % 460,
            y = (q / 2) * sh + 20 + (i * 23) % 340;
        placed.push_back({names[i], StageCounted(names[i], x, y, 110, 70, false), x, y});
    }
    if (!StartProgram() || !PagerWindow())
        return;
    ClickCellWithMouse(1, 1);
    bool switched = SwitchedTo(placed, 1, 1, 3000);
    Report(switched, "switched", "all 75 moved by (-640, -480)", "not moved: %s",
           Names(NotAt(placed, -640, -480)).c_str());
    PutCursor(320, 240);
    ExpectRunningMark("running", 1, 2000);
    HWND main = MainWindow();
    IconPicture cell11 = LoadProgramIcon(GridIconId(2, 2, 1, 1));
    POINT icon = {-1, -1};
    WaitFor(2000, [&] { return (icon = FindInTaskbar(cell11)).x >= 0; });
    Report(icon.x >= 0 && TrayHoldsIconOf(main), "icon-before", "the tray icon there",
           icon.x >= 0 ? "at (%ld, %ld)" : "not found", icon.x, icon.y);
    Pump(500);
    ResetMoveCounts();

    DWORD start = GetTickCount();
    // Address 1 is never mapped: the thread faults on its first instruction.
    HANDLE thread = CreateRemoteThread(Program.hProcess, nullptr, 0, (LPTHREAD_START_ROUTINE)1,
                                       nullptr, 0, nullptr);
    Report(thread != nullptr, "thread", "a thread started in the program",
           thread ? "started" : "error %lu", GetLastError());
    if (!thread)
        return;
    CloseHandle(thread);
    DWORD endedAt = 0;
    bool gathered = WaitFor(
        3000,
        [&] {
            if (!endedAt && WaitForSingleObject(Program.hProcess, 0) == WAIT_OBJECT_0)
                endedAt = GetTickCount();
            return endedAt && NotGathered(placed).empty();
        },
        5);
    DWORD lastMove = start;
    for (const Placed &p : placed) {
        MoveRecord *r = MoveRecordOf(p.window);
        if (r && r->moves && (LONG)(r->lastMove - lastMove) > 0)
            lastMove = r->lastMove;
    }
    DWORD code = 0;
    GetExitCodeProcess(Program.hProcess, &code);
    std::printf("  crash: ended after %ld ms (exit code 0x%lx), last window on the screen after "
                "%lu ms\n",
                endedAt ? (long)(endedAt - start) : -1L, code, (unsigned long)(lastMove - start));
    Report(endedAt && endedAt - start <= 1000, "ended", "the program ended within 1 s",
           endedAt ? "after %lu ms" : "still running after 3 s", (unsigned long)(endedAt - start));
    Report(gathered && lastMove - start <= 1000, "gathered-1s",
           "every window on its place on the screen within 1 s",
           "the last move after %lu ms; not there after 3 s: %s", (unsigned long)(lastMove - start),
           gathered ? "none" : Names(NotGathered(placed)).c_str());
    ExpectGathered("gathered", placed, 0);
    POINT still = FindInTaskbar(cell11);
    bool held = TrayHoldsIconOf(main);
    Report(still.x < 0 && !held, "icon-gone", "no tray icon of the program", "picture %s, icon %s",
           still.x >= 0 ? "still shown" : "gone", held ? "held" : "gone");
    ExpectRunningMark("mark-cleared", 0, 0);
}

// --- A window that fights the rescue ----------------------------------------------

// One fight of `ms` with the probe on the program's main window and the
// same probe on an idle window of ours beside it.
static void FightRound(const char *name, const std::vector<POINT> &outside, DWORD ms,
                       const IdleAnswerer &idle)
{
    ReplyProbe program, control;
    StartReplyProbe(program, MainWindow());
    StartReplyProbe(control, idle.window);
    StartFight(outside);
    Pump(ms);
    StopFight();
    StopReplyProbe(program);
    StopReplyProbe(control);
    ReplyFigures f = FiguresOf(program, control), c = FiguresOf(control, control);
    std::printf("  %s: %d rescues; program: %d replies, median %.1f ms, longest %.1f ms, %d over "
                "100 ms (%d while the idle window was slow too), %d unanswered; idle window: "
                "longest %.1f ms\n",
                name, Fight.rescues, f.replies, f.medianMs, f.longestMs, f.over100, f.overLoaded,
                f.unanswered, c.longestMs);
    char what[64];
    std::snprintf(what, sizeof what, "%s-rescued", name);
    // A periodic scan every 500 ms finds it outside about 20 times in 10 s.
    Report(Fight.rescues >= 5, what, "brought back again and again (5 times or more)", "%d times",
           Fight.rescues);
    std::snprintf(what, sizeof what, "%s-answers", name);
    Report(f.replies > 0 && f.unanswered == 0, what, "every probe answered within 2 s",
           "%d of %d unanswered", f.unanswered, f.replies);
    std::snprintf(what, sizeof what, "%s-longest", name);
    // A reply is the machine's, not the program's, when our idle window was
    // slow (over 50 ms) at the same moment; none may reach a rescue's old
    // wait whatever the load.
    Report(f.longestUnloadedMs < SlowReplyMs && f.longestMs < 500, what,
           "no reply over 100 ms (but those when our idle window was slow too), none of 500 ms",
           "longest %.1f ms, %.1f ms with the machine not slow", f.longestMs, f.longestUnloadedMs);
}

// A window that jumps outside the whole virtual area after each rescue, for
// 10 s, then one that goes back to the same place outside each time: the
// program answers a probe's WM_NULL within 100 ms throughout.
static void CheckRescueFight()
{
    ResetSettings();
    RegisterFighterClass();
    Fight = FightState{};
    Fight.window = StageWindowOfClass(FIGHTER_CLASS, "Fighting window", 200, 150, 200, 150, false);
    HWND probe = StageWindow("Probe window", 60, 60, 160, 100, true);
    IdleAnswerer idle;
    if (!StartIdleAnswerer(idle)) {
        Report(false, "idle-window", "an idle window of ours", "none");
        return;
    }
    if (!StartProgram() || !PagerWindow()) {
        StopIdleAnswerer(idle);
        return;
    }
    FightRound("jumping", {{3000, 100}, {-1500, 200}, {200, 2500}, {150, -1800}}, 10000, idle);
    FightRound("returning", {{3000, 100}}, 10000, idle);
    StopIdleAnswerer(idle);
    // Left outside, it is brought back once more and stays.
    ExpectWindowAt("back", Fight.window, 440, 100, 3000);
    Report(WindowIsAt(probe, 60, 60), "probe", "the other window untouched", "(%ld, %ld)",
           WindowAt(probe).x, WindowAt(probe).y);
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    Fight = FightState{};
}
