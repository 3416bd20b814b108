// Switching by keyboard and carrying the active window along: the
// registered Ctrl+Alt hotkeys, "Activate Hotkeys" and "HotkeysOn".
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "support/checks.h"
#include "support/program.h"

namespace {

// Plain Ctrl+Alt combinations only switch; with Shift added they also take the foreground window
// along. The plain set is registered first, so it holds the lower thirteen ids.
const UINT CtrlAlt = MOD_CONTROL | MOD_ALT;
const UINT CtrlAltShift = MOD_CONTROL | MOD_ALT | MOD_SHIFT;
// The order counts twice: registered ids follow it, and so do the four columns of the tables in
// Grids. ArrowNames has to stay parallel to it.
const UINT Arrows[4] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
const char *const ArrowNames[4] = {"Left", "Right", "Up", "Down"};

// The user presses the combination; the program handles it at once.
void Press(UINT modifiers, UINT key)
{
    // A missing registration is reported but does not end the test, so the checks after the press
    // still show where the program ended up.
    EXPECT_TRUE(simwin::PressHotkey(modifiers, key))
        << "not registered: " << modifiers << "+" << key;
    simwin::Pump();
}

// A failed check on this prints only true or false, which is why Expect below adds the Text of
// both quadrants.
bool SameQuadrant(Quadrant a, Quadrant b)
{
    return a.Column == b.Column && a.Row == b.Row;
}

std::string Text(Quadrant q)
{
    return "(" + std::to_string(q.Column) + "," + std::to_string(q.Row) + ")";
}

// Counts the logged moves of one window since the log was last cleared. Each comparison adds 0 or
// 1.
int MovesOf(HWND window)
{
    int n = 0;
    for (const simwin::MoveRecord &m : simwin::WindowMoves())
        n += m.window == window;
    return n;
}

// --- Registration -------------------------------------------------------------

class AppHotkeys : public testing::Test {
  protected:
    // The program is not started here: the tests first stage settings or hold combinations, and
    // these have to be in place before StartProgram.
    void SetUp() override { UseDesktop(640, 480); }
};

TEST_F(AppHotkeys, TwentySixCombinationsOnTheMainWindowInOneIdRange)
{
    ASSERT_NE(StartProgram(), nullptr);
    // Built in id order, since entry i must have the id HotkeyIdFirst + i. Ctrl+Alt arrows take 0
    // to 3, its digits 4 to 12, and the Shift set 13 to 25; Ctrl+Alt+Shift+Right is therefore 14.
    std::vector<std::pair<UINT, UINT>> expected;
    for (UINT modifiers : {CtrlAlt, CtrlAltShift}) {
        for (UINT arrow : Arrows)
            expected.push_back({modifiers, arrow});
        // The virtual-key codes of the digit keys equal their characters, so '1' to '9' serve as
        // keys directly.
        for (UINT digit = '1'; digit <= '9'; digit++)
            expected.push_back({modifiers, digit});
    }
    std::vector<simwin::HotkeyRecord> registered = simwin::ProgramHotkeys();
    // Fatal on purpose: the loop indexes registered by the size of expected and would run past a
    // shorter list.
    ASSERT_EQ(registered.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(registered[i].window, App.MainWindow);
        EXPECT_EQ(registered[i].id, HotkeyIdFirst + (int)i);
        EXPECT_EQ(registered[i].modifiers, expected[i].first);
        EXPECT_EQ(registered[i].virtualKey, expected[i].second);
    }
    EXPECT_STREQ(TrayIconData.szTip, "Ostrel Virtual Window Manager");
}

// --- Switching: every key from every quadrant ------------------------------------

struct GridCase {
    const char *name;
    int columns, rows;
    std::vector<Quadrant> cells;  // in reading order: quadrant 1, 2, ...
    // For each quadrant, the quadrant number Left, Right, Up and Down lead
    // to (0: nowhere), without and with wrapping.
    std::vector<std::array<int, 4>> plain, wrapped;
};

// Reading a row: quadrant 3 of ThreeByThree is (2,0). Its plain row {2, 0, 0, 6} means Left to
// (1,0), Right and Up nowhere, Down to (2,1). Its wrapped row {2, 1, 9, 6} sends Right to the
// start of the same row, (0,0), and Up to the bottom of the same column, (2,2).
const GridCase Grids[] = {
    {"TwoByTwo",
     2,
     2,
     {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
     {{0, 2, 0, 3}, {1, 0, 0, 4}, {0, 4, 1, 0}, {3, 0, 2, 0}},
     {{2, 2, 3, 3}, {1, 1, 4, 4}, {4, 4, 1, 1}, {3, 3, 2, 2}}},
    {"ThreeByThree",
     3,
     3,
     {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
     {{0, 2, 0, 4},
      {1, 3, 0, 5},
      {2, 0, 0, 6},
      {0, 5, 1, 7},
      {4, 6, 2, 8},
      {5, 0, 3, 9},
      {0, 8, 4, 0},
      {7, 9, 5, 0},
      {8, 0, 6, 0}},
     {{3, 2, 7, 4},
      {1, 3, 8, 5},
      {2, 1, 9, 6},
      {6, 5, 1, 7},
      {4, 6, 2, 8},
      {5, 4, 3, 9},
      {9, 8, 4, 1},
      {7, 9, 5, 2},
      {8, 7, 6, 3}}},
    // One row: up and down lead nowhere, wrapping or not.
    {"OneRowThreeColumns",
     3,
     1,
     {{0, 0}, {1, 0}, {2, 0}},
     {{0, 2, 0, 0}, {1, 3, 0, 0}, {2, 0, 0, 0}},
     {{3, 2, 0, 0}, {1, 3, 0, 0}, {2, 1, 0, 0}}},
    {"ThreeRowsOneColumn",
     1,
     3,
     {{0, 0}, {0, 1}, {0, 2}},
     {{0, 0, 0, 2}, {0, 0, 1, 3}, {0, 0, 2, 0}},
     {{0, 0, 3, 2}, {0, 0, 1, 3}, {0, 0, 2, 1}}},
};

class HotkeySwitching : public testing::TestWithParam<GridCase> {
  protected:
    void SetUp() override
    {
        const GridCase &grid = GetParam();
        // A window in quadrant (0,0) shows where every switch put the windows.
        probe_ = UseDesktop(640, 480, {{"Probe"}})[0];
        // The grid is read at start-up, so its size has to be stored before StartProgram.
        StageStoredSettings({{"Columns", (DWORD)grid.columns}, {"Rows", (DWORD)grid.rows}});
        ASSERT_NE(StartProgram(), nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the tables are never
        // applied to a grid of another size.
        ASSERT_EQ(DeskGeometry.Columns, grid.columns);
        ASSERT_EQ(DeskGeometry.Rows, grid.rows);
    }

    // From `start`, one press; where the program should then be (`expected`,
    // or still at `start` when `moves` is false).
    void Expect(Quadrant start, UINT modifiers, UINT key, bool moves, Quadrant expected)
    {
        // The starting quadrant is reached by a direct call, not by keys, so a broken hotkey
        // cannot spoil the starting position. Clearing the log afterwards leaves only the moves
        // that the press causes.
        SwitchToQuadrant(start);
        ASSERT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, start));
        simwin::ClearWindowMoves();
        Press(modifiers, key);
        Quadrant now = DeskGeometry.ActiveQuadrant;
        Quadrant want = moves ? expected : start;
        EXPECT_TRUE(SameQuadrant(now, want)) << "expected " << Text(want) << ", saw " << Text(now);
        // Windows shift by one whole screen for each quadrant, against the direction of the
        // switch. With (2,1) active the probe, at first at (100,100), must be at (100 - 1280, 100
        // - 480) = (-1180, -380).
        EXPECT_AT(probe_, 100 - 640 * want.Column, 100 - 480 * want.Row);
        // The position alone would not reveal a needless move to the same place, so a press that
        // leads nowhere must also leave the log empty.
        if (!moves) {
            EXPECT_TRUE(simwin::WindowMoves().empty());
        }
        EXPECT_TRUE(simwin::MessageBoxes().empty());
    }

    HWND probe_ = nullptr;
};

TEST_P(HotkeySwitching, ArrowsStepToTheNeighbourAndWrapOnlyWhenAsked)
{
    const GridCase &grid = GetParam();
    for (int wrap = 0; wrap <= 1; wrap++) {
        // Written into the running program without a restart: the setting has to be looked up at
        // each press.
        Settings.Wrapping = wrap;
        const auto &table = wrap ? grid.wrapped : grid.plain;
        for (size_t from = 0; from < grid.cells.size(); from++)
            for (int arrow = 0; arrow < 4; arrow++) {
                SCOPED_TRACE(testing::Message() << (wrap ? "wrapping, " : "") << "from quadrant "
                                                << from + 1 << ", Ctrl+Alt+" << ArrowNames[arrow]);
                // From quadrant 3 of ThreeByThree, Right gives 0 without wrapping, so the program
                // must stay. With wrapping it gives 1, which is cells[0], or (0,0). Testing for 0
                // first keeps the index from becoming -1; the empty Quadrant passed instead is not
                // looked at when moves is false.
                int to = table[from][arrow];
                Expect(grid.cells[from], CtrlAlt, Arrows[arrow], to != 0,
                       to ? grid.cells[to - 1] : Quadrant{});
            }
    }
}

TEST_P(HotkeySwitching, DigitsGoStraightToTheirQuadrantAndPastTheGridDoNothing)
{
    const GridCase &grid = GetParam();
    for (size_t from = 0; from < grid.cells.size(); from++)
        for (int n = 1; n <= 9; n++) {
            SCOPED_TRACE(testing::Message() << "from quadrant " << from + 1 << ", Ctrl+Alt+" << n);
            // On TwoByTwo the digits 5 to 9 lead nowhere, on ThreeByThree all nine exist. The
            // digit of the starting quadrant itself counts as existing: the expected quadrant then
            // equals the start, and Expect makes no demand on the move log.
            bool exists = n <= (int)grid.cells.size();
            Expect(grid.cells[from], CtrlAlt, '0' + n, exists,
                   exists ? grid.cells[n - 1] : Quadrant{});
        }
}

// The name field becomes part of the test name, so it must be unique and made of characters that
// googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Grids, HotkeySwitching, testing::ValuesIn(Grids),
                         [](const testing::TestParamInfo<GridCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(AppHotkeys, WrappingFollowsItsSettingAlsoWhileMotionSwitchingIsOff)
{
    StageStoredSettings({{"AQSOn", 0}, {"Wrapping", 1}});
    ASSERT_NE(StartProgram(), nullptr);
    // On the default 2 x 2 grid, Left from (0,0) has no neighbour and wraps to (1,0).
    Press(CtrlAlt, VK_LEFT);
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{1, 0}));
    Settings.Wrapping = 0;
    // With wrapping this would lead back to (0,0). Staying in (1,0) shows that the changed setting
    // counts at once.
    Press(CtrlAlt, VK_RIGHT);
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{1, 0}));
}

