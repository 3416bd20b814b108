// The ledger of moved windows: a window that leaves the table while it is in
// another quadrant (hidden, minimized, maximized, renamed, pushed below the
// 75th) is still brought onto the screen by Quit, Turn Off and the end of the
// session, in the state it is in; a destroyed window, or a handle that has
// gone to another program's window, is not touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/checks.h"
#include "support/program.h"

namespace {

enum EndKind { Quit, TurnOff, EndOfSession };

// What happens to the window once a switch to (1,1) has sent it away from
// (100, 100) in quadrant (0,0) to (-540, -380).
enum Change {
    Hide,
    Minimize,
    MinimizeThenHide,
    MaximizeThere,  // maximized by its program: the frame comes onto the screen, the restore
                    // position stays away
    Rename,
    Destroy,
    HandleReused,  // the handle now names another program's window
};

struct LeaveCase {
    const char *name;
    Change change;
    const char *caption;  // for Rename
    // Afterwards:
    bool visible, iconic, zoomed;
    POINT frame;   // top-left corner of the window
    POINT normal;  // of its restore position
    // Wine neither reads nor sets another program's restore position: a
    // maximized window's could be put right only by maximizing it again,
    // which would activate it; it stays where the switch sent it.
    bool restoreLeftOnWine = false;
};

const LeaveCase LeaveCases[] = {
    {"Hidden", Hide, "", false, false, false, {100, 100}, {100, 100}},
    {"Minimized", Minimize, "", true, true, false, {-32000, -32000}, {100, 100}},
    {"MinimizedThenHidden", MinimizeThenHide, "", false, true, false, {-32000, -32000}, {100, 100}},
    {"MaximizedThere", MaximizeThere, "", true, false, true, {-4, -4}, {100, 100}, true},
    {"RenamedEmpty", Rename, "", true, false, false, {100, 100}, {100, 100}},
    {"RenamedProgramManager",
     Rename,
     "Program Manager",
     true,
     false,
     false,
     {100, 100},
     {100, 100}},
    {"RenamedScreenSaver", Rename, "Screen Saver", true, false, false, {100, 100}, {100, 100}},
    {"Destroyed", Destroy, "", false, false, false, {0, 0}, {0, 0}},
    {"HandleReused", HandleReused, "", true, false, false, {-540, -380}, {-540, -380}},
};

struct EndCase {
    const char *name;
    EndKind end;
};

const EndCase EndCases[] = {{"Quit", Quit}, {"TurnOff", TurnOff}, {"EndOfSession", EndOfSession}};

// How another program's window placement is read and set: as under Wine,
// where the suite runs, or as Windows documents it.
struct PlatformCase {
    const char *name;
    bool placementAcrossProcesses;
};

const PlatformCase PlatformCases[] = {{"", false}, {"AsOnWindows", true}};

class DeskLedger : public ::testing::TestWithParam<std::tuple<LeaveCase, EndCase, PlatformCase>> {
  protected:
    void SetUp() override
    {
        simwin::SetScreenSize(640, 480);
        simwin::SetPlacementAcrossProcesses(std::get<2>(GetParam()).placementAcrossProcesses);
    }

