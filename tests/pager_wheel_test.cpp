// The wheel over the pager: a step through the quadrants in reading order per
// notch (towards the user: next), the wrap setting at the ends, finer wheels,
// the older registered wheel message, and where the wheel is not taken.
#include "pager_fixture.h"

#include <climits>
#include <ostream>
#include <vector>

using namespace pagertest;

namespace {

class PagerWheelTest : public PagerTest {
  protected:
    // A window in the active quadrant, and the pager at (100, 100).
    HWND StartWith(int rows, int columns, Quadrant active, int wrap)
    {
        HWND w = Stage("Editor", {100, 100, 300, 250});
        PagerSetup setup;
        setup.rows = rows;
        setup.columns = columns;
        setup.active = active;
        StartPager(setup);
        Settings.Wrapping = wrap;
        Settings.AQSOn = 0;
        simwin::ClearWindowMoves();
        return w;
    }
    // Turns the wheel with the mouse over the middle of the pager.
    static void Turn(int delta)
    {
        simwin::MouseWheel(Pager.PagerWindow, 80, 60, delta);
        simwin::Pump();
    }
    // What the system posts to the focus window, at a screen point.
    static void Post(UINT message, WPARAM wParam, int screenX, int screenY)
    {
        PostMessageA(Pager.PagerWindow, message, wParam, MAKELPARAM(screenX, screenY));
        simwin::Pump();
    }
    static WPARAM WheelParam(int delta) { return MAKEWPARAM(0, (WORD)(SHORT)delta); }
    static void ExpectActive(int column, int row)
    {
        EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, column);
        EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, row);
    }
};

struct WheelCase {
    const char *name;
    int rows, columns;
    Quadrant start;
    std::vector<int> deltas;
    int wrap;
    Quadrant expected;
};

void PrintTo(const WheelCase &c, std::ostream *os)
{
    *os << c.name;
}

class PagerWheelTableTest : public PagerWheelTest,
                            public ::testing::WithParamInterface<WheelCase> {};

TEST_P(PagerWheelTableTest, StepsInReadingOrder)
{
    const WheelCase &c = GetParam();
    HWND w = StartWith(c.rows, c.columns, c.start, c.wrap);
    for (int delta : c.deltas)
        Turn(delta);
    ExpectActive(c.expected.Column, c.expected.Row);
    // The windows went with the switch: by whole screens, from the start.
    RECT r = simwin::WindowRectOf(w);
    EXPECT_EQ(r.left, 100 + (c.start.Column - c.expected.Column) * 640);
    EXPECT_EQ(r.top, 100 + (c.start.Row - c.expected.Row) * 480);
    if (c.start.Column == c.expected.Column && c.start.Row == c.expected.Row) {
        EXPECT_TRUE(simwin::WindowMoves().empty());
    }
}

const int Down = -WHEEL_DELTA, Up = WHEEL_DELTA;

INSTANTIATE_TEST_SUITE_P(
    Cases, PagerWheelTableTest,
    ::testing::Values(WheelCase{"DownIsTheNext", 2, 2, {0, 0}, {Down}, 1, {1, 0}},
                      WheelCase{"UpIsThePrevious", 2, 2, {1, 0}, {Up}, 1, {0, 0}},
                      WheelCase{"OnToTheNextRow", 2, 2, {1, 0}, {Down}, 1, {0, 1}},
                      WheelCase{"BackToTheRowAbove", 2, 2, {0, 1}, {Up}, 1, {1, 0}},
                      WheelCase{"PastTheLastWrapsToTheFirst", 2, 2, {1, 1}, {Down}, 1, {0, 0}},
                      WheelCase{"PastTheLastNothingWithoutWrap", 2, 2, {1, 1}, {Down}, 0, {1, 1}},
                      WheelCase{"BeforeTheFirstWrapsToTheLast", 2, 2, {0, 0}, {Up}, 1, {1, 1}},
                      WheelCase{"BeforeTheFirstNothingWithoutWrap", 2, 2, {0, 0}, {Up}, 0, {0, 0}},
                      WheelCase{"ThreeStepsDown", 2, 2, {0, 0}, {Down, Down, Down}, 0, {1, 1}},
                      WheelCase{"ThirdsMakeAStepAtTheThird", 2, 2, {0, 0}, {-40, -40}, 1, {0, 0}},
                      WheelCase{"ThreeThirds", 2, 2, {0, 0}, {-40, -40, -40}, 1, {1, 0}},
                      WheelCase{"TheRestIsKept", 2, 2, {0, 0}, {-100, -100, -40}, 1, {0, 1}},
                      WheelCase{"TurnsBackCancel", 2, 2, {0, 0}, {-60, 60, -60}, 1, {0, 0}},
                      WheelCase{"TwoNotchesInOneMessage", 3, 3, {0, 0}, {2 * Down}, 1, {2, 0}},
                      WheelCase{"ManyNotchesStopAtTheLast", 3, 3, {1, 1}, {10 * Down}, 0, {2, 2}},
                      WheelCase{"ManyNotchesGoRound", 3, 3, {1, 1}, {10 * Down}, 1, {2, 1}},
                      WheelCase{"TheLargestTurnIsSigned", 2, 2, {0, 0}, {SHRT_MIN}, 1, {1, 0}},
                      WheelCase{"ThreeColumnsTwoRows", 2, 3, {2, 0}, {Down}, 0, {0, 1}},
                      WheelCase{"OneColumn", 3, 1, {0, 1}, {Down}, 0, {0, 2}},
                      WheelCase{"OneRowWraps", 1, 3, {2, 0}, {Down}, 1, {0, 0}},
                      WheelCase{
                          "OneQuadrantNeverSwitches", 1, 1, {0, 0}, {Down, Up, Up}, 1, {0, 0}}),
    [](const ::testing::TestParamInfo<WheelCase> &info) { return std::string(info.param.name); });

