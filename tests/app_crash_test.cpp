// An exception that nothing handles, as another program can make one with a
// thread of its own in ours: the windows the manager moved are put onto the
// screen by queued moves only, the tray icon goes, the running mark is
// cleared and the process asks to end, with the exception's code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/checks.h"
#include "support/program.h"

namespace {

const DWORD AccessViolation = 0xC0000005;

class AppCrash : public ::testing::Test {
  protected:
    void SetUp() override { UseDesktop(640, 480); }

    static HWND Stage(const std::string &title, RECT rect)
    {
        simwin::WindowSpec staged;
        staged.title = title;
        staged.rect = rect;
        return simwin::StageWindow(staged);
    }
};

TEST_F(AppCrash, TheFilterGathersWithQueuedMovesRemovesTheIconClearsTheMarkAndEnds)
{
    HWND home = Stage("Home", RECT{100, 100, 300, 250});            // quadrant (0,0)
    HWND right = Stage("Right", RECT{700, 120, 900, 270});          // (1,0)
    HWND hidden = Stage("Hidden", RECT{120, 600, 320, 750});        // (0,1)
    HWND minimized = Stage("Minimized", RECT{760, 560, 960, 710});  // (1,1)
    HWND sleeper = Stage("Sleeper", RECT{200, 150, 400, 300});      // (0,0)
    ASSERT_NE(StartProgram(), nullptr);
    simwin::Advance(600);
    SwitchToQuadrant(Quadrant{1, 1});
    simwin::Advance(200);
    ShowWindow(hidden, SW_HIDE);
    ShowWindow(minimized, SW_MINIMIZE);
    simwin::HangWindow(sleeper, simwin::Now() + 3000);
    // Sent on once more while asleep: it counts at (200 - 640, 150).
    SwitchToQuadrant(Quadrant{1, 0});
    simwin::Advance(300);
    ASSERT_EQ(SessionDword("Running"), 1u);
    ASSERT_EQ(simwin::TrayIcons().size(), 1u);
    simwin::ClearWindowMoves();

    DWORD before = simwin::Now();
    EXPECT_EQ(simwin::RaiseUnhandledException(AccessViolation), EXCEPTION_EXECUTE_HANDLER);
    EXPECT_EQ(simwin::Now(), before) << "nothing waited";

    UINT code = 0;
    EXPECT_TRUE(simwin::ProcessTerminated(&code));
    EXPECT_EQ(code, (UINT)AccessViolation);
    EXPECT_TRUE(simwin::TrayIcons().empty());
    EXPECT_EQ(SessionDword("Running"), 0u);
    for (const simwin::MoveRecord &m : simwin::WindowMoves()) {
        EXPECT_EQ(m.flags, (UINT)(SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS));
        EXPECT_NE(m.window, minimized) << "only its own program can place it";
    }
    EXPECT_AT(home, 100, 100);
    EXPECT_AT(right, 60, 120);
    EXPECT_AT(hidden, 120, 120);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_TRUE(IsIconic(minimized));
    // The sleeper makes the switch's move when it wakes, then this one.
    EXPECT_AT(sleeper, 200 - 640, 150 - 480);
    simwin::Advance(3000);
    EXPECT_AT(sleeper, 200, 150);

    // The process is gone; the next start begins afresh at (0,0).
    KillProgram();
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);
    StopProgram();
}

// All 80 of the windows, 5 of them below the 75th, in one pass.
TEST_F(AppCrash, EveryMovedWindowComesBackAlsoBelowTheSeventyFifth)
{
    std::vector<HWND> windows;
    for (int i = 0; i < 75; i++)
        windows.push_back(Stage("Away " + std::to_string(i),
                                RECT{100 + 4 * i, 50 + 3 * i, 300 + 4 * i, 200 + 3 * i}));
    ASSERT_NE(StartProgram(), nullptr);
    simwin::Advance(600);
    SwitchToQuadrant(Quadrant{1, 1});
    simwin::Advance(200);
    for (int i = 0; i < 5; i++)
        Stage("Above " + std::to_string(i), RECT{20, 30, 220, 180});
    simwin::Advance(600);
    ASSERT_EQ(FindTabledWindow(windows[0]), -1);
    simwin::ClearWindowMoves();

    simwin::RaiseUnhandledException(AccessViolation);
    for (int i = 0; i < 75; i++)
        EXPECT_AT(windows[i], 100 + 4 * i, 50 + 3 * i);
    EXPECT_EQ(simwin::WindowMoves().size(), 75u) << "each window once, the 5 above not at all";
}

// Before the start-up is complete there is nothing to gather and no filter,
// and a half-started program leaves no mark.
TEST_F(AppCrash, AHalfStartedProgramInstallsNoFilterAndLeavesNoMark)
{
    simwin::FailNextNamed("RegisterClassA:ostrelVOVClass");
    RunWinMain({});
    EXPECT_EQ(simwin::RaiseUnhandledException(AccessViolation), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_FALSE(simwin::ProcessTerminated());
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, SESSION_KEY_PATH));
}

}  // namespace
