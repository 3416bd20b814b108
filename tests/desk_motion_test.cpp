// Motion switching: resting the cursor at a screen edge.
#include <gtest/gtest.h>

#include "support/program.h"

namespace {

// Feeds MotionSwitchTick hand-made cursor samples on a 640x480 screen and reads the outcome from
// DeskGeometry and the simulated cursor. Dwell is counted in Tick calls, so adding or dropping one
// changes what a test proves.
class DeskMotion : public testing::Test {
  protected:
    // Quadrant (1, 0) has (0, 0) on its left, so the dwell tests can leave through the left edge
    // without relying on wrapping.
    void SetUp() override { SetUpDesk(2, 2, Quadrant{1, 0}); }

    // The table-driven tests call this again for each case to undo the one before. Sensitivity 0
    // switches on the first edge tick, and both cursor samples start at the centre so that no
    // stale position reads as movement.
    static void SetUpDesk(int columns, int rows, Quadrant active)
    {
        UseDeskGeometry(640, 480, columns, rows, active);
        Settings.AQSOn = 1;
        Settings.AQSSensitivity = 0;
        Settings.Wrapping = 1;
        Pager.CursorPos = POINT{320, 240};
        Pager.PrevCursorPos = POINT{320, 240};
    }

    // One pager tick with the cursor sampled at (x, y).
    static void Tick(int x, int y)
    {
        // The old sample is saved before the new one replaces it; the other way round both would
        // be equal and no tick would show movement.
        Pager.PrevCursorPos = Pager.CursorPos;
        Pager.CursorPos = POINT{x, y};
        // The simulated cursor follows the sample, so a later CursorPosition() gives (x, y) unless
        // the switch itself moved the cursor.
        simwin::SetCursorPosition(x, y);
        MotionSwitchTick(Pager.CursorPos, Pager.PrevCursorPos);
    }

