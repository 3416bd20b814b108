// Random sessions of the whole program, from WinMain to its end, in virtual
// time. Each session is made from its seed alone, so a failing one replays:
//
//   OSTRELVOV_SOAK_SEED=<seed> soak_session_test --gtest_filter=SoakSessionReplay.Replay
//
// OSTRELVOV_SOAK_SESSIONS sets how many sessions the batches run in all
// (default 1000), OSTRELVOV_SOAK_BASE the seed of the first one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/settings_input.h"
#include "support/program.h"

namespace {

// Random sessions are split over a fixed set of batches. A session stages windows and stored
// settings, draws a timetable of user actions, and lets RunWinMain play it in virtual time.
// Responders stand in for the user at message boxes, menus and dialogs, and advance the clock
// inside them, so further actions can come due while one is open. Checks run during the actions,
// at the ending and after WinMain returns, and collect failures as text instead of stopping. The
// session object, the simulated system and the generation counter are shared state, so sessions in
// one process must run one after another.
const int BatchCount = 8;

// Steps still scheduled when a session ends must not touch the next one: each
// carries the generation it was made in.
unsigned CurrentGeneration = 0;

// An unset or empty variable gives the fallback. Text that does not start with a number becomes 0
// through atoi, not the fallback.
int EnvInt(const char *name, int fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// OSTRELVOV_SOAK_VERBOSE=1 prints every step of a replayed session.
bool Verbose()
{
    return EnvInt("OSTRELVOV_SOAK_VERBOSE", 0) != 0;
}

struct ScreenSize {
    int w, h;
};
// Distinct widths: the program notices a resolution change by the width.
const ScreenSize Screens[] = {{640, 480}, {800, 600}, {1024, 768}};

// Turning on or off and Quit are left out on purpose: Step and FinalStep send those themselves,
// under their own conditions.
const int Commands[] = {
    CMD_HELP,
    CMD_ABOUT,
    CMD_BACKGROUND_COLOR,
    CMD_BOX_COLOR,
    CMD_GRID_COLOR,
    CMD_OUTLINE_COLOR,
    CMD_WINDOW_TITLES,
    CMD_MOTION_SWITCHING,
    CMD_SENSITIVITY_SPEEDY,
    CMD_SENSITIVITY_FAST,
    CMD_SENSITIVITY_MEDIUM,
    CMD_SENSITIVITY_SLOW,
    CMD_SENSITIVITY_SLUGGISH,
    CMD_ROWS_1,
    CMD_ROWS_3,
    CMD_COLUMNS_1,
    CMD_COLUMNS_3,
    CMD_ACTIVE_BACKGROUND_COLOR,
    CMD_ACTIVE_GRIDLINE_COLOR,
    CMD_GRIDLINE_SOLID,
    CMD_GRIDLINE_DASHED,
    CMD_GRIDLINE_DOTTED,
    CMD_SWITCH_TO_ACTIVE,
    CMD_WRAPPING,
};

// AddWindow draws its index with Pick(8), so that number has to change together with the length of
// this list.
const char *const OddTitles[] = {
    "",
    "Program Manager",
    "Program Manager ",
    "TD32",
    "Norton System Doctor",
    "Microsoft Office Shortcut Bar",
    "A caption that is much longer than thirty-three characters",
    "Windows Screen Saver",
};

// One random session. Everything it does comes from `rng`.
class Session {
  public:
    explicit Session(unsigned seed) : rng_(seed) {}

    // Runs the session; returns the failures seen (empty when it passed).
    std::vector<std::string> Run();

  private:
    // The flag is the session's own record, set when it stages or maximizes the window and not
    // cleared afterwards. Step reads it to leave maximized windows where they are.
    struct Staged {
        HWND handle;
        bool maximized;
    };

    // Gives 0 to n - 1. The distribution needs n to be at least 1, so callers that pick from a
    // list test for an empty one first.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // Uses up one draw and compares it with the percentage: Chance(30) holds for 0 to 29,
    // Chance(0) for none of the values.
    bool Chance(int percent) { return Pick(100) < percent; }

    // Only records the failure, and the session goes on, so one run can gather several. The time
    // is counted from the start of the session, which makes it comparable with the verbose output
    // of a replay.
    void Fail(const char *file, int line, const std::string &what)
    {
        std::ostringstream s;
        s << file << ":" << line << ": at " << simwin::Now() - start_ << " ms: " << what;
        failures_.push_back(s.str());
    }

    void SetUpDesktop();
    void SetUpResponders();
    HWND AddWindow(int quadrantColumn, int quadrantRow);
    void RemoveWindow(size_t i);
    std::vector<ProgramStep> MakeSteps();
    void Step();
    void FinalStep(int kind);
    void CheckInvariants(const char *file, int line);
    void CheckOnScreen(const char *file, int line, const char *after);
    void CheckNothingLeft(const char *file, int line);
    void Maximize(HWND window);
    void BoxDrag();
    void PagerMove();
    bool PagerUsable() const { return Pager.PagerWindow && IsWindowVisible(Pager.PagerWindow); }

    // All draws share this one sequence, so adding, removing or reordering a draw changes
    // everything after it, and a seed noted earlier then gives a different session. The standard
    // leaves the distribution's algorithm open, so a seed is also tied to the library it ran with.
    std::mt19937 rng_;
    std::vector<std::string> failures_;
    std::vector<Staged> windows_;
    std::vector<HWND> savers_;
    ScreenSize screen_ = {640, 480};
    bool resizes_ = false;  // resolution changes in this session (then nothing is maximized)
    DWORD start_ = 0;
    // FinalStep waits until 700 ms have passed since this time. Run sets it to 1000 ms before the
    // start, so a session without a resolution change does not wait.
    DWORD lastResize_ = 0;
    // Counts the responders that are advancing the clock right now. They stop doing so at a depth
    // of 2, which bounds the nesting when a step inside one box opens another. FinalStep and the
    // Turn Off step wait for 0.
    int modalDepth_ = 0;
    bool ended_ = false;
    int hookAction_ = 0;  // what the enumeration hook does next: 0 nothing, 1 destroy, 2 create
    int hookIndex_ = 0;
    // Counts taken in Run before anything is staged; CheckNothingLeft compares with them at the
    // end.
    int baseWindows_ = 0, baseGdi_ = 0, baseDc_ = 0, baseMenus_ = 0;
};

#define SOAK_FAIL(what) Fail(__FILE__, __LINE__, what)

void Session::SetUpDesktop()
{
    // The settings of the previous session must go first: in about 30 percent of sessions nothing
    // is stored, and the program then has to start without them.
    simwin::RegDeleteTree(HKEY_CURRENT_USER, "SOFTWARE\\Ostrel Inc.");
    int rows = 2, columns = 2;
    if (Chance(70)) {
        rows = Between(1, 3);
        columns = Between(1, 3);
        const int sensitivities[] = {0, 1, 2, 4, 6};
        StageStoredSettings({{"Rows", (DWORD)rows},
                             {"Columns", (DWORD)columns},
                             {"StartSeen", (DWORD)!Chance(15)},
                             {"SwitchToActive", (DWORD)Chance(60)},
                             {"AQSOn", (DWORD)Chance(70)},
                             {"Wrapping", (DWORD)Chance(50)},
                             {"ToolTipsOn", (DWORD)Chance(70)},
                             {"AQSSensitivity", (DWORD)sensitivities[Pick(5)]}});
    }
    screen_ = Screens[Pick(3)];
    simwin::SetScreenSize(screen_.w, screen_.h);
    simwin::SetCursorPosition(screen_.w / 2, screen_.h / 2);
    simwin::SetForeground(nullptr);
    // Has to be drawn before the windows are added, because AddWindow reads it to decide whether a
    // window may be staged maximized.
    resizes_ = Chance(20);
    // A few sessions start with a crowd of 80 windows, the others with 0 to 16.
    int count = Chance(3) ? 80 : Between(0, 16);
    for (int i = 0; i < count; i++)
        AddWindow(Pick(columns), Pick(rows));
}

// A window in the given quadrant, seen from quadrant (0,0).
HWND Session::AddWindow(int column, int row)
{
    simwin::WindowSpec staged;
    staged.title = Chance(10) ? OddTitles[Pick(8)] : "Window " + std::to_string(Pick(1000));
    staged.className = Chance(5) ? "tty" : "SoakWindow";
    // The size is at most half the screen and the offset leaves room for it, so a normal window
    // starts wholly inside its quadrant. On a 640 wide screen a window 200 wide gets an offset of
    // 0 to 440, and its right edge ends at 640 at the latest.
    int w = Between(40, screen_.w / 2), h = Between(30, screen_.h / 2);
    int x = column * screen_.w + Between(0, screen_.w - w),
        y = row * screen_.h + Between(0, screen_.h - h);
    staged.rect = {x, y, x + w, y + h};
    bool maximized = false;
    switch (Pick(10)) {
    case 0:
        staged.showCmd = SW_SHOWMINIMIZED;
        break;
    case 1:
        if (!resizes_) {
            staged.showCmd = SW_SHOWMAXIMIZED;
            // The frame lies 4 pixels outside the quadrant on each side. On a 640 x 480 screen,
            // column 1 and row 0 give (636, -4, 1284, 484).
            staged.rect = {column * screen_.w - 4, row * screen_.h - 4,
                           (column + 1) * screen_.w + 4, (row + 1) * screen_.h + 4};
            maximized = true;
        }
        break;
    case 2:
        staged.visible = false;
        break;
    default:
        break;
    }
    HWND handle = simwin::StageWindow(staged);
    windows_.push_back({handle, maximized});
    return handle;
}

// Erasing shifts the later entries down. The enumeration hook can call this in the middle of a
// scan, so code that runs program calls should hold on to a handle and not to an index.
void Session::RemoveWindow(size_t i)
{
    simwin::DestroyStagedWindow(windows_[i].handle);
    windows_.erase(windows_.begin() + i);
}

void Session::Maximize(HWND window)
{
    // Maximized as the system does it: over the screen, frame outside it.
    ShowWindow(window, SW_MAXIMIZE);
    // Width and height grow by 8 to make up for the shift of -4: at 640 x 480 the window covers
    // (-4, -4, 644, 484), the same frame AddWindow stages for quadrant (0,0).
    SetWindowPos(window, nullptr, -4, -4, screen_.w + 8, screen_.h + 8,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Each responder answers in place of the user when the program opens something modal. They capture
// this session, so Run has to take them down again before the object goes away.
void Session::SetUpResponders()
{
    simwin::SetMessageBoxResponder([this](const simwin::MessageBoxRecord &) {
        CheckInvariants(__FILE__, __LINE__);
        if (modalDepth_ < 2) {
            modalDepth_++;
            // One box in three closes at once; the others stay open for 50 to 1500 ms of virtual
            // time, during which scheduled steps can run.
            simwin::Advance(Pick(3) == 0 ? 0 : Between(50, 1500));
            modalDepth_--;
        }
        return IDOK;
    });
    simwin::SetMenuResponder([this](const simwin::TrackedMenu &menu) -> UINT {
        if (modalDepth_ < 2 && Chance(50)) {
            modalDepth_++;
            simwin::Advance(Between(50, 800));
            modalDepth_--;
        }
        // An answer of 0 means that the menu was dismissed without a choice.
        if (Chance(30))
            return 0u;
        // Any selectable item but Quit, which is the session's own ending.
        std::vector<UINT> ids;
        // Walks the menu and its submenus with an explicit stack, so items at any depth are
        // equally likely to be picked. Separators, grayed items and the submenu headings
        // themselves are passed over.
        std::vector<HMENU> menus = {menu.menu};
        while (!menus.empty()) {
            HMENU m = menus.back();
            menus.pop_back();
            for (const simwin::MenuItem &item : simwin::MenuItems(m)) {
                if (item.submenu)
                    menus.push_back(item.submenu);
                else if (!item.separator && !item.grayed && item.id != CMD_QUIT)
                    ids.push_back(item.id);
            }
        }
        return ids.empty() ? 0u : ids[Pick((int)ids.size())];
    });
    simwin::SetColorResponder([this](CHOOSECOLORA &choice) {
        if (modalDepth_ < 2) {
            modalDepth_++;
            simwin::Advance(Between(0, 1000));
            modalDepth_--;
        }
        // The mask keeps the three color bytes of a COLORREF. The result is filled in even when
        // the dialog is then cancelled, so the program has to go by the return value to tell the
        // two apart.
        choice.rgbResult = (COLORREF)(rng_() & 0xFFFFFF);
        // CHOOSECOLOR defines the custom colors as an array of 16 entries, hence the index range.
        if (choice.lpCustColors && Chance(30))
            choice.lpCustColors[Pick(16)] = (COLORREF)(rng_() & 0xFFFFFF);
        return Chance(60);
    });
    simwin::SetDialogResponder([this](HWND dialog) {
        if (modalDepth_ < 2) {
            modalDepth_++;
            simwin::Advance(Between(0, 1000));
            modalDepth_--;
        }
        // The default push button closes both dialogs.
        for (const simwin::ControlInfo &c : simwin::DialogControls(dialog))
            if (c.className == "Button" && (c.style & 0x0F) == BS_DEFPUSHBUTTON) {
                // The low four bits of a button's style hold its type, which is why the test masks
                // them. The function returns right after the click so that the dialog is not
                // clicked a second time by the fallback below.
                simwin::ClickButton(dialog, c.id);
                return;
            }
        simwin::ClickButton(dialog, IDOK);
    });
    // Changes the set of windows while the program is enumerating it. The action stays armed until
    // a scan reaches hookIndex_, so a short scan leaves it for a later one.
    simwin::SetEnumerationHook([this](int index, HWND) {
        if (hookAction_ == 0 || index != hookIndex_)
            return;
        int action = hookAction_;
        // Disarmed before acting, so one arming makes at most one change, even if the change leads
        // to another enumeration.
        hookAction_ = 0;
        if (action == 1 && !windows_.empty())
            RemoveWindow(Pick((int)windows_.size()));
        else if (action == 2)
            AddWindow(0, 0);
    });
}

// Holds at any moment once the program has started, also in the middle of a message box, which is
// why the steps and the message box responder both call it. Quadrants count from 0: with 3 columns
// the active one is 0 to 2.
void Session::CheckInvariants(const char *file, int line)
{
    const DeskGeometryRecord &g = DeskGeometry;
    if (App.MainWindow == nullptr || g.ScreenW == 0)
        return;  // not started yet
    if (g.Rows < 1 || g.Rows > 3 || g.Columns < 1 || g.Columns > 3)
        Fail(file, line,
             "grid " + std::to_string(g.Columns) + " x " + std::to_string(g.Rows) +
                 " outside 1 to 3");
    if (g.ActiveQuadrant.Column < 0 || g.ActiveQuadrant.Column >= g.Columns ||
        g.ActiveQuadrant.Row < 0 || g.ActiveQuadrant.Row >= g.Rows)
        Fail(file, line,
             "active quadrant (" + std::to_string(g.ActiveQuadrant.Column) + "," +
                 std::to_string(g.ActiveQuadrant.Row) + ") outside the grid");
    if (WindowTable.Count < 0 || WindowTable.Count > MaxTabledWindows)
        Fail(file, line, "table count " + std::to_string(WindowTable.Count));
}

// Every tabled window belongs to the visible screen by the program's own rule:
// its reference point (left + 32, top + 32) lies in the screen, the right and
// bottom edges included: gathering leaves a window at ScreenW - 32, where 32
// pixels of it still show, and moves it left only beyond that. A maximized
// window keeps its offset within its quadrant (a drag that took it for a
// normal one may have shifted it): it must overlap the screen.
void Session::CheckOnScreen(const char *file, int line, const char *after)
{
    int w = DeskGeometry.ScreenW, h = DeskGeometry.ScreenH;
    // The second bound keeps the loop inside the array even when the count itself is wrong, which
    // CheckInvariants reports.
    for (int i = 0; i < WindowTable.Count && i < MaxTabledWindows; i++) {
        HWND window = WindowTable.Records[i].Handle;
        // The session may have destroyed a window since the table was filled; such a record has no
        // position to check.
        if (!IsWindow(window))
            continue;
        RECT r = simwin::WindowRectOf(window);
        // Widened before adding, so that a coordinate near the limit of int cannot overflow.
        long long px = (long long)r.left + 32, py = (long long)r.top + 32;
        // On a 640 wide screen a normal window with left at 608 has its reference point at 640 and
        // passes; at 609 it fails. A maximized window that merely touches the edge, with right at
        // 0, does not count as overlapping.
        bool on = WindowTable.Records[i].Kind == WindowKind::Maximized
                      ? r.right > 0 && r.left < w && r.bottom > 0 && r.top < h
                      : px >= 0 && px <= w && py >= 0 && py <= h;
        if (!on) {
            std::ostringstream s;
            s << "after " << after << ": tabled window " << i << " \""
              << WindowTable.Records[i].Title << "\" at (" << r.left << ", " << r.top << ", "
              << r.right << ", " << r.bottom << ") is not on the " << w << " x " << h << " screen";
            Fail(file, line, s.str());
        }
    }
}

// A count that fell is a failure as well as one that rose, since it means something from before
// the session was released. The session's own staged windows must be destroyed before this runs.
void Session::CheckNothingLeft(const char *file, int line)
{
    auto expectCount = [&](const char *what, int now, int before) {
        if (now != before)
            Fail(file, line,
                 std::string(what) + " alive: " + std::to_string(now) + ", before the session " +
                     std::to_string(before));
    };
    expectCount("windows", simwin::LiveWindowCount(), baseWindows_);
    expectCount("GDI objects", simwin::LiveGdiObjectCount(), baseGdi_);
    expectCount("device contexts", simwin::LiveDcCount(), baseDc_);
    expectCount("menus", simwin::LiveMenuCount(), baseMenus_);
    if (!simwin::TrayIcons().empty())
        Fail(file, line, "a tray icon is left");
}

// Presses on the box of a random tabled window, drags it about and lets go. With 0 moves it is a
// plain click on the box.
void Session::BoxDrag()
{
    if (!PagerUsable() || WindowTable.Count == 0)
        return;
    const DeskGeometryRecord &g = DeskGeometry;
    const WindowRecord &rec = WindowTable.Records[Pick(WindowTable.Count)];
    // The middle of the record's box, in pager client pixels.
    long long cx = ((long long)rec.Rect.left + rec.Rect.right) / 2 +
                   (long long)g.ActiveQuadrant.Column * g.ScreenW;
    long long cy = ((long long)rec.Rect.top + rec.Rect.bottom) / 2 +
                   (long long)g.ActiveQuadrant.Row * g.ScreenH;
    int x = (int)(cx * Pager.ScaleX), y = (int)(cy * Pager.ScaleY);
    HWND pager = Pager.PagerWindow;
    simwin::MouseButton(pager, WM_LBUTTONDOWN, x, y);
    int moves = Between(0, 6);
    for (int i = 0; i < moves; i++) {
        // The offsets add up, so six moves can carry the cursor as far as 90 pixels from the box
        // in each direction, possibly out of the pager.
        x += Between(-15, 15);
        y += Between(-15, 15);
        simwin::MouseMove(pager, x, y);
    }
    simwin::MouseButton(pager, WM_LBUTTONUP, x, y);
}

// Presses at a random point of the pager, or double clicks there, then moves the mouse. Unlike in
// BoxDrag, the moves stay within 6 pixels of the starting point and do not add up.
void Session::PagerMove()
{
    if (!PagerUsable())
        return;
    HWND pager = Pager.PagerWindow;
    int x = Between(0, Pager.PagerClientW), y = Between(0, Pager.PagerClientH);
    if (Chance(30)) {
        simwin::LeftClick(pager, x, y);
        simwin::LeftClick(pager, x, y);  // a double click
    } else {
        simwin::MouseButton(pager, WM_LBUTTONDOWN, x, y);
    }
    int moves = Between(1, 5);
    for (int i = 0; i < moves; i++)
        simwin::MouseMove(pager, x + Between(-6, 6), y + Between(-6, 6));
    // One time in five the release is left out, so after a plain press the following steps run
    // with the drag still under way.
    if (Chance(80))
        simwin::MouseButton(pager, WM_LBUTTONUP, x, y);
}

// Does one random action. It can run inside a responder's clock advance, so the program may have a
// box or menu open, and the conditions below test what each action needs.
void Session::Step()
{
    CheckInvariants(__FILE__, __LINE__);
    // Kept as a handle, since the list can change while the program handles an action. It is null
    // when no window is left.
    HWND any = windows_.empty() ? nullptr : windows_[Pick((int)windows_.size())].handle;
    bool anyMaximized = false;
    for (const Staged &s : windows_)
        if (s.handle == any)
            anyMaximized = s.maximized;
    // Numbers 0 to 18 have a case; 19 lets the time pass without an action.
    int action = Pick(20);
    if (Verbose())
        std::printf("  %5lu ms: action %d, quadrant (%d,%d) of %dx%d, pager %d %dx%d, on %d, %d "
                    "tabled, drag %d, move %d, modal %d\n",
                    (unsigned long)(simwin::Now() - start_), action,
                    DeskGeometry.ActiveQuadrant.Column, DeskGeometry.ActiveQuadrant.Row,
                    DeskGeometry.Columns, DeskGeometry.Rows, Pager.PagerState, Pager.PagerClientW,
                    Pager.PagerClientH, TrayMenus.Enabled, WindowTable.Count, Pager.BoxDragActive,
                    Pager.PagerMoveActive, modalDepth_);
    // While the program is off, 40 percent of the steps do nothing but turn it on again, so that
    // sessions do not spend most of their time switched off.
    if (App.MainWindow && !TrayMenus.Enabled && Chance(40)) {
        SendMessageA(App.MainWindow, WM_COMMAND, MAKEWPARAM(CMD_TURN_ON_OFF, 0), 0);
        return;
    }
    switch (action) {
    case 0:
    case 1:  // the user moves a window, sometimes far away
        if (any && !anyMaximized) {
            // One move in ten reaches up to four screens away instead of one: at 640 wide, from
            // -2560 to 2560.
            int span = Chance(10) ? 4 : 1;
            SetWindowPos(any, nullptr, Between(-span * screen_.w, span * screen_.w),
                         Between(-span * screen_.h, span * screen_.h), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case 2:
        if (any && !anyMaximized)
            ShowWindow(any, Chance(50) ? SW_MINIMIZE : SW_RESTORE);
        break;
    case 3:
        // Not in sessions with resolution changes, because the window's size is worked out from
        // the current screen and would no longer fit the new one.
        if (any && !resizes_ && !anyMaximized && Chance(50)) {
            Maximize(any);
            for (Staged &s : windows_)
                if (s.handle == any)
                    s.maximized = true;
        }
        break;
    case 4:
        // The limit applies to this action alone; the enumeration hook adds its window without
        // asking.
        if (windows_.size() < 90)
            AddWindow(0, 0);
        break;
    case 5:
        if (!windows_.empty())
            RemoveWindow(Pick((int)windows_.size()));
        break;
    case 6:  // a window comes or goes in the middle of the next scan
        // Replaces an action that is still armed and has not fired yet.
        hookAction_ = Between(1, 2);
        hookIndex_ = Pick(6);
        break;
    case 7:
    case 8:
        if (PagerUsable())
            simwin::MouseButton(Pager.PagerWindow, WM_RBUTTONDOWN, Between(0, Pager.PagerClientW),
                                Between(0, Pager.PagerClientH));
        break;
    case 9: {  // the cursor rests at an edge, or leaves it
        // 0 and 1 stand for the left and right edge, 2 and 3 for top and bottom, and 4 for a point
        // drawn from the whole screen.
        int edge = Pick(5);
        int x = edge == 0 ? 0 : edge == 1 ? screen_.w - 1 : Between(0, screen_.w - 1);
        int y = edge == 2 ? 0 : edge == 3 ? screen_.h - 1 : Between(0, screen_.h - 1);
        simwin::SetCursorPosition(x, y);
        break;
    }
    case 10:
        simwin::SetForeground(any);
        break;
    case 11:
        BoxDrag();
        break;
    case 12:
        PagerMove();
        break;
    case 13:
        if (App.MainWindow)
            SendMessageA(App.MainWindow, WM_COMMAND,
                         MAKEWPARAM(Commands[Pick(sizeof Commands / sizeof Commands[0])], 0), 0);
        break;
    case 14:
        // Off now and then, and soon on again.
        if (App.MainWindow && modalDepth_ == 0 && TrayMenus.Enabled && Chance(25)) {
            SendMessageA(App.MainWindow, WM_COMMAND, MAKEWPARAM(CMD_TURN_ON_OFF, 0), 0);
            // Tested again because the command is a toggle and the check makes sense only if the
            // program is really off now.
            if (!TrayMenus.Enabled)
                CheckOnScreen(__FILE__, __LINE__, "Turn Off");
        }
        break;
    case 15:
        if (resizes_) {
            // The new size may equal the old one. The time is noted all the same, which at worst
            // delays the ending a little.
            screen_ = Screens[Pick(3)];
            simwin::SetScreenSize(screen_.w, screen_.h);
            lastResize_ = simwin::Now();
        } else if (PagerUsable()) {
            // Hover over the pager: the title tooltip.
            simwin::MouseMove(Pager.PagerWindow, Between(0, Pager.PagerClientW),
                              Between(0, Pager.PagerClientH));
        }
        break;
    case 16:
        // These windows are kept apart from windows_, so the other actions do not move or remove
        // them. The newest goes first, and Run destroys those left at the end.
        if (savers_.empty() || Chance(30)) {
            simwin::WindowSpec staged;
            staged.title = Chance(50) ? "Screen Saver" : "Windows Screen Saver";
            staged.rect = {0, 0, screen_.w, screen_.h};
            savers_.push_back(simwin::StageWindow(staged));
        } else {
            simwin::DestroyStagedWindow(savers_.back());
            savers_.pop_back();
        }
        break;
    case 17:
        if (App.MainWindow)
            simwin::ClickTrayIcon(TrayIconId, Chance(60) ? WM_LBUTTONDOWN : WM_RBUTTONDOWN);
        break;
    case 18:  // a window's caption changes
        // One byte value from 32 to 255 repeated up to 60 times: this covers empty captions and
        // bytes beyond ASCII, but no embedded zero.
        if (any)
            simwin::SetCaptionBytes(any, std::vector<char>(Between(0, 60), (char)Between(32, 255)));
        break;
    default:
        break;
    }
}

// Ends the session: Quit, end of the Windows session, or Turn Off and Quit.
void Session::FinalStep(int kind)
{
    if (ended_)
        return;
    // Not from inside a message box or menu, and only once a resolution
    // change has been noticed (the program compares widths every 500 ms).
    if (modalDepth_ > 0 || simwin::Now() - lastResize_ < 700 || App.MainWindow == nullptr) {
        unsigned generation = CurrentGeneration;
        simwin::ScheduleAfter(300, [this, kind, generation] {
            if (generation == CurrentGeneration)
                FinalStep(kind);
        });
        return;
    }
    // Set before the messages go out, so that a step coming due while the program handles them is
    // turned away.
    ended_ = true;
    // No window may come or go during the closing scans, since the checks below look at where the
    // windows ended up.
    hookAction_ = 0;
    CheckInvariants(__FILE__, __LINE__);
    HWND main = App.MainWindow;
    if (kind == 1) {
        SendMessageA(main, WM_QUERYENDSESSION, 0, 0);
        CheckOnScreen(__FILE__, __LINE__, "WM_QUERYENDSESSION");
    } else if (kind == 2 && TrayMenus.Enabled) {
        SendMessageA(main, WM_COMMAND, MAKEWPARAM(CMD_TURN_ON_OFF, 0), 0);
        CheckOnScreen(__FILE__, __LINE__, "Turn Off");
    }
    // Sent for each kind of ending, because it is what makes WinMain return; the other messages
    // come before it.
    SendMessageA(main, WM_COMMAND, MAKEWPARAM(CMD_QUIT, 0), 0);
}

std::vector<ProgramStep> Session::MakeSteps()
{
    std::vector<ProgramStep> steps;
    DWORD length = (DWORD)Between(2000, 9000);
    unsigned generation = CurrentGeneration;
    // Gaps of 20 to 400 ms give a session of 9 seconds roughly 40 steps. All times are drawn up
    // front, while the actions are drawn as the steps run.
    for (DWORD at = (DWORD)Between(0, 300); at < length; at += (DWORD)Between(20, 400))
        steps.push_back({at, [this, generation] {
                             // The generation must be compared first: in a later session this
                             // object no longer exists, and the short circuit keeps ended_ from
                             // being read.
                             if (generation == CurrentGeneration && !ended_)
                                 Step();
                         }});
    int kind = Pick(3);
    steps.push_back({length, [this, kind, generation] {
                         if (generation == CurrentGeneration)
                             FinalStep(kind);
                     }});
    return steps;
}

// The order matters: clear the program's state, take the base counts, stage the desktop, run,
// check, clean up and only then compare the counts.
std::vector<std::string> Session::Run()
{
    ResetProgramState();
    simwin::ClearMessageBoxes();
    simwin::ClearWindowMoves();
    // A fresh process: the classes of the previous run are gone.
    UnregisterClassA(MAIN_CLASS_NAME, simwin::ProgramInstance());
    UnregisterClassA(PAGER_CLASS_NAME, simwin::ProgramInstance());
    UnregisterClassA(TOOLTIP_CLASS_NAME, simwin::ProgramInstance());
    baseWindows_ = simwin::LiveWindowCount();
    baseGdi_ = simwin::LiveGdiObjectCount();
    baseDc_ = simwin::LiveDcCount();
    baseMenus_ = simwin::LiveMenuCount();
    start_ = simwin::Now();
    lastResize_ = start_ - 1000;
    // Ten minutes of virtual time, far beyond the 9 seconds that the steps of a session can span.
    simwin::SetTimeLimit(start_ + 10 * 60 * 1000);

    SetUpDesktop();
    SetUpResponders();
    std::vector<ProgramStep> steps = MakeSteps();
    int code = RunWinMain(steps);
    simwin::SetEnumerationHook(nullptr);
    if (code != 0)
        SOAK_FAIL("WinMain returned " + std::to_string(code));
    // Needs the staged windows still alive and the window table as the program left it, so it
    // comes before the cleanup; the table is reset at the start of the next run.
    CheckOnScreen(__FILE__, __LINE__, "Quit");
    // Whatever the menus changed, the save wrote every value as a number.
    for (const std::string &name : settingsinput::ValueNames()) {
        DWORD type = 0;
        std::vector<uint8_t> data;
        if (!simwin::RegRead(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, name, &type, &data) ||
            type != REG_DWORD || data.size() != 4)
            SOAK_FAIL("after Quit the stored " + name + " is not a 4-byte REG_DWORD");
    }

    for (const Staged &s : windows_)
        simwin::DestroyStagedWindow(s.handle);
    for (HWND saver : savers_)
        simwin::DestroyStagedWindow(saver);
    windows_.clear();
    savers_.clear();
    CheckNothingLeft(__FILE__, __LINE__);
    // Whatever is still scheduled belongs to this session: the generation
    // check turns it away when it comes due.
    CurrentGeneration++;
    simwin::SetMessageBoxResponder(nullptr);
    simwin::SetMenuResponder(nullptr);
    simwin::SetColorResponder(nullptr);
    simwin::SetDialogResponder(nullptr);
    return failures_;
}

// Takes sessions batch, batch + 8, batch + 16 and so on, so the batches together cover each number
// below the total once. With a total of 5, batches 5 to 7 have nothing to do and pass.
void RunSessions(int batch)
{
    int total = EnvInt("OSTRELVOV_SOAK_SESSIONS", 1000);
    unsigned base = (unsigned)EnvInt("OSTRELVOV_SOAK_BASE", 20261218);
    int reported = 0;
    for (int n = batch; n < total; n += BatchCount) {
        // Depends on the session number alone, not on the batch: with the default base, session 3
        // gets 20261218 + 23757 = 20284975. Unsigned arithmetic lets large values wrap around.
        unsigned seed = base + (unsigned)n * 7919u;
        std::vector<std::string> failures = Session(seed).Run();
        if (failures.empty())
            continue;
        std::ostringstream s;
        s << "soak session " << n << " (seed " << seed
          << ") failed; replay with OSTRELVOV_SOAK_SEED=" << seed
          << " soak_session_test --gtest_filter=SoakSessionReplay.Replay\n";
        // At most 8 failures are printed per session, and the batch stops after its third failing
        // session, which keeps the output readable when one fault hits many sessions.
        for (size_t i = 0; i < failures.size() && i < 8; i++)
            s << "  " << failures[i] << "\n";
        ADD_FAILURE() << s.str();
        if (++reported == 3)
            return;
    }
}

class SoakSession : public ::testing::TestWithParam<int> {};

TEST_P(SoakSession, RandomSessionsKeepWindowsReachableAndLeaveNothing)
{
    RunSessions(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Batches, SoakSession, ::testing::Range(0, BatchCount));

TEST(SoakSessionReplay, Replay)
{
    // -1 marks the variable as unset, so that an ordinary run of all tests skips this one.
    int seed = EnvInt("OSTRELVOV_SOAK_SEED", -1);
    if (seed == -1)
        GTEST_SKIP() << "set OSTRELVOV_SOAK_SEED to replay one session";
    std::vector<std::string> failures = Session((unsigned)seed).Run();
    for (const std::string &f : failures)
        ADD_FAILURE() << f;
}

}  // namespace