TEST_F(AppHotkeys, SwitchRedrawsThePagerAndTheTrayPicture)
{
    ASSERT_NE(StartProgram(), nullptr);
    // Carries out any paint still pending from the start, so that the single WM_PAINT counted
    // below belongs to the switch.
    UpdateWindow(Pager.PagerWindow);
    simwin::StartMessageLog();
    Press(CtrlAlt, '4');
    simwin::StopMessageLog();
    int paints = 0;
    for (const simwin::LoggedMessage &m : simwin::MessagesTo(Pager.PagerWindow))
        paints += m.message == WM_PAINT;
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(TrayPictureId(), TrayIconIdFor(2, 2, Quadrant{1, 1}));
}

// --- Carrying the active window --------------------------------------------------

class HotkeyCarry : public testing::Test {
  protected:
    // On a 2 x 2 grid: the window to carry, two others in (0,0) and (1,0).
    void Start(simwin::WindowSpec carried, int switchToActive = 0)
    {
        // The handles come back in the order of the specs. With (0,0) active, an x of 640 or more
        // lies in the right column, so the window at 740 will appear at 100 once (1,0) is active.
        std::vector<HWND> w = UseDesktop(640, 480,
                                         {{"Other here", "SimStagedWindow", {200, 150, 400, 300}},
                                          {"Other right", "SimStagedWindow", {740, 120, 900, 260}},
                                          carried});
        here_ = w[0];
        right_ = w[1];
        carried_ = w[2];
        StageStoredSettings({{"SwitchToActive", (DWORD)switchToActive}});
        ASSERT_NE(StartProgram(), nullptr);
        // What is carried is decided by the foreground window at the moment of the press, so it is
        // set after the start. The log is cleared last to keep the start-up out of the counts.
        simwin::SetForeground(carried_);
        simwin::ClearWindowMoves();
    }

