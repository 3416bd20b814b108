// The desk engine inside the running program: ticks drive motion switching
// and the rescue, and stopping the program gathers every window.
#include <gtest/gtest.h>

#include <functional>

#include "support/checks.h"
#include "support/program.h"

namespace {

simwin::WindowSpec Window(const char *title, RECT rect)
{
    simwin::WindowSpec staged;
    staged.title = title;
    staged.rect = rect;
    return staged;
}

TEST(DeskLifecycle, StoppingTheProgramGathersTheOtherQuadrants)
{
    ResetProgramState();
    auto windows = UseDesktop(
        640, 480, {Window("A", RECT{100, 100, 300, 250}), Window("B", RECT{700, 560, 900, 700})});
    ASSERT_NE(StartProgram(), (HWND)NULL);
    simwin::Advance(600);
    SwitchToQuadrant(Quadrant{1, 1});
    EXPECT_AT(windows[0], -540, -380);
    EXPECT_AT(windows[1], 60, 80);
    simwin::Advance(600);
    StopProgram();
    EXPECT_AT(windows[0], 100, 100);
    EXPECT_AT(windows[1], 60, 80);
    EXPECT_EQ(simwin::RegValueNames(HKEY_CURRENT_USER, SETTINGS_KEY_PATH).size(), 39u);
}

TEST(DeskLifecycle, CursorRestingAtTheLeftEdgeWrapsToTheLastColumn)
{
    ResetProgramState();
    auto windows = UseDesktop(640, 480, {Window("A", RECT{100, 100, 300, 250})});
    simwin::SetCursorPosition(320, 240);
    ASSERT_NE(StartProgram(), (HWND)NULL);
    simwin::Advance(350);
    ASSERT_EQ(Settings.AQSSensitivity, 2);
    // Sliding down the edge; Medium switches on the third tick there.
    for (int tick = 0; tick < 4 && DeskGeometry.ActiveQuadrant.Column == 0; tick++) {
        simwin::SetCursorPosition(0, 200 + tick);
        simwin::Advance(100);
    }
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);
    EXPECT_EQ(simwin::CursorPosition().x, 638);
    EXPECT_AT(windows[0], -540, 100);
    StopProgram();
    EXPECT_AT(windows[0], 100, 100);
}

TEST(DeskLifecycle, StrayWindowIsBroughtBackByAPeriodicScan)
{
    ResetProgramState();
    auto windows = UseDesktop(640, 480, {Window("Stray", RECT{2000, 100, 2400, 400})});
    ASSERT_NE(StartProgram(), (HWND)NULL);
    simwin::Advance(3000);
    EXPECT_AT(windows[0], 80, 100);
    StopProgram();
    EXPECT_AT(windows[0], 80, 100);
}

// A window whose program puts it back outside the virtual area as soon as
// it finds it inside: every periodic scan rescues it again, at once, and the
// heartbeat never stalls.
TEST(DeskLifecycle, AWindowThatJumpsBackOutsideIsRescuedAtEveryScanWithoutAStall)
{
    ResetProgramState();
    auto windows = UseDesktop(640, 480, {Window("Jumper", RECT{2000, 100, 2200, 250})});
    HWND jumper = windows[0];
    ASSERT_NE(StartProgram(), (HWND)NULL);
    int jumps = 0;
    bool jumping = true;
    std::function<void()> jump = [&] {
        if (!jumping)
            return;
        if (simwin::WindowRectOf(jumper).left < 1000) {
            SetWindowPos(jumper, NULL, 2000, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            jumps++;
        }
        simwin::ScheduleAfter(30, jump);
    };
    simwin::ScheduleAfter(30, jump);
    simwin::ClearWindowMoves();
    simwin::StartMessageLog();

    DWORD before = simwin::Now();
    simwin::Advance(10000);
    EXPECT_EQ(simwin::Now() - before, 10000u);
    jumping = false;
    simwin::StopMessageLog();

    int rescues = 0;
    for (const simwin::MoveRecord &m : simwin::WindowMoves())
        rescues += m.window == jumper && (m.flags & SWP_ASYNCWINDOWPOS) != 0;
    // A periodic scan every 500 ms: 20 in 10 s.
    EXPECT_GE(rescues, 19);
    EXPECT_GE(jumps, rescues - 1);
    DWORD previous = 0;
    int ticks = 0;
    for (const simwin::LoggedMessage &m : simwin::MessagesTo(Pager.PagerWindow)) {
        if (m.message != WM_TIMER)
            continue;
        if (ticks++ > 0) {
            EXPECT_EQ(m.time - previous, 100u) << "tick " << ticks;
        }
        previous = m.time;
    }
    EXPECT_GE(ticks, 99);
    StopProgram();
}

}  // namespace