    static bool ActiveIs(int column, int row)
    {
        return DeskGeometry.ActiveQuadrant.Column == column &&
               DeskGeometry.ActiveQuadrant.Row == row;
    }
};

TEST_F(DeskMotion, EachSensitivitySwitchesOnItsTick)
{
    const int sensitivities[] = {0, 1, 2, 4, 6, 3};
    // With sensitivity s, s edge ticks pass without a switch and tick s + 1 makes it. For s = 2,
    // the ticks at y = 201 and 202 stay in (1, 0) and the one at y = 203 goes to (0, 0).
    for (int s : sensitivities) {
        SCOPED_TRACE(testing::Message() << "sensitivity " << s);
        SetUpDesk(2, 2, Quadrant{1, 0});
        Settings.AQSSensitivity = s;
        // A sample away from the edges ends any dwell left over, so the edge ticks below count
        // from one.
        Tick(320, 240);
        // Sliding down the left edge: the cursor moves on every tick.
        for (int tick = 1; tick <= s; tick++) {
            Tick(0, 200 + tick);
            EXPECT_TRUE(ActiveIs(1, 0)) << "tick " << tick;
        }
        Tick(0, 200 + s + 1);
        EXPECT_TRUE(ActiveIs(0, 0)) << "tick " << s + 1;
        POINT cursor = simwin::CursorPosition();
        // Leaving on the left lands at 640 - 2 = 638, by the right side of the new quadrant, with
        // y unchanged.
        EXPECT_EQ(cursor.x, 638);
        EXPECT_EQ(cursor.y, 200 + s + 1);
    }
}

TEST_F(DeskMotion, MediumNeedsMovementOnTheSecondTick)
{
    Settings.AQSSensitivity = 2;
    Tick(320, 240);
    Tick(0, 200);  // arrival counts
    Tick(0, 200);  // still
    Tick(0, 200);  // evaluated: 1 < 2
    EXPECT_TRUE(ActiveIs(1, 0));
    // The dwell starts again at once.
    Tick(0, 201);
    Tick(0, 202);
    EXPECT_TRUE(ActiveIs(1, 0));
    // This second try has two movements, 200 to 201 and 201 to 202, so its third tick switches
    // even though the cursor is still by then.
    Tick(0, 202);
    EXPECT_TRUE(ActiveIs(0, 0));
}

TEST_F(DeskMotion, MediumSwitchesWhenTheCursorSlidesOnTheSecondTick)
{
    Settings.AQSSensitivity = 2;
    Tick(320, 240);
    Tick(0, 200);
    Tick(0, 210);
    EXPECT_TRUE(ActiveIs(1, 0));
    // Both movements were already in after the second tick; Medium still waits for the third to
    // decide.
    Tick(0, 210);
    EXPECT_TRUE(ActiveIs(0, 0));
}

TEST_F(DeskMotion, LeavingTheEdgeResetsTheDwell)
{
    Settings.AQSSensitivity = 2;
    Tick(320, 240);
    Tick(0, 200);
    Tick(0, 210);
    Tick(5, 210);  // back inside
    // Without the reset this would be the third edge tick, with enough movement behind it to
    // switch. It counts as a new arrival instead.
    Tick(0, 210);
    EXPECT_TRUE(ActiveIs(1, 0));
    Tick(0, 220);
    Tick(0, 220);
    EXPECT_TRUE(ActiveIs(0, 0));
}

// In a case that does not switch, target repeats active and landing repeats cursor, so the same
// checks prove that nothing moved.
struct EdgeCase {
    const char *what;
    int columns, rows;
    Quadrant active;
    int wrapping;
    POINT cursor;
    // Gates only the check of PreviousQuadrant; target and landing are compared in every case.
    bool switches;
    Quadrant target;
    // A switch to the left lands at x = 638, to the right at x = 1, upwards at y = 478 and
    // downwards at y = 1; the other coordinate is kept.
    POINT landing;
};

TEST_F(DeskMotion, EdgesNeighboursAndWrapping)
{
    // At a corner the left or right edge wins, even when it leads nowhere: from (0, 1) without
    // wrapping, the cursor at (0, 0) stays put although row 0 lies above. The zones are uneven
    // too: x = 1 still counts as left, but x = 638 is not yet right, so (638, 479) leaves through
    // the bottom.
    const EdgeCase cases[] = {
        {"left of (1,0)", 2, 2, {1, 0}, 1, {0, 100}, true, {0, 0}, {638, 100}},
        {"second pixel counts on the left", 2, 2, {1, 0}, 1, {1, 0}, true, {0, 0}, {638, 0}},
        {"right of (0,1)", 2, 2, {0, 1}, 0, {639, 100}, true, {1, 1}, {1, 100}},
        {"second pixel does not count on the right",
         2,
         2,
         {0, 0},
         0,
         {638, 479},
         true,
         {0, 1},
         {638, 1}},
        {"top of (1,1)", 2, 2, {1, 1}, 0, {300, 0}, true, {1, 0}, {300, 478}},
        {"bottom of (1,1) wraps", 2, 2, {1, 1}, 1, {300, 479}, true, {1, 0}, {300, 1}},
        {"bottom of (1,1) without wrapping",
         2,
         2,
         {1, 1},
         0,
         {300, 479},
         false,
         {1, 1},
         {300, 479}},
        {"left of (0,1) wraps in 3 columns", 3, 2, {0, 1}, 1, {0, 100}, true, {2, 1}, {638, 100}},
        {"left of (0,1) without wrapping", 3, 2, {0, 1}, 0, {0, 100}, false, {0, 1}, {0, 100}},
        {"right of (2,0) wraps", 3, 3, {2, 0}, 1, {639, 50}, true, {0, 0}, {1, 50}},
        {"right of (1,0) without wrapping", 2, 2, {1, 0}, 0, {639, 50}, false, {1, 0}, {639, 50}},
        {"top of (0,0) without wrapping", 2, 2, {0, 0}, 0, {50, 0}, false, {0, 0}, {50, 0}},
        {"top of (0,0) wraps in 3 rows", 3, 3, {0, 0}, 1, {50, 0}, true, {0, 2}, {50, 478}},
        {"one column: left never switches", 1, 2, {0, 0}, 1, {0, 100}, false, {0, 0}, {0, 100}},
        {"one column: right never switches",
         1,
         2,
         {0, 1},
         1,
         {639, 100},
         false,
         {0, 1},
         {639, 100}},
        {"one column: top wraps", 1, 2, {0, 0}, 1, {300, 0}, true, {0, 1}, {300, 478}},
        {"one column: bottom", 1, 2, {0, 0}, 0, {300, 479}, true, {0, 1}, {300, 1}},
        {"one row: top never switches", 2, 1, {0, 0}, 1, {300, 0}, false, {0, 0}, {300, 0}},
        {"corner (1,0) goes left, not up", 2, 2, {1, 1}, 1, {1, 0}, true, {0, 1}, {638, 0}},
        {"corner of (0,1) without wrapping stops at the left",
         2,
         2,
         {0, 1},
         0,
         {0, 0},
         false,
         {0, 1},
         {0, 0}},
        {"bottom-right corner goes right", 2, 2, {0, 0}, 0, {639, 479}, true, {1, 0}, {1, 479}},
    };
    for (const EdgeCase &c : cases) {
        SCOPED_TRACE(c.what);
        SetUpDesk(c.columns, c.rows, c.active);
        Settings.Wrapping = c.wrapping;
        Tick(320, 240);
        Tick(c.cursor.x, c.cursor.y);
        EXPECT_TRUE(ActiveIs(c.target.Column, c.target.Row))
            << "active " << DeskGeometry.ActiveQuadrant.Column << ","
            << DeskGeometry.ActiveQuadrant.Row;
        POINT cursor = simwin::CursorPosition();
        EXPECT_EQ(cursor.x, c.landing.x);
        EXPECT_EQ(cursor.y, c.landing.y);
        if (c.switches) {
            EXPECT_EQ(DeskGeometry.PreviousQuadrant.Column, c.active.Column);
            EXPECT_EQ(DeskGeometry.PreviousQuadrant.Row, c.active.Row);
        }
    }
}

TEST_F(DeskMotion, SwitchMovesTheWindowsAndRescans)
{
    simwin::WindowSpec staged;
    staged.title = "A";
    staged.rect = RECT{-540, 100, -340, 250};  // quadrant (0, 0)
    HWND a = simwin::StageWindow(staged);
    ScanWindows(0);
    Tick(320, 240);
    Tick(0, 100);
    EXPECT_TRUE(ActiveIs(0, 0));
    // Going from column 1 to column 0 shifts the window right by one screen width: -540 + 640 =
    // 100.
    EXPECT_EQ(simwin::WindowRectOf(a).left, 100);
    ASSERT_EQ(WindowTable.Count, 1);
    // The test runs no scan after the tick, so the table can only have the new position through
    // the switch.
    EXPECT_EQ(WindowTable.Records[0].Rect.left, 100);
}

TEST_F(DeskMotion, TurnedOffNeverSwitches)
{
    Settings.AQSOn = 0;
    Tick(320, 240);
    // At sensitivity 0 the first of these ticks would switch if AQSOn were set.
    for (int tick = 0; tick < 20; tick++)
        Tick(0, 100 + tick);
    EXPECT_TRUE(ActiveIs(1, 0));
    EXPECT_EQ(simwin::CursorPosition().x, 0);
}

TEST_F(DeskMotion, TurningOffFreezesTheDwell)
{
    Settings.AQSSensitivity = 2;
    Tick(320, 240);
    Tick(0, 200);
    Tick(0, 210);
    Settings.AQSOn = 0;
    Tick(0, 220);
    Tick(320, 240);  // not seen: the count stays
    Settings.AQSOn = 1;
    // Counts as the third edge tick, because the two before the pause were kept. Had the centre
    // sample been seen, this would be a mere arrival and Medium would not switch.
    Tick(0, 230);
    EXPECT_TRUE(ActiveIs(0, 0));
}

TEST_F(DeskMotion, NegativeSensitivityActsAsSpeedy)
{
    // A negative value switches on the first edge tick, just as 0 does.
    Settings.AQSSensitivity = -3;
    Tick(320, 240);
    Tick(0, 100);
    EXPECT_TRUE(ActiveIs(0, 0));
}

}  // namespace