    HWND here_ = nullptr, right_ = nullptr, carried_ = nullptr;
};

// Returned by value so that a test can still adjust it before Start, as the sticky test does with
// the class name.
simwin::WindowSpec Carried(RECT rect, int showCmd = SW_SHOWNORMAL)
{
    simwin::WindowSpec w;
    w.title = "Carried";
    w.rect = rect;
    w.showCmd = showCmd;
    return w;
}

TEST_F(HotkeyCarry, WindowOnTheScreenStaysWhereItIsWhileTheOthersGo)
{
    Start(Carried({100, 100, 300, 250}));
    Press(CtrlAltShift, VK_RIGHT);
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{1, 0}));
    // The carried window is left out of the switch altogether, not moved away and back, hence no
    // move at all. The others shift by -640: 200 becomes -440 and 740 becomes 100.
    EXPECT_AT(carried_, 100, 100);
    EXPECT_EQ(MovesOf(carried_), 0);
    EXPECT_AT(here_, -440, 150);
    EXPECT_AT(right_, 100, 120);
    EXPECT_EQ(GetForegroundWindow(), carried_);
    // It belongs to (1,0) now: going back leaves it there.
    Press(CtrlAlt, VK_LEFT);
    // Going left shifts by +640, and the carried window now takes part like any other: 100 becomes
    // 740.
    EXPECT_AT(carried_, 740, 100);
    EXPECT_AT(here_, 200, 150);
}