TEST(PagerWheelTarget, HugeStepCountsNeedNoLoop)
{
    // 2^31 / 120 steps, as a 32-bit delta of the older message could ask.
    Quadrant q = WheelTarget({1, 2}, 3, 3, 17895697LL, 1);  // (7 + 17895697) mod 9 = 5
    EXPECT_EQ(q.Column, 2);
    EXPECT_EQ(q.Row, 1);
    q = WheelTarget({1, 2}, 3, 3, -17895697LL, 0);
    EXPECT_EQ(q.Column, 0);
    EXPECT_EQ(q.Row, 0);
}

TEST_F(PagerWheelTest, TheOlderRegisteredMessageCarriesTheWholeDelta)
{
    StartWith(2, 2, {0, 0}, 1);
    UINT roll = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    ASSERT_NE(roll, 0u);
    RECT pager = simwin::WindowRectOf(Pager.PagerWindow);
    int x = pager.left + 20, y = pager.top + 20;
    Post(roll, (WPARAM)(UINT)Down, x, y);
    ExpectActive(1, 0);
    Post(roll, (WPARAM)(UINT)(2 * Down), x, y);
    ExpectActive(1, 1);
    // A delta beyond 16 bits, away from the user: 17895697 steps back.
    Post(roll, (WPARAM)(UINT)(INT_MAX - 7), x, y);
    ExpectActive(0, 1);
}

TEST_F(PagerWheelTest, TheFrameCountsAsThePagerButNotBeyond)
{
    StartWith(2, 2, {0, 0}, 1);
    RECT pager = simwin::WindowRectOf(Pager.PagerWindow);
    Post(WM_MOUSEWHEEL, WheelParam(Down), pager.left, pager.top);
    ExpectActive(1, 0);
    Post(WM_MOUSEWHEEL, WheelParam(Down), pager.right - 1, pager.bottom - 1);
    ExpectActive(0, 1);
    // Sent to the pager as the focus window, the mouse elsewhere: not taken.
    const POINT outside[] = {{pager.right, pager.top},
                             {pager.left, pager.bottom},
                             {pager.left - 1, pager.top},
                             {10, 10}};
    for (POINT p : outside) {
        Post(WM_MOUSEWHEEL, WheelParam(Down), p.x, p.y);
        ExpectActive(0, 1);
    }
    // Nor the partial turns of those: one more third does not make a step.
    Post(WM_MOUSEWHEEL, WheelParam(-40), pager.left + 5, pager.top + 5);
    ExpectActive(0, 1);
}

TEST_F(PagerWheelTest, NotTakenWhileThePagerIsHidden)
{
    HWND w = StartWith(2, 2, {0, 0}, 1);
    SetPagerState(PagerHidden);
    RECT pager = simwin::WindowRectOf(Pager.PagerWindow);
    Post(WM_MOUSEWHEEL, WheelParam(Down), pager.left + 20, pager.top + 20);
    ExpectActive(0, 0);
    EXPECT_EQ(simwin::WindowRectOf(w).left, 100);
}

TEST_F(PagerWheelTest, IgnoredDuringABoxDrag)
{
    HWND w = StartWith(2, 2, {0, 0}, 1);
    simwin::MouseButton(Pager.PagerWindow, WM_LBUTTONDOWN, 20, 20);
    simwin::MouseMove(Pager.PagerWindow, 30, 25);
    simwin::Pump();
    ASSERT_TRUE(Pager.BoxDragActive);
    simwin::ClearWindowMoves();
    Turn(Down);
    ExpectActive(0, 0);
    EXPECT_TRUE(simwin::WindowMoves().empty());
    simwin::MouseButton(Pager.PagerWindow, WM_LBUTTONUP, 30, 25);
    simwin::Pump();
    // The drop lands as it would have without the wheel.
    EXPECT_EQ(simwin::WindowRectOf(w).left, 180);
    EXPECT_EQ(simwin::WindowRectOf(w).top, 140);
    Turn(Down);
    ExpectActive(1, 0);
}

}  // namespace