    static HWND Stage(const std::string &title, RECT rect)
    {
        simwin::WindowSpec staged;
        staged.title = title;
        staged.rect = rect;
        return simwin::StageWindow(staged);
    }
};

void EndProgram(EndKind end)
{
    switch (end) {
    case Quit:
        StopProgram();
        break;
    case TurnOff:
        OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
        simwin::Pump();
        break;
    case EndOfSession:
        SendMessageA(App.MainWindow, WM_QUERYENDSESSION, 0, 0);
        simwin::Pump();
        break;
    }
}

void Apply(const LeaveCase &c, HWND window)
{
    switch (c.change) {
    case Hide:
        ShowWindow(window, SW_HIDE);
        break;
    case Minimize:
        ShowWindow(window, SW_MINIMIZE);
        break;
    case MinimizeThenHide:
        ShowWindow(window, SW_MINIMIZE);
        ShowWindow(window, SW_HIDE);
        break;
    case MaximizeThere:
        ShowWindow(window, SW_MAXIMIZE);
        break;
    case Rename:
        SetWindowTextA(window, c.caption);
        break;
    case Destroy:
        simwin::DestroyStagedWindow(window);
        break;
    case HandleReused:
        simwin::SetWindowProcess(window, 0x7770);
        SetWindowTextA(window, "");
        break;
    }
}

TEST_P(DeskLedger, AWindowThatLeftTheTableWhileAwayIsGatheredAsItIs)
{
    const LeaveCase &c = std::get<0>(GetParam());
    const EndKind end = std::get<1>(GetParam()).end;
    const bool onWindows = std::get<2>(GetParam()).placementAcrossProcesses;
    HWND window = Stage("Away", RECT{100, 100, 300, 250});
    HWND other = Stage("Other", RECT{150, 120, 350, 270});
    ASSERT_NE(StartProgram(), nullptr);
    simwin::Advance(600);
    SwitchToQuadrant(Quadrant{1, 1});
    simwin::Advance(200);
    ASSERT_EQ(simwin::WindowRectOf(window).left, -540);
    Apply(c, window);
    // Scans and switches meanwhile do not forget it.
    simwin::Advance(1000);
    SwitchToQuadrant(Quadrant{1, 0});
    SwitchToQuadrant(Quadrant{1, 1});
    simwin::Advance(600);
    // (A maximized window is on the screen, and in the table.)
    if (c.change != MaximizeThere) {
        ASSERT_EQ(FindTabledWindow(window), -1) << "it has left the table";
    }
    simwin::ClearWindowMoves();

    DWORD before = simwin::Now();
    EndProgram(end);
    EXPECT_LE(simwin::Now() - before, 1u) << "nothing waited";
    simwin::Advance(100);

    EXPECT_AT(other, 150, 120);
    EXPECT_EQ(WindowLedger.Count, 0) << "the gathered windows leave the ledger";
    if (c.change == Destroy) {
        for (const simwin::MoveRecord &m : simwin::WindowMoves())
            EXPECT_NE(m.window, window);
        return;
    }
    EXPECT_AT(window, c.frame.x, c.frame.y);
    EXPECT_EQ(IsWindowVisible(window) != 0, c.visible);
    EXPECT_EQ(IsIconic(window) != 0, c.iconic);
    EXPECT_EQ(IsZoomed(window) != 0, c.zoomed);
    const POINT normal = c.restoreLeftOnWine && !onWindows ? POINT{-540, -380} : c.normal;
    EXPECT_RECT(simwin::NormalRectOf(window), normal.x, normal.y, normal.x + 200, normal.y + 150);
    for (const simwin::MoveRecord &m : simwin::WindowMoves())
        if (m.window == window) {
            EXPECT_TRUE(m.flags & SWP_ASYNCWINDOWPOS);
            EXPECT_TRUE(m.flags & SWP_NOACTIVATE);
            EXPECT_FALSE(m.flags & SWP_SHOWWINDOW);
        }
    // Restored by its own program, it is on the screen.
    if (c.iconic || c.zoomed) {
        ShowWindow(window, SW_RESTORE);
        EXPECT_AT(window, normal.x, normal.y);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, DeskLedger,
                         ::testing::Combine(::testing::ValuesIn(LeaveCases),
                                            ::testing::ValuesIn(EndCases),
                                            ::testing::ValuesIn(PlatformCases)),
                         [](const ::testing::TestParamInfo<DeskLedger::ParamType> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name + std::get<2>(info.param).name;
                         });

class DeskLedgerProgram : public ::testing::Test {
  protected:
    void SetUp() override { simwin::SetScreenSize(640, 480); }
};

// The desk: 75 windows sent away, then 5 opened above them push the
// 5 lowest out of the table; Quit brings all 80 onto the screen.
TEST_F(DeskLedgerProgram, WindowsPushedBelowTheSeventyFifthAreGathered)
{
    std::vector<HWND> away, above;
    for (int i = 0; i < 75; i++) {
        simwin::WindowSpec staged;
        staged.title = "Away " + std::to_string(i);
        staged.rect = RECT{100 + 4 * i, 50 + 3 * i, 300 + 4 * i, 200 + 3 * i};
        away.push_back(simwin::StageWindow(staged));
    }
    ASSERT_NE(StartProgram(), nullptr);
    simwin::Advance(600);
    SwitchToQuadrant(Quadrant{1, 1});
    simwin::Advance(200);
    for (int i = 0; i < 5; i++) {
        simwin::WindowSpec staged;
        staged.title = "Above " + std::to_string(i);
        staged.rect = RECT{20 + 10 * i, 30, 220 + 10 * i, 180};
        above.push_back(simwin::StageWindow(staged));
    }
    simwin::Advance(600);
    ASSERT_EQ(WindowTable.Count, 75);
    for (int i = 0; i < 5; i++)
        ASSERT_EQ(FindTabledWindow(away[i]), -1) << "pushed out: " << i;

    StopProgram();
    for (int i = 0; i < 75; i++)
        EXPECT_AT(away[i], 100 + 4 * i, 50 + 3 * i);
    for (int i = 0; i < 5; i++)
        EXPECT_AT(above[i], 20 + 10 * i, 30);
}

// A window hidden after the scan and before the switch is moved away with
// the table, and comes back hidden.
TEST_F(DeskLedgerProgram, AWindowHiddenBetweenAScanAndASwitchComesBack)
{
    simwin::WindowSpec staged;
    staged.title = "Hidden late";
    staged.rect = RECT{100, 100, 300, 250};
    HWND window = simwin::StageWindow(staged);
    ASSERT_NE(StartProgram(), nullptr);
    simwin::Advance(600);
    ShowWindow(window, SW_HIDE);
    SwitchToQuadrant(Quadrant{1, 0});
    EXPECT_AT(window, -540, 100);
    simwin::Advance(1000);
    StopProgram();
    EXPECT_AT(window, 100, 100);
    EXPECT_FALSE(IsWindowVisible(window));
}

// A minimized window whose thread does not answer: its restore position
// needs a call that waits for that thread, which is asked first and given
// up on; Quit is held up no longer than the asking, and the window stays
// listed for the next start.
TEST_F(DeskLedgerProgram, AMinimizedWindowThatDoesNotAnswerHoldsQuitUpOnlyBriefly)
{
    std::vector<HWND> sleepers;
    for (int i = 0; i < 10; i++) {
        simwin::WindowSpec staged;
        staged.title = "Sleeper " + std::to_string(i);
        staged.rect = RECT{100 + 10 * i, 100, 300 + 10 * i, 250};
        sleepers.push_back(simwin::StageWindow(staged));
    }
    ASSERT_NE(StartProgram(), nullptr);
    simwin::Advance(600);
    SwitchToQuadrant(Quadrant{1, 1});
    simwin::Advance(200);
    for (HWND w : sleepers) {
        ShowWindow(w, SW_MINIMIZE);
        simwin::HangWindow(w, simwin::Now() + 60000);
    }
    simwin::Advance(600);

    DWORD before = simwin::Now();
    StopProgram();
    EXPECT_LE(simwin::Now() - before, 200u);
    EXPECT_EQ(SessionDword("Running"), 0u);
    // Some were asked and gave no answer, the rest were not asked at all.
    EXPECT_EQ(SessionWindows().size(), sleepers.size());
    for (HWND w : sleepers) {
        EXPECT_TRUE(IsIconic(w));
        EXPECT_LT(simwin::NormalRectOf(w).left, 0) << "nothing could move it";
    }
}

// Turn Off gathers the ledger too and leaves it empty, quadrant (0,0)
// active; Turn On starts from there.
TEST_F(DeskLedgerProgram, TurnOffLeavesAnEmptyLedgerAndQuadrantZero)
{
    simwin::WindowSpec staged;
    staged.title = "Hidden";
    staged.rect = RECT{700, 100, 900, 250};  // in (1, 0)
    HWND window = simwin::StageWindow(staged);
    ASSERT_NE(StartProgram(), nullptr);
    simwin::Advance(600);
    SwitchToQuadrant(Quadrant{0, 1});
    ShowWindow(window, SW_HIDE);
    simwin::Advance(600);
    ASSERT_EQ(SessionWindows().size(), 1u);

    ChooseTrayCommand(CMD_TURN_ON_OFF);
    EXPECT_AT(window, 60, 100);
    EXPECT_EQ(SessionDword("Running"), 1u);
    EXPECT_EQ(SessionDword("ActiveColumn"), 0u);
    EXPECT_EQ(SessionDword("ActiveRow"), 0u);
    EXPECT_TRUE(SessionWindows().empty());
    ChooseTrayCommand(CMD_TURN_ON_OFF);
    simwin::Advance(600);
    EXPECT_AT(window, 60, 100);
    StopProgram();
}

// Full of live windows, the ledger makes room by forgetting first a
// destroyed window, then one left on the screen; it never writes past its
// end.
TEST_F(DeskLedgerProgram, AFullLedgerMakesRoomAndNeverOverflows)
{
    UseDeskGeometry(640, 480, 2, 2);
    std::vector<HWND> windows;
    for (int i = 0; i < MaxLedgerWindows; i++) {
        simwin::WindowSpec staged;
        staged.title = "W";
        staged.rect = RECT{100, 100, 300, 250};
        windows.push_back(simwin::StageWindow(staged));
        MoveDeskWindow(windows.back(), 700, 100, SWP_NOSIZE | SWP_NOZORDER);  // into (1, 0)
    }
    ASSERT_EQ(WindowLedger.Count, MaxLedgerWindows);
    simwin::Pump();

    simwin::WindowSpec more;
    more.title = "More";
    HWND late = simwin::StageWindow(more);
    MoveDeskWindow(late, 700, 100, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(FindLedgerEntry(late), -1) << "no room: every window is alive and away";

    simwin::DestroyStagedWindow(windows[10]);
    MoveDeskWindow(late, 700, 100, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_GE(FindLedgerEntry(late), 0) << "the destroyed window's place";
    EXPECT_EQ(FindLedgerEntry(windows[10]), -1);

    // Put back on the screen, a window's entry may give way.
    MoveDeskWindow(windows[20], 100, 100, SWP_NOSIZE | SWP_NOZORDER);
    HWND third = simwin::StageWindow(more);
    MoveDeskWindow(third, 700, 100, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_GE(FindLedgerEntry(third), 0);
    EXPECT_EQ(FindLedgerEntry(windows[20]), -1);
    EXPECT_EQ(WindowLedger.Count, MaxLedgerWindows);
}

// The quadrant noted is the one holding the window's reference point after
// the move, within the grid.
TEST_F(DeskLedgerProgram, TheQuadrantNotedHoldsTheReferencePoint)
{
    const struct {
        Quadrant active;
        int x, y;
        Quadrant placed;
    } cases[] = {
        {{0, 0}, 100, 100, {0, 0}},   {{0, 0}, 700, 100, {1, 0}},   {{0, 0}, 100, 500, {0, 1}},
        {{1, 1}, -540, -380, {0, 0}}, {{1, 1}, -33, -33, {0, 0}},   {{1, 1}, -32, -32, {1, 1}},
        {{0, 0}, 5000, 5000, {1, 1}}, {{1, 0}, -9000, 100, {0, 0}}, {{0, 0}, -4, -4, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "to (" << c.x << "," << c.y << ") from ("
                                        << c.active.Column << "," << c.active.Row << ")");
        UseDeskGeometry(640, 480, 2, 2, c.active);
        simwin::WindowSpec staged;
        staged.title = "W";
        HWND window = simwin::StageWindow(staged);
        MoveDeskWindow(window, c.x, c.y, SWP_NOSIZE | SWP_NOZORDER);
        int i = FindLedgerEntry(window);
        ASSERT_GE(i, 0);
        EXPECT_EQ(WindowLedger.Entries[i].Placed.Column, c.placed.Column);
        EXPECT_EQ(WindowLedger.Entries[i].Placed.Row, c.placed.Row);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        EXPECT_EQ(WindowLedger.Entries[i].ProcessId, process);
    }
}

}  // namespace