TEST_F(HotkeyCarry, WindowFromAnotherQuadrantMovesOnceStraightToItsPlace)
{
    // In (1,1), off the screen: the foreground window need not be on it.
    Start(Carried({700, 530, 900, 700}));
    Press(CtrlAltShift, '3');
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{0, 1}));
    // Its place within the quadrant is kept: (700 - 640, 530 - 480) = (60, 50). Since (0,1) is
    // active afterwards, that is also its screen position. It must get there in one move, without
    // first being shifted by the switch.
    EXPECT_AT(carried_, 60, 50);
    ASSERT_EQ(MovesOf(carried_), 1);
    EXPECT_AT(here_, 200, -330);
    EXPECT_AT(right_, 740, -360);
    EXPECT_EQ(GetForegroundWindow(), carried_);
    // One switch plus one move: every other window once, the carried one once.
    EXPECT_EQ(simwin::WindowMoves().size(), 3u);
}

TEST_F(HotkeyCarry, MaximizedWindowKeepsItsFrameOffset)
{
    // A maximized frame reaches over the screen edge, so its corner at x = 636 lies in column 0
    // although the window belongs to (1,0). Its offset there is 636 - 640 = -4, and 796 - 640 =
    // 156 beside the app bar; the carry must keep these offsets.
    const struct {
        const char *what;
        RECT rect;  // maximized, in (1,0) while (0,0) is active
        POINT at;   // after carrying it to (0,1)
    } cases[] = {
        {"frame over the edges", {636, -4, 1284, 464}, {-4, -4}},
        {"beside a left app bar", {796, -4, 1284, 464}, {156, -4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Start runs once for each case, so both the simulated desktop and the program's own state
        // have to be put back first.
        simwin::ResetDesktop();
        ResetProgramState();
        Start(Carried(c.rect, SW_SHOWMAXIMIZED));
        ASSERT_EQ(WindowTable.Records[0].Handle, carried_);
        // Without this kind in the table the case would exercise the path of an ordinary window.
        ASSERT_EQ(WindowTable.Records[0].Kind, WindowKind::Maximized);
        Press(CtrlAltShift, VK_DOWN);
        EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{0, 1}));
        EXPECT_AT(carried_, c.at.x, c.at.y);
        EXPECT_EQ(MovesOf(carried_), 1);
    }
}

TEST_F(HotkeyCarry, NothingToCarrySwitchesAlone)
{
    Start(Carried({100, 100, 300, 250}));
    // Filled in after Start, because the pager and the main window have no handles before it.
    const struct {
        const char *what;
        HWND foreground;
    } cases[] = {{"the pager", Pager.PagerWindow},
                 {"no window", nullptr},
                 {"the main window", App.MainWindow}};
    // The presses build on each other: Right to (1,0), Left back to (0,0), Right again. The window
    // named carried_ is not in the foreground here, so it shifts with each switch like any other,
    // to x = -540, 100 and -540.
    Quadrant expected[] = {{1, 0}, {0, 0}, {1, 0}};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(cases[i].what);
        simwin::SetForeground(cases[i].foreground);
        Press(CtrlAltShift, i % 2 == 0 ? VK_RIGHT : VK_LEFT);
        EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, expected[i]));
        EXPECT_AT(carried_, 100 - 640 * expected[i].Column, 100);
    }
}

TEST_F(HotkeyCarry, StickyWindowIsNotCarriedAndTheSwitchHappens)
{
    simwin::WindowSpec clock = Carried({100, 100, 300, 250});
    clock.className = "Clock";
    Start(clock);
    ToggleStickyWindow(carried_);
    ASSERT_TRUE(WindowTable.Records[FindTabledWindow(carried_)].Sticky);
    // The toggle comes after Start has cleared the log, so the log is cleared again before the
    // press.
    simwin::ClearWindowMoves();
    Press(CtrlAltShift, VK_RIGHT);
    // A sticky window stays on the screen whichever quadrant is active, so there is nothing to
    // carry and the press acts like plain Ctrl+Alt+Right.
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{1, 0}));
    EXPECT_AT(here_, -440, 150);
    // Back again it is still on the screen: it went with neither switch.
    Press(CtrlAlt, VK_LEFT);
    EXPECT_AT(carried_, 100, 100);
    EXPECT_EQ(MovesOf(carried_), 0);
    EXPECT_AT(here_, 200, 150);
}

