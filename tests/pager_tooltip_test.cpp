// The window-title tooltip: the hover countdown, the hit test, the caption,
// the placement and the dismissal.
#include "pager_fixture.h"

#include <string>

using namespace pagertest;

namespace {

// Checks when the title tooltip appears, what it shows, where it lands and when it goes. Most
// tests stage a window, start the pager so that its scan finds it, drive the timer by hand with
// Tick and then read the shared Tooltip state and the simulated windows. Two inputs steer a tick:
// the last point a mouse message brought picks the box, while the cursor decides whether the tick
// counts and whether a tooltip is dismissed. The expected tick numbers follow from a countdown
// that starts at 8 and is reloaded after a hit test. PlaceTitleTooltip is also tested alone, with
// plain rectangles.
class PagerTooltipTest : public PagerTest {
  protected:
    // "Editor" at (100, 100, 300, 250): its box is (12, 12, 37, 31).
    HWND StartWithEditor(int startSeen = 1)
    {
        // Staged before StartPager, whose scan takes it into the table. A 1280 x 960 desk in a 160
        // x 120 client area gives the scale 1/8, fractions dropped: 100 / 8 = 12.5 becomes 12, 300
        // / 8 = 37.5 becomes 37.
        HWND w = Stage("Editor", {100, 100, 300, 250});
        PagerSetup setup;
        setup.startSeen = startSeen;
        StartPager(setup);
        Settings.AQSOn = 0;
        return w;
    }
    // The mouse over a pager point: both the move message and the cursor.
    static void Hover(int x, int y)
    {
        // The move needs Pump to reach the pager, which then holds the point for the hit test
        // before the next tick looks at the cursor.
        simwin::MouseMove(Pager.PagerWindow, x, y);
        simwin::Pump();
        CursorTo(x, y);
    }
    // Only the cursor, in pager client coordinates.
    static void CursorTo(int x, int y)
    {
        POINT p = ScreenOf(x, y);
        simwin::SetCursorPosition(p.x, p.y);
    }
    // Ticks until a tooltip window exists; the number of ticks, 0 if none came.
    static int TicksUntilTooltip(int limit)
    {
        // Counts from 1, so the result includes the tick that made the tooltip. With a tooltip
        // already up, the first tick has to dismiss it, or the old window would be reported as 1.
        for (int i = 1; i <= limit; i++) {
            Tick(1);
            if (Tooltip.TooltipWindow != nullptr)
                return i;
        }
        return 0;
    }
};

TEST_F(PagerTooltipTest, FirstTitleOnTheNinthHoveringTick)
{
    HWND w = StartWithEditor();
    int windows = simwin::LiveWindowCount();
    Hover(20, 20);
    Tick(8);
    EXPECT_EQ(Tooltip.TooltipWindow, nullptr);
    EXPECT_EQ(Tooltip.TooltipShown, 0);
    Tick(1);
    ASSERT_NE(Tooltip.TooltipWindow, nullptr);
    EXPECT_EQ(Tooltip.TooltipShown, 1);
    EXPECT_EQ(simwin::LiveWindowCount(), windows + 1);
    EXPECT_TRUE(IsWindowVisible(Tooltip.TooltipWindow));
    EXPECT_EQ(GetWindow(Tooltip.TooltipWindow, GW_OWNER), Pager.PagerWindow);
    EXPECT_EQ((DWORD)GetWindowLongA(Tooltip.TooltipWindow, GWL_STYLE),
              (DWORD)(WS_POPUP | WS_BORDER | WS_VISIBLE));
    char className[32] = {};
    GetClassNameA(Tooltip.TooltipWindow, className, sizeof(className));
    EXPECT_STREQ(className, "TTWindowClass");
    EXPECT_NE(w, nullptr);
}

// Four ticks over the pager and four after the return use up the countdown of 8, so the next one
// shows the title. The three ticks away neither count nor reload: a reload would delay it to the
// ninth tick after the return.
TEST_F(PagerTooltipTest, TicksAwayFromThePagerDoNotRestartTheCount)
{
    StartWithEditor();
    Hover(20, 20);
    Tick(4);
    simwin::SetCursorPosition(600, 400);
    Tick(3);
    CursorTo(20, 20);
    Tick(4);
    EXPECT_EQ(Tooltip.TooltipWindow, nullptr);
    Tick(1);
    EXPECT_NE(Tooltip.TooltipWindow, nullptr);
}

TEST_F(PagerTooltipTest, TheHoverAreaIsInsideTheSizingFrameOfPagerRect)
{
    StartWithEditor();
    const RECT &r = Settings.PagerRect;
    // The area begins one pixel before the frame's inner edge and has the client size, 160 x 120.
    // Both end pixels belong to it, hence the - 1 for right and bottom.
    int left = r.left + GetSystemMetrics(SM_CXFRAME) - 1;
    int top = r.top + GetSystemMetrics(SM_CYFRAME) - 1;
    int right = left + 160 - 1, bottom = top + 120 - 1;
    struct Case {
        int x, y;  // the cursor, screen coordinates
        int counts;
    } cases[] = {{left, top, 1},         {right, bottom, 1},      {left - 1, top + 5, 0},
                 {left + 5, top - 1, 0}, {right + 1, top + 5, 0}, {left + 5, bottom + 1, 0},
                 {right, top, 1},        {left, bottom, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor at (" << c.x << ", " << c.y << ")");
        // Set again for each case, so a tick that counted reads 7 and one that did not reads 8.
        Tooltip.TooltipCountdown = 8;
        simwin::SetCursorPosition(c.x, c.y);
        Tick(1);
        EXPECT_EQ(Tooltip.TooltipCountdown, c.counts ? 7 : 8);
    }
}

TEST_F(PagerTooltipTest, NothingOverTheBackgroundButTheTestComesAgain)
{
    StartWithEditor();
    int windows = simwin::LiveWindowCount();
    // This point is in the pager but outside the box, which ends at (37, 31), so the ninth tick's
    // hit test finds no window.
    Hover(100, 100);
    Tick(9);
    EXPECT_EQ(simwin::LiveWindowCount(), windows);
    EXPECT_EQ(Tooltip.TooltipShown, 0);
    EXPECT_EQ(Tooltip.TooltipCountdown, 8);  // tested and reloaded
    // The mouse comes onto the box without the cursor moving in the sampled ticks.
    SendMessageA(Pager.PagerWindow, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(TicksUntilTooltip(20), 9);
}

TEST_F(PagerTooltipTest, TheCaptionIsReadNowAndCutTo49Characters)
{
    HWND w = StartWithEditor();
    std::string caption;
    for (int i = 0; i < 60; i++)
        caption += (char)('A' + i % 26);
    SetWindowTextA(w, caption.c_str());  // after the scan: the table keeps "Editor"
    Hover(20, 20);
    simwin::ResetGdiCalls();
    ASSERT_EQ(TicksUntilTooltip(9), 9);
    EXPECT_EQ(simwin::GdiCalls().textOut, 1);

    HDC dc = GetDC(Tooltip.TooltipWindow);
    // The expected widths match only if the tooltip measures its caption in this same stock font.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE shown = {0, 0}, whole = {0, 0};
    GetTextExtentPoint32A(dc, caption.c_str(), 49, &shown);
    GetTextExtentPoint32A(dc, caption.c_str(), 60, &whole);
    ReleaseDC(Tooltip.TooltipWindow, dc);
    // If 49 and 60 letters measured the same, the width check below could not tell a cut caption
    // from a whole one.
    ASSERT_NE(shown.cx, whole.cx);

    RECT r = simwin::WindowRectOf(Tooltip.TooltipWindow);
    EXPECT_EQ(r.right - r.left, shown.cx + 8);
    EXPECT_EQ(r.bottom - r.top, shown.cy + 4);
    RECT expected = PlaceTitleTooltip(Settings.PagerRect, shown, 640, 480);
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
}

// 49 "W" of 14 pixels and the margins would be 694 pixels: wider than the
// screen. Wherever the pager is, the tooltip covers the screen's width.
TEST_F(PagerTooltipTest, FortyNineWideLettersGiveATooltipWithinTheScreen)
{
    struct Case {
        const char *name;
        POINT pager;  // the pager's top-left corner
    } cases[] = {{"left", {0, 10}}, {"middle", {240, 100}}, {"right", {470, 300}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up once for all three cases, so each case clears up for itself: the
        // running pager ends, the program's globals are reset, and the window staged by the case
        // before is removed from under the new one.
        simwin::EndProcess();
        ResetProgramState();
        for (HWND staged : simwin::TopLevelWindows())
            simwin::DestroyStagedWindow(staged);
        HWND w = Stage(std::string(49, 'W'), {100, 100, 300, 250});
        PagerSetup setup;
        setup.at = c.pager;
        StartPager(setup);
        Settings.AQSOn = 0;
        POINT box = {12, 12};  // the window's box in the pager
        Hover(box.x + 8, box.y + 8);
        ASSERT_EQ(TicksUntilTooltip(9), 9);
        RECT r = simwin::WindowRectOf(Tooltip.TooltipWindow);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.right, 640);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.bottom, 480);
        EXPECT_NE(w, nullptr);
    }
}

// At 1/8 the boxes are (0, 0, 40, 30) and (20, 15, 60, 45), so the point (25, 20) lies in both.
TEST_F(PagerTooltipTest, TheTopmostWindowsTitleWhereBoxesOverlap)
{
    Stage("Lower", {0, 0, 320, 240});
    HWND upper = Stage("Upper", {160, 120, 480, 360});
    StartPager();
    Settings.AQSOn = 0;
    // The short titles could measure nearly alike; this one is clearly wider, and its 32
    // characters stay below the cut at 49.
    SetWindowTextA(upper, "Upper window with a longer title");
    Hover(25, 20);
    ASSERT_EQ(TicksUntilTooltip(9), 9);
    // The width gives away which caption was measured.
    HDC dc = GetDC(Tooltip.TooltipWindow);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, "Upper window with a longer title", 32, &extent);
    ReleaseDC(Tooltip.TooltipWindow, dc);
    RECT r = simwin::WindowRectOf(Tooltip.TooltipWindow);
    EXPECT_EQ(r.right - r.left, extent.cx + 8);
}

struct DelayCase {
    const char *name;
    int delay;
    int first;  // hovering ticks to the first title
    int next;   // and from the dismissal to the next
};

class PagerTooltipDelayTest : public PagerTooltipTest,
                              public ::testing::WithParamInterface<DelayCase> {};

// The first title takes nine ticks whatever the delay, because the countdown already stands at 8
// and the stored delay is loaded only after a hit test. From then on the wait is the delay plus
// one, with the dismissing tick as the first: 20 gives 21.
TEST_P(PagerTooltipDelayTest, TheStoredDelayCountsFromTheFirstHitTestOn)
{
    const DelayCase &c = GetParam();
    StartWithEditor();
    Settings.ToolTipDelay = c.delay;
    Hover(20, 20);
    EXPECT_EQ(TicksUntilTooltip(40), c.first);
    // Dismissed by a move in both axes, still over the box.
    CursorTo(21, 21);
    EXPECT_EQ(TicksUntilTooltip(40), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, PagerTooltipDelayTest,
    ::testing::Values(DelayCase{"Default", 8, 9, 9}, DelayCase{"Twenty", 20, 9, 21},
                      DelayCase{"One", 1, 9, 2},
                      // Below one works as one.
                      DelayCase{"Zero", 0, 9, 2}, DelayCase{"Negative", -3, 9, 2}),
    [](const ::testing::TestParamInfo<DelayCase> &info) { return info.param.name; });

// Delay 0 works as 1, so a hit test could fall due every second tick and ten ticks give several
// chances for a second window. The cursor rests, so the first one is not dismissed.
TEST_F(PagerTooltipTest, ASecondTooltipIsNeverMadeWhileOneIsUp)
{
    StartWithEditor();
    Settings.ToolTipDelay = 0;
    Hover(20, 20);
    ASSERT_EQ(TicksUntilTooltip(9), 9);
    HWND first = Tooltip.TooltipWindow;
    int windows = simwin::LiveWindowCount();
    Tick(10);
    EXPECT_EQ(Tooltip.TooltipWindow, first);
    EXPECT_EQ(simwin::LiveWindowCount(), windows);
}

// The cursor is compared with its place at the previous tick, not with where it was when the
// tooltip came up. The second step is off the start in both axes, yet only y changed since the
// first, so the tooltip stays. Being outside the pager does not dismiss it either.
TEST_F(PagerTooltipTest, DismissalNeedsBothCoordinatesToChangeBetweenTwoTicks)
{
    StartWithEditor();
    Hover(20, 20);
    ASSERT_EQ(TicksUntilTooltip(9), 9);
    HWND tip = Tooltip.TooltipWindow;
    POINT at = ScreenOf(20, 20);
    const POINT steps[] = {{at.x + 200, at.y}, {at.x + 200, at.y + 100}, {at.x, at.y + 100}};
    for (POINT p : steps) {
        simwin::SetCursorPosition(p.x, p.y);
        Tick(1);
        ASSERT_TRUE(IsWindow(tip)) << "cursor at (" << p.x << ", " << p.y << ")";
        ASSERT_EQ(Tooltip.TooltipShown, 1);
    }
    simwin::SetCursorPosition(at.x + 50, at.y + 50);
    Tick(1);
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(Tooltip.TooltipWindow, nullptr);
    EXPECT_EQ(Tooltip.TooltipShown, 0);
}

struct QuietCase {
    const char *name;
    int startSeen;
    int tooltipsOn;
};

class PagerTooltipQuietTest : public PagerTooltipTest,
                              public ::testing::WithParamInterface<QuietCase> {};

TEST_P(PagerTooltipQuietTest, NoCountdownAndNoTitle)
{
    const QuietCase &c = GetParam();
    StartWithEditor(c.startSeen);
    Settings.ToolTipsOn = c.tooltipsOn;
    int windows = simwin::LiveWindowCount();
    // Written directly instead of through a mouse message, so the hidden pager too has a point
    // over the box and only its state can hold back the countdown.
    Pager.LastMousePos = {20, 20};
    CursorTo(20, 20);
    Tick(20);
    EXPECT_EQ(Tooltip.TooltipCountdown, 8);
    EXPECT_EQ(simwin::LiveWindowCount(), windows);
}

INSTANTIATE_TEST_SUITE_P(Cases, PagerTooltipQuietTest,
                         ::testing::Values(QuietCase{"PagerHidden", 0, 1},
                                           QuietCase{"TitlesOff", 1, 0}),
                         [](const ::testing::TestParamInfo<QuietCase> &info) {
                             return info.param.name;
                         });

TEST_F(PagerTooltipTest, ATooltipUpStillGoesWhenTitlesAreTurnedOffOrThePagerHidden)
{
    StartWithEditor();
    Hover(20, 20);
    ASSERT_EQ(TicksUntilTooltip(9), 9);
    // Both conditions that prevent a new title now hold; the dismissal must not depend on them, or
    // this tooltip would stay on the screen.
    Settings.ToolTipsOn = 0;
    SetPagerState(PagerHidden);
    CursorTo(40, 40);
    Tick(1);
    EXPECT_EQ(Tooltip.TooltipWindow, nullptr);
}

TEST_F(PagerTooltipTest, AFailedCreationIsReportedOnceUntilTheNextDismissal)
{
    StartWithEditor();
    Hover(20, 20);
    Tick(8);
    int boxes = 0;
    // Runs inside the failing tick. At 100 ms a tick, 3000 ms are thirty ticks, far more than the
    // nine to another hit test, so boxes would pass 1 if the creation were tried and reported
    // again.
    simwin::SetMessageBoxResponder([&](const simwin::MessageBoxRecord &box) {
        boxes++;
        EXPECT_EQ(box.text, "Could not create Tool tipe window.");
        EXPECT_EQ(box.caption, "Error");
        simwin::Advance(3000);  // the real timer ticks on in the nested loop
        return IDOK;
    });
    simwin::FailNext(simwin::Op::CreateWindowExA, "TTWindowClass", 1000);
    Tick(1);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(Tooltip.TooltipWindow, nullptr);
    // The flag stays 1 without a window, so it marks an attempt that no dismissal has ended yet.
    EXPECT_EQ(Tooltip.TooltipShown, 1);
    simwin::FailNext(simwin::Op::CreateWindowExA, "TTWindowClass", 0);
}

// --- Placement --------------------------------------------------------------

struct PlacementCase {
    const char *name;
    RECT pager;
    SIZE text;
    RECT expected;
};

class PagerTooltipPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PagerTooltipPlacementTest, UnderThePagerCentredAndKeptOnTheScreen)
{
    const PlacementCase &c = GetParam();
    // The tooltip is the text plus 8 by 4 pixels. It goes under the pager, or above it if it would
    // end below the screen, and is then pushed back or cut to fit the 640 x 480 screen.
    RECT r = PlaceTitleTooltip(c.pager, c.text, 640, 480);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
}

// NoRoomBelow: 470 + 20 = 490 is past 480, so the top becomes 400 - 20 = 380. OddWidth drops both
// halves' fractions: 200 + 25 - 54 = 171. BelowTheScreen: above the pager it would still end at
// 500, so it is pushed up to 460.
INSTANTIATE_TEST_SUITE_P(
    Examples, PagerTooltipPlacementTest,
    ::testing::Values(
        // 583 + 25 - 54 = 554 would end at 662: pushed back to 640 - 108.
        PlacementCase{"DefaultPagerRect", {583, 12, 633, 52}, {100, 16}, {532, 52, 640, 72}},
        PlacementCase{"NoRoomBelow", {100, 400, 300, 470}, {100, 16}, {146, 380, 254, 400}},
        PlacementCase{"OffTheLeftEdge", {-20, 10, 40, 60}, {100, 16}, {0, 60, 108, 80}},
        PlacementCase{"OddWidth", {200, 100, 251, 150}, {101, 16}, {171, 150, 280, 170}},
        PlacementCase{"EndsOnTheBottomRow", {100, 400, 300, 460}, {100, 16}, {146, 460, 254, 480}},
        // Wherever the pager is, the tooltip is wholly on the screen.
        PlacementCase{"AboveTheScreen", {100, -100, 300, -10}, {100, 16}, {146, 0, 254, 20}},
        PlacementCase{"BelowTheScreen", {100, 500, 300, 560}, {100, 16}, {146, 460, 254, 480}},
        PlacementCase{"RightOfTheScreen", {700, 10, 900, 60}, {100, 16}, {532, 60, 640, 80}},
        // No wider than the screen: 49 letters of 14 pixels, 694 with the margins.
        PlacementCase{"WiderThanTheScreen", {583, 12, 633, 52}, {686, 16}, {0, 52, 640, 72}},
        PlacementCase{"AsWideAsTheScreen", {100, 12, 300, 52}, {632, 16}, {0, 52, 640, 72}},
        PlacementCase{"TallerThanTheScreen", {100, 12, 300, 52}, {100, 600}, {146, 0, 254, 480}}),
    [](const ::testing::TestParamInfo<PlacementCase> &info) { return info.param.name; });

}  // namespace
