// The desk engine inside the running program: ticks drive motion switching
// and the rescue, and stopping the program gathers every window.
#include <gtest/gtest.h>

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

}  // namespace