TEST_F(HotkeyCarry, EdgeWithoutWrappingCarriesNothing)
{
    Start(Carried({100, 100, 300, 250}));
    Settings.Wrapping = 0;
    // Neither target exists: Up from the top row without wrapping, and quadrant 5 on a grid of
    // four. The window must then not be moved on its own either.
    Press(CtrlAltShift, VK_UP);
    Press(CtrlAltShift, '5');
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{0, 0}));
    EXPECT_TRUE(simwin::WindowMoves().empty());
}

TEST_F(HotkeyCarry, IntoTheActiveQuadrantBringsItOntoTheScreenWithoutASwitch)
{
    Start(Carried({1000, 700, 1200, 850}));
    Press(CtrlAltShift, '1');
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{0, 0}));
    // The window starts in (1,1) at an offset of (1000 - 640, 700 - 480) = (360, 220), and comes
    // to that offset in the active quadrant.
    EXPECT_AT(carried_, 360, 220);
    // The one move is the carried window's; with no switch the others stay. The count of three
    // shows that the carry added no second record for it.
    EXPECT_EQ(simwin::WindowMoves().size(), 1u);
    EXPECT_EQ(WindowTable.Count, 3);
}

TEST_F(HotkeyCarry, WindowMadeAfterTheLatestScanIsCarriedToo)
{
    Start(Carried({100, 100, 300, 250}));
    // Staged after the start, with no simulated time passing before the press, so the carry cannot
    // rely on a periodic scan having found it.
    HWND late = simwin::StageWindow({"Late", "SimStagedWindow", {760, 300, 900, 400}});
    simwin::SetForeground(late);
    Press(CtrlAltShift, VK_DOWN);
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{0, 1}));
    // From (1,0) to (0,1) at the same offset: 760 - 640 = 120 across, and 300 down as before.
    EXPECT_AT(late, 120, 300);
    EXPECT_EQ(MovesOf(late), 1);
}

// The follow step sees the carried window become the foreground one: it
// must not switch for it, also when its corner lies where the follow rule
// would pick the neighbouring quadrant.
TEST_F(HotkeyCarry, FollowingTheActiveWindowDoesNotSwitchAway)
{
    // x = 640 + 608: by its corner still in (1,0); after the carry its
    // reference point (left + 32) lies on the right edge of the screen.
    Start(Carried({1248, 100, 1400, 250}), 1);
    simwin::Advance(300);
    // With here_ in the foreground the follow step has time to settle on (0,0). The numbers of
    // this test assume that start, so it is asserted before going on.
    simwin::SetForeground(here_);
    simwin::Advance(300);
    ASSERT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{0, 0}));
    // Made the foreground window and carried before a tick has seen it.
    simwin::SetForeground(carried_);
    Press(CtrlAltShift, VK_DOWN);
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{0, 1}));
    // 1248 - 640 = 608, and 608 + 32 = 640 is the first column beyond the screen. Judged by that
    // point, the window would seem to belong to (1,1).
    EXPECT_AT(carried_, 608, 100);
    // Long enough for the follow step to run and notice the new foreground window, which is when a
    // wrong switch would happen.
    simwin::Advance(2000);
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{0, 1}));
    EXPECT_AT(carried_, 608, 100);
    EXPECT_EQ(GetForegroundWindow(), carried_);
}

TEST_F(HotkeyCarry, WindowThatDoesNotAnswerIsCountedWhereItWasSent)
{
    Start(Carried({700, 100, 900, 250}));
    simwin::HangWindow(carried_, simwin::Now() + 3000);
    Press(CtrlAltShift, VK_DOWN);
    // Queued for its thread, the program going on at once.
    ASSERT_EQ(MovesOf(carried_), 1);
    // With SWP_ASYNCWINDOWPOS the request is posted to the thread owning the window, so the caller
    // does not wait for a thread that is not answering. That is also why the window is still at
    // its old place.
    EXPECT_NE(simwin::WindowMoves().back().flags & SWP_ASYNCWINDOWPOS, 0u);
    EXPECT_AT(carried_, 700, 100);
    // The others' moves of the switch stay outstanding until the next scan.
    const OutstandingMoveRecord *sent = nullptr;
    // Looked up by handle because the list can hold entries of other windows. The pointer leads
    // into the live list, so it is read before the next press can change it.
    for (int i = 0; i < OutstandingMoves.Count; i++)
        if (OutstandingMoves.Entries[i].Handle == carried_)
            sent = &OutstandingMoves.Entries[i];
    ASSERT_NE(sent, nullptr);
    // The target is the offset the window had in (1,0): 700 - 640 = 60, with y unchanged.
    EXPECT_EQ(sent->Target.x, 60);
    EXPECT_EQ(sent->Target.y, 100);
    // A switch meanwhile starts from where it was sent.
    Press(CtrlAlt, VK_UP);
    // Past the 3000 ms of the hang, so that the queued moves are carried out. Up shifts by +480
    // from the target (60, 100), giving (60, 580); counting from the old place would have given x
    // = 700.
    simwin::Advance(3500);
    EXPECT_AT(carried_, 60, 580);
    EXPECT_EQ(OutstandingMoves.Count, 0);
}

TEST_F(HotkeyCarry, DuringABoxDragNothingHappens)
{
    Start(Carried({100, 100, 300, 250}));
    // Press pumps the messages, so both hotkeys are read while the flag is still set. It is
    // cleared before the checks.
    Pager.BoxDragActive = 1;
    Press(CtrlAltShift, VK_RIGHT);
    Press(CtrlAlt, VK_RIGHT);
    Pager.BoxDragActive = 0;
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{0, 0}));
    EXPECT_TRUE(simwin::WindowMoves().empty());
}

// --- Combinations other programs hold ------------------------------------------------

TEST_F(AppHotkeys, TakenCombinationIsLeftToItsHolderAndNamedInTheTip)
{
    // Held before the start, so that this one registration fails while the other 25 are made.
    simwin::HoldHotkey(CtrlAlt, '3');
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_TRUE(simwin::MessageBoxes().empty());
    EXPECT_EQ(simwin::ProgramHotkeys().size(), 25u);
    EXPECT_STREQ(TrayIconData.szTip, "Ostrel Virtual Window Manager - Ctrl+Alt+3 taken");
    // The tip is checked twice: in the program's own data and on the icon the tray really shows.
    ASSERT_EQ(simwin::TrayIcons().size(), 1u);
    EXPECT_EQ(simwin::TrayIcons()[0].tip, "Ostrel Virtual Window Manager - Ctrl+Alt+3 taken");
    EXPECT_FALSE(simwin::PressHotkey(CtrlAlt, '3'));
    // The others work; the start-up went on to the end.
    EXPECT_EQ(Pager.PagerState, PagerShown);
    Press(CtrlAlt, '4');
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{1, 1}));
    // Ctrl+Alt+Shift+3 is a combination of its own and stays registered although Ctrl+Alt+3 is
    // taken.
    Press(CtrlAltShift, '3');
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{0, 1}));

    // Freed meanwhile: taken at the next Turn On.
    simwin::ReleaseHeldHotkey(CtrlAlt, '3');
    // The first command turns the program off, the second on again. Registering starts afresh
    // then, so the freed combination is picked up and the note disappears from the tip.
    OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
    OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
    EXPECT_EQ(simwin::ProgramHotkeys().size(), 26u);
    EXPECT_STREQ(TrayIconData.szTip, "Ostrel Virtual Window Manager");
}

TEST_F(AppHotkeys, SeveralTakenNameTheFirstAndCountTheOthers)
{
    // The tip names the first taken combination in registration order, not in the order they were
    // held. In the first case Ctrl+Alt+1 comes before Ctrl+Alt+9 and Ctrl+Alt+Shift+Left, so it is
    // named and the other two are counted.
    const struct {
        std::vector<std::pair<UINT, UINT>> held;
        const char *tip;
    } cases[] = {
        {{{CtrlAltShift, VK_LEFT}, {CtrlAlt, '9'}, {CtrlAlt, '1'}},
         "Ostrel Virtual Window Manager - Ctrl+Alt+1 +2 taken"},
        {{{CtrlAltShift, VK_RIGHT}, {CtrlAltShift, '9'}},
         "Ostrel Virtual Window Manager - Ctrl+Alt+Shift+Right +1 taken"},
        {{{CtrlAltShift, VK_DOWN}}, "Ostrel Virtual Window Manager - Ctrl+Alt+Shift+Down taken"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tip);
        simwin::ResetDesktop();
        ResetProgramState();
        UseDesktop(640, 480);
        for (const auto &h : c.held)
            simwin::HoldHotkey(h.first, h.second);
        ASSERT_NE(StartProgram(), nullptr);
        EXPECT_STREQ(TrayIconData.szTip, c.tip);
        EXPECT_EQ(simwin::ProgramHotkeys().size(), 26 - c.held.size());
    }
}

TEST_F(AppHotkeys, TipWithTheLongestNoteFits)
{
    // Every Shift combination but Left held: the longest name and count.
    for (UINT arrow : {VK_RIGHT, VK_UP, VK_DOWN})
        simwin::HoldHotkey(CtrlAltShift, arrow);
    // Three arrows and nine digits make twelve: Right is named as the first of them and the other
    // eleven are counted. Left stays free because it would be named instead, and its name is
    // shorter.
    for (UINT digit = '1'; digit <= '9'; digit++)
        simwin::HoldHotkey(CtrlAltShift, digit);
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_STREQ(TrayIconData.szTip,
                 "Ostrel Virtual Window Manager - Ctrl+Alt+Shift+Right +11 taken");
    // The text has 62 characters; the strict comparison keeps room for the terminating zero.
    EXPECT_LT(std::strlen(TrayIconData.szTip), sizeof TrayIconData.szTip);
}

TEST_F(AppHotkeys, WindowsNotRespondingComeFirstInTheTipThenTheNoteAgain)
{
    HWND sleeper = UseDesktop(640, 480, {{"Sleeper"}})[0];
    simwin::HoldHotkey(CtrlAlt, VK_UP);
    ASSERT_NE(StartProgram(), nullptr);
    simwin::HangWindow(sleeper, simwin::Now() + 2000);
    // The switch has to move the hanging window, which is how the program comes to count it as not
    // responding.
    Press(CtrlAlt, VK_RIGHT);
    simwin::Advance(1000);
    EXPECT_STREQ(TrayIconData.szTip, "Ostrel Virtual Window Manager - 1 window not responding");
    // The window answers again after 2000 ms. The tip has room for one note at a time, so the
    // lasting one about the taken key returns only now.
    simwin::Advance(2000);
    EXPECT_STREQ(TrayIconData.szTip, "Ostrel Virtual Window Manager - Ctrl+Alt+Up taken");
}

// --- Turning off and on, the end of the session, Quit ---------------------------------

TEST_F(AppHotkeys, TurnOffUnregistersAndTurnOnRegistersAgain)
{
    ASSERT_NE(StartProgram(), nullptr);
    OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
    EXPECT_TRUE(simwin::ProgramHotkeys().empty());
    EXPECT_FALSE(simwin::PressHotkey(CtrlAlt, VK_RIGHT));
    // One pressed just before, read after: nothing.
    PostMessageA(App.MainWindow, WM_HOTKEY, HotkeyIdFirst + 1, MAKELPARAM(CtrlAlt, VK_RIGHT));
    // HotkeyIdFirst + 1 is Ctrl+Alt+Right. Unregistering does not take back a message already
    // queued, so the handler itself has to ignore it while the program is turned off.
    simwin::Pump();
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{0, 0}));

    OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
    EXPECT_EQ(simwin::ProgramHotkeys().size(), 26u);
    Press(CtrlAlt, VK_RIGHT);
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{1, 0}));
}

TEST_F(AppHotkeys, EndOfSessionUnregistersAndACancelledOneRegistersAgain)
{
    ASSERT_NE(StartProgram(), nullptr);
    // The hotkeys go already at the question, before it is known whether the session ends.
    // WM_ENDSESSION with FALSE says that it does not, and brings them back.
    SendMessageA(App.MainWindow, WM_QUERYENDSESSION, 0, 0);
    EXPECT_TRUE(simwin::ProgramHotkeys().empty());
    SendMessageA(App.MainWindow, WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(simwin::ProgramHotkeys().size(), 26u);
    Press(CtrlAlt, VK_DOWN);
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{0, 1}));

    // Turned off meanwhile: it stays off, without hotkeys.
    SendMessageA(App.MainWindow, WM_QUERYENDSESSION, 0, 0);
    // Turned off between the question and the answer. The cancelled end must restore the hotkeys
    // only if the program is still turned on.
    OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
    SendMessageA(App.MainWindow, WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(simwin::ProgramHotkeys().empty());
}

TEST_F(AppHotkeys, QuitUnregistersBeforeTheWindowGoes)
{
    ASSERT_NE(StartProgram(), nullptr);
    // Copied beforehand, so that the window can still be asked about after StopProgram.
    HWND main = App.MainWindow;
    StopProgram();
    EXPECT_FALSE(IsWindow(main));
    EXPECT_TRUE(simwin::ProgramHotkeys().empty());
    EXPECT_TRUE(simwin::MessageBoxes().empty());
}

// --- The menu item and the setting -------------------------------------------------

TEST_F(AppHotkeys, MenuItemTogglesTheKeysAndIsSavedAtQuit)
{
    ASSERT_NE(StartProgram(), nullptr);
    ChooseTrayCommand(CMD_HOTKEYS);
    EXPECT_EQ(Settings.HotkeysOn, 0);
    EXPECT_TRUE(simwin::ProgramHotkeys().empty());
    EXPECT_FALSE(simwin::PressHotkey(CtrlAlt, VK_RIGHT));
    // The toggle changes the setting in memory; the stored value is read after the program has
    // stopped, since it is saved at quit.
    StopProgram();
    DWORD type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(simwin::RegRead(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, "HotkeysOn", &type, &data));
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0, 0}));

    // The next start has them off, the item unchecked; on again at once.
    ResetProgramState();
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_TRUE(simwin::ProgramHotkeys().empty());
    // Command 0 chooses no item; it serves to have the menu built so that its check marks can be
    // read.
    ChooseTrayCommand(0);
    int found = 0;
    for (const simwin::MenuItem &i : simwin::MenuItems(TrayMenus.MainTrayMenu))
        if (i.id == CMD_HOTKEYS) {
            found++;
            EXPECT_FALSE(i.checked);
        }
    // Without this count the test would also pass if the item were missing from the menu.
    EXPECT_EQ(found, 1);
    ChooseTrayCommand(CMD_HOTKEYS);
    EXPECT_EQ(simwin::ProgramHotkeys().size(), 26u);
    Press(CtrlAlt, '2');
    EXPECT_TRUE(SameQuadrant(DeskGeometry.ActiveQuadrant, Quadrant{1, 0}));
}

TEST_F(AppHotkeys, ChangedWhileTurnedOffTakesEffectAtTurnOn)
{
    ASSERT_NE(StartProgram(), nullptr);
    OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
    // The two toggles cancel out, leaving the setting as it was. Neither may register anything
    // while the program is turned off; that waits for the turn-on below.
    OnCommand(App.MainWindow, CMD_HOTKEYS, 0, 0);
    OnCommand(App.MainWindow, CMD_HOTKEYS, 0, 0);
    EXPECT_TRUE(simwin::ProgramHotkeys().empty());
    OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
    EXPECT_EQ(simwin::ProgramHotkeys().size(), 26u);
}

TEST_F(AppHotkeys, KeyOfAProgramWithoutHotkeysStartsThemOnAndSavesThem)
{
    // The 38 values, none of them "HotkeysOn".
    StageStoredSettings({{"Wrapping", 0}});
    ASSERT_NE(StartProgram(), nullptr);
    // An absent value means on, so that settings stored without it get the hotkeys too.
    EXPECT_EQ(Settings.HotkeysOn, 1);
    EXPECT_EQ(Settings.Wrapping, 0);
    EXPECT_EQ(simwin::ProgramHotkeys().size(), 26u);
    StopProgram();
    DWORD type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(simwin::RegRead(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, "HotkeysOn", &type, &data));
    // A REG_DWORD is stored with its lowest byte first, so 1 reads as 1, 0, 0, 0.
    EXPECT_EQ(data, (std::vector<uint8_t>{1, 0, 0, 0}));
}

// --- Idle cost ---------------------------------------------------------------------

// Registered hotkeys are the system's to watch: nothing polls for them.
TEST_F(AppHotkeys, IdleProgramGetsNoMoreMessagesWithHotkeysOn)
{
    // Indexed by on: the message count without hotkeys first, then with them.
    size_t seen[2] = {0, 0};
    for (int on = 0; on <= 1; on++) {
        simwin::ResetDesktop();
        ResetProgramState();
        UseDesktop(640, 480, {{"Idle"}});
        StageStoredSettings({{"HotkeysOn", (DWORD)on}});
        ASSERT_NE(StartProgram(), nullptr);
        ASSERT_EQ(simwin::ProgramHotkeys().size(), on ? 26u : 0u);
        // Lets the work of the start-up die down, so that the ten seconds logged next are idle
        // time.
        simwin::Advance(1000);
        simwin::StartMessageLog();
        simwin::Advance(10000);
        simwin::StopMessageLog();
        seen[on] = simwin::MessageLog().size();
        EXPECT_TRUE(simwin::MessagesTo(App.MainWindow).empty());
    }
    // The two runs are compared with each other, not with a fixed number, so the program's regular
    // timers may change without breaking the test.
    EXPECT_EQ(seen[1], seen[0]);
}

}  // namespace
