// The pager tick: the screen-saver pause, following the foreground window,
// the periodic branch with its resolution check, and the end of a pager move.
#include "pager_fixture.h"

using namespace pagertest;

namespace {

class PagerTickTest : public PagerTest {
  protected:
    // 640 x 480 in 3 columns and 1 row, active (1,0), following the foreground
    // window, no motion switching; one tick to see the first foreground window
    // (the given one, else the pager that showing it activated).
    void StartFollowingInOneRowOfThree(HWND foreground = nullptr)
    {
        PagerSetup setup;
        setup.rows = 1;
        setup.columns = 3;
        setup.clientW = 240;
        setup.clientH = 60;
        setup.active = {1, 0};
        StartPager(setup);
        Settings.SwitchToActive = 1;
        Settings.AQSOn = 0;
        if (foreground != nullptr)
            simwin::SetForeground(foreground);
        Tick(1);
    }
};

class PagerScreenSaverTest : public PagerTickTest,
                             public ::testing::WithParamInterface<const char *> {};

TEST_P(PagerScreenSaverTest, PausesEverythingUntilTheSaverGoes)
{
    Stage("Editor", {100, 100, 300, 200});
    PagerSetup setup;
    setup.active = {1, 0};
    StartPager(setup);
    Settings.AQSSensitivity = 0;  // the first tick at an edge would switch
    Settings.SwitchToActive = 1;
    Tick(2);
    POINT sampled = Pager.CursorPos;
    int scanCounter = Pager.ScanTickCounter, hoverCounter = Pager.HoverTickCounter;

    HWND saver = Stage(GetParam(), {0, 0, 640, 480});
    // The next periodic scan notes the title; the tick after it pauses.
    Tick(3);
    scanCounter = Pager.ScanTickCounter, hoverCounter = Pager.HoverTickCounter;
    sampled = Pager.CursorPos;
    simwin::SetForeground(saver);
    simwin::SetCursorPosition(0, 240);  // the left edge of quadrant (1,0)
    CountScans();
    Tick(12);
    EXPECT_EQ(Pager.ScanTickCounter, scanCounter);
    EXPECT_EQ(Pager.HoverTickCounter, hoverCounter);
    EXPECT_EQ(Pager.CursorPos.x, sampled.x);
    EXPECT_EQ(Pager.CursorPos.y, sampled.y);
    EXPECT_EQ(scans, 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);

    simwin::DestroyStagedWindow(saver);
    Tick(1);
    EXPECT_EQ(Pager.CursorPos.x, 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);  // motion switching runs again
}

INSTANTIATE_TEST_SUITE_P(Titles, PagerScreenSaverTest,
                         ::testing::Values("Screen Saver", "Windows Screen Saver"));

TEST_F(PagerTickTest, OtherTitlesDoNotPause)
{
    Stage("Screen Saver ", {0, 0, 100, 100});
    Stage("Windows Screen Saver 2", {0, 0, 100, 100});
    StartPager();
    Tick(3);
    EXPECT_EQ(Pager.ScanTickCounter, 3);
}

// How soon each kind of screen saver pauses the tick. The class and the
// system's word are asked at every tick; a title of any class is noted by the
// periodic scan (every fifth tick), so up to five ticks may still run.
struct SaverCase {
    const char *name;
    const char *className;
    const char *title;
    bool visible;
    bool systemSaysRunning;
    int ticksMayRun;  // ticks that may still run once it is up
};

void PrintTo(const SaverCase &c, std::ostream *os)
{
    *os << c.name;
}

class PagerSaverKindTest : public PagerTickTest, public ::testing::WithParamInterface<SaverCase> {
  protected:
    void SetUp() override
    {
        PagerTickTest::SetUp();
        simwin::SetScreenSaverRunning(false);
    }
    void TearDown() override
    {
        simwin::SetScreenSaverRunning(false);
        PagerTickTest::TearDown();
    }

    // One tick with the cursor at a new place: true when it was sampled.
    static bool TickRan()
    {
        static int x = 100;
        x = x == 300 ? 100 : x + 1;
        simwin::SetCursorPosition(x, 200);
        Tick(1);
        return Pager.CursorPos.x == x;
    }
};

TEST_P(PagerSaverKindTest, PausesSoonAndResumesAtTheNextTickOnceGone)
{
    const SaverCase &c = GetParam();
    StartPager();
    // Put up at every point of the scan cycle.
    for (int phase = 0; phase < 5; phase++) {
        SCOPED_TRACE(phase);
        StartPagerTimer();
        Tick(phase);
        HWND saver = nullptr;
        if (c.className != nullptr) {
            simwin::WindowSpec staged;
            staged.title = c.title;
            staged.className = c.className;
            staged.rect = {0, 0, 640, 480};
            staged.visible = c.visible;
            saver = simwin::StageWindow(staged);
        }
        simwin::SetScreenSaverRunning(c.systemSaysRunning);
        int ran = 0;
        while (ran <= 6 && TickRan())
            ran++;
        EXPECT_LE(ran, c.ticksMayRun);
        CountScans();
        for (int i = 0; i < 20; i++)
            EXPECT_FALSE(TickRan()) << "tick " << i << " after the pause began";
        EXPECT_EQ(scans, 0);
        for (int i = 0; i < WindowTable.Count; i++)
            EXPECT_NE(WindowTable.Records[i].Handle, saver) << "a screen saver is never managed";

        if (saver != nullptr)
            simwin::DestroyStagedWindow(saver);
        simwin::SetScreenSaverRunning(false);
        EXPECT_TRUE(TickRan());
        simwin::SetEnumerationHook(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PagerSaverKindTest,
    ::testing::Values(
        SaverCase{"UntitledOfTheSaverClass", "WindowsScreenSaverClass", "", true, false, 0},
        SaverCase{"HiddenOfTheSaverClass", "WindowsScreenSaverClass", "", false, false, 0},
        SaverCase{"SystemSaysRunning", nullptr, "", true, true, 0},
        SaverCase{"TitledScreenSaverOfAnyClass", "Notepad", "Screen Saver", true, false, 5},
        SaverCase{"TitledWindowsScreenSaverOfAnyClass", "SimStagedWindow", "windows screen saver",
                  true, false, 5}),
    [](const ::testing::TestParamInfo<SaverCase> &info) { return std::string(info.param.name); });

// 640 x 480, 3 columns and 1 row, active (1,0): the lower of two windows is
// moved to (left, 10) as it becomes the foreground window; the upper one stays
// in the active quadrant.
struct FollowCase {
    const char *name;
    int left;
    int column;  // active column afterwards
    int scans;   // scans in that tick
};

class PagerFollowTest : public PagerTickTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(PagerFollowTest, SwitchesToTheQuadrantOfTheForegroundWindow)
{
    const FollowCase &c = GetParam();
    HWND chosen = Stage("Chosen", {300, 300, 400, 400});
    HWND top = Stage("Top", {200, 200, 400, 300});
    simwin::SetForeground(top);
    StartFollowingInOneRowOfThree();
    ASSERT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    Paint();
    ASSERT_EQ(WindowTable.Records[0].Handle, top);

    SetWindowPos(chosen, nullptr, c.left, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    simwin::SetForeground(chosen);
    simwin::ClearMessageBoxes();
    CountScans();
    Tick(1);

    EXPECT_EQ(Pager.LastForeground, chosen);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, c.column);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);
    EXPECT_TRUE(simwin::MessageBoxes().empty()) << simwin::MessageBoxes()[0].text;
    EXPECT_EQ(scans, c.scans);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(Pager.PagerWindow, &update, FALSE));
}

INSTANTIATE_TEST_SUITE_P(
    Lefts, PagerFollowTest,
    // A switch leaves its rescan to the next tick.
    ::testing::Values(FollowCase{"Minus600", -600, 0, 1}, FollowCase{"Minus672", -672, 0, 1},
                      // The reference point in the margin left of the grid, and right of it.
                      FollowCase{"Minus700", -700, 0, 1}, FollowCase{"Plus1260", 1260, 2, 1},
                      FollowCase{"Plus608", 608, 2, 1}, FollowCase{"Plus100", 100, 1, 2}),
    [](const ::testing::TestParamInfo<FollowCase> &info) { return info.param.name; });

// 3 x 1, active (1,0): "Home" in the active quadrant is the foreground
// window, then another window is activated.
struct ForegroundCase {
    const char *name;
    const char *title;  // of the window activated
    RECT rect;
    int showCmd;
    int above;        // staged above "Home" (already on top before its activation)
    int alwaysOnTop;  // an always-on-top window waits in quadrant (2,0)
    int raise;        // activated by a click that raises it, else only activated
    int column;       // active column afterwards
};

class PagerForegroundTest : public PagerTickTest,
                            public ::testing::WithParamInterface<ForegroundCase> {};

TEST_P(PagerForegroundTest, FollowsTheForegroundWindowWhateverTheZOrder)
{
    const ForegroundCase &c = GetParam();
    HWND chosen = nullptr, home = nullptr;
    if (c.above) {
        home = Stage("Home", {200, 200, 400, 300});
        chosen = Stage(c.title, c.rect, c.showCmd);
    } else {
        chosen = Stage(c.title, c.rect, c.showCmd);
        home = Stage("Home", {200, 200, 400, 300});
    }
    if (c.alwaysOnTop) {
        HWND topmost = Stage("Always on top", {700, 10, 900, 110});
        SetWindowPos(topmost, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    StartFollowingInOneRowOfThree(home);
    ASSERT_EQ(Pager.LastForeground, home);
    ASSERT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    Tick(6);  // a periodic scan too

    if (c.raise)
        SetWindowPos(chosen, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(chosen);
    ASSERT_EQ(GetForegroundWindow(), chosen);
    Tick(1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, c.column);
    EXPECT_TRUE(simwin::MessageBoxes().empty());
    // Nothing more comes of it.
    Tick(6);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, c.column);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PagerForegroundTest,
    ::testing::Values(
        // Activated from the taskbar: foreground, not raised.
        ForegroundCase{
            "BelowAnotherWindow", "Far", {-500, 10, -300, 110}, SW_SHOWNORMAL, 0, 0, 0, 0},
        // Shown without activation it is on top already; activating it changes no z-order.
        ForegroundCase{"ShownWithoutActivationThenActivated",
                       "Far",
                       {-500, 10, -300, 110},
                       SW_SHOWNORMAL,
                       1,
                       0,
                       0,
                       0},
        ForegroundCase{"RaisedByAClick", "Far", {700, 10, 900, 110}, SW_SHOWNORMAL, 0, 0, 1, 2},
        // An always-on-top window elsewhere stays there.
        ForegroundCase{"InTheActiveQuadrantUnderAnAlwaysOnTopWindow",
                       "Near",
                       {300, 300, 400, 400},
                       SW_SHOWNORMAL,
                       0,
                       1,
                       1,
                       1},
        ForegroundCase{"TheAlwaysOnTopWindowsNeighbour",
                       "Far",
                       {-500, 10, -300, 110},
                       SW_SHOWNORMAL,
                       0,
                       1,
                       0,
                       0},
        // Windows that are not managed.
        ForegroundCase{
            "ProgramManager", "Program Manager", {-500, 10, -300, 110}, SW_SHOWNORMAL, 0, 0, 1, 1},
        ForegroundCase{"EmptyCaption", "", {-500, 10, -300, 110}, SW_SHOWNORMAL, 0, 0, 1, 1},
        ForegroundCase{"Minimized", "Far", {-500, 10, -300, 110}, SW_SHOWMINIMIZED, 0, 0, 0, 1}),
    [](const ::testing::TestParamInfo<ForegroundCase> &info) { return info.param.name; });

TEST_F(PagerTickTest, ThePagerAndNoWindowInTheForegroundChangeNothing)
{
    Stage("Far", {-500, 10, -300, 110});
    HWND home = Stage("Home", {200, 200, 400, 300});
    StartFollowingInOneRowOfThree(home);
    SetForegroundWindow(Pager.PagerWindow);
    Tick(1);
    simwin::SetForeground(nullptr);
    Tick(1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_EQ(Pager.LastForeground, nullptr);
}

TEST_F(PagerTickTest, FollowsEvenAHiddenPagerAndNothingWhenTheOptionIsOff)
{
    Stage("Other", {300, 300, 400, 400});
    HWND top = Stage("Top", {200, 200, 400, 300});
    PagerSetup setup;
    setup.startSeen = 0;
    StartPager(setup);
    Settings.AQSOn = 0;
    Tick(1);
    SetWindowPos(top, nullptr, 700, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    simwin::SetForeground(top);
    Tick(1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);  // SwitchToActive is off
    EXPECT_EQ(Pager.LastForeground, nullptr);

    Settings.SwitchToActive = 1;
    Tick(1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
}

// 3 x 1, active (1,0): a window of the active quadrant goes away and the
// system activates "Left", which lives in (0,0): no switch, whichever of the
// periodic scan and the tick sees it first, and whether or not a tick saw the
// window in the foreground before (a click on its close box activates it a
// moment before it closes). A later choice is followed again.
enum class GoneBy { Closing, Minimizing, Hiding };

struct CloseCase {
    const char *name;
    GoneBy how;
    int scanFirst;         // the periodic scan sees it go before the new foreground
    int seenInForeground;  // a tick saw it as the foreground window
};

class PagerCloseTest : public PagerTickTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PagerCloseTest, TheWindowActivatedAfterAWindowWentAwayIsNotFollowed)
{
    const CloseCase &c = GetParam();
    HWND other = Stage("Other", {300, 300, 400, 400});
    HWND right = Stage("Right", {700, 10, 900, 110});
    HWND left = Stage("Left", {-600, 10, -400, 110});
    HWND going = Stage("Going", {200, 200, 400, 300});
    StartFollowingInOneRowOfThree(c.seenInForeground ? going : other);
    ASSERT_EQ(Pager.LastForeground, c.seenInForeground ? going : other);
    ASSERT_EQ(WindowTable.Count, 4);
    ASSERT_EQ(Pager.ScanTickCounter, 1);

    switch (c.how) {
    case GoneBy::Closing:
        simwin::DestroyStagedWindow(going);
        break;
    case GoneBy::Minimizing:
        ShowWindow(going, SW_MINIMIZE);
        break;
    case GoneBy::Hiding:
        ShowWindow(going, SW_HIDE);
        break;
    }
    if (c.scanFirst) {
        Tick(4);  // the fifth tick scans
        ASSERT_EQ(WindowTable.Count, 3);
    }
    simwin::SetForeground(left);
    Tick(1);
    EXPECT_EQ(WindowTable.Count, 3);
    EXPECT_EQ(Pager.LastForeground, left);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_TRUE(simwin::MessageBoxes().empty());

    // The user's next choice.
    SetForegroundWindow(right);
    Tick(1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, PagerCloseTest,
    ::testing::Values(CloseCase{"ClosedSameTick", GoneBy::Closing, 0, 1},
                      CloseCase{"ClosedScanFirst", GoneBy::Closing, 1, 1},
                      CloseCase{"ClosedUnseenSameTick", GoneBy::Closing, 0, 0},
                      CloseCase{"ClosedUnseenScanFirst", GoneBy::Closing, 1, 0},
                      CloseCase{"MinimizedSameTick", GoneBy::Minimizing, 0, 1},
                      CloseCase{"MinimizedScanFirst", GoneBy::Minimizing, 1, 0},
                      CloseCase{"HiddenScanFirst", GoneBy::Hiding, 1, 1}),
    [](const ::testing::TestParamInfo<CloseCase> &info) { return info.param.name; });

TEST_F(PagerTickTest, AWindowThatWentAwayLongAgoHoldsNothingBack)
{
    HWND left = Stage("Left", {-600, 10, -400, 110});
    HWND going = Stage("Going", {200, 200, 400, 300});
    HWND home = Stage("Home", {300, 300, 400, 400});
    StartFollowingInOneRowOfThree(home);
    simwin::DestroyStagedWindow(going);
    Tick(10);
    SetForegroundWindow(left);
    Tick(1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
}

TEST_F(PagerTickTest, AWindowPushedOutOfTheTableHoldsNothingBack)
{
    // Renamed to an excluded caption: it left the table but is still there.
    HWND left = Stage("Left", {-600, 10, -400, 110});
    HWND renamed = Stage("Renamed", {200, 200, 400, 300});
    HWND home = Stage("Home", {300, 300, 400, 400});
    StartFollowingInOneRowOfThree(home);
    SetWindowTextA(renamed, "Program Manager");
    Tick(4);
    ASSERT_EQ(WindowTable.Count, 2);
    SetForegroundWindow(left);
    Tick(1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
}

// A message box opened inside a tick runs a nested loop in which the user may
// turn the manager off (the pager goes, the windows come home to (0,0)) or
// start dragging a box (the timer stops). The rest of that tick must then not
// switch: the cursor rests at the right edge, where motion switching would
// move every window at once.
class PagerNestedLoopTest;

struct NestedLoopCase {
    const char *name;
    void (PagerNestedLoopTest::*arrange)();  // the next tick opens a message box
    POINT box;                               // a pager point on a window's box
    int turnOff;                             // else a press on that box
};

class PagerNestedLoopTest : public PagerTickTest,
                            public ::testing::WithParamInterface<NestedLoopCase> {
  public:
    void FailingTooltip()
    {
        Stage("Editor", {0, 0, 640, 480});  // its box covers the pager's cell (0,0)
        PagerSetup setup;
        setup.at = {560, 100};  // the client area reaches the right edge
        StartPager(setup);
        Settings.AQSOn = 0;
        simwin::MouseMove(Pager.PagerWindow, 20, 20);
        simwin::Pump();
        simwin::SetCursorPosition(639, 150);
        Tick(8);
        simwin::FailNext(simwin::Op::CreateWindowExA, "TTWindowClass", 1);
    }
};

TEST_P(PagerNestedLoopTest, TheRestOfTheTickDoesNotSwitch)
{
    const NestedLoopCase &c = GetParam();
    (this->*c.arrange)();
    if (HasFatalFailure())
        return;
    Settings.AQSOn = 1;
    Settings.AQSSensitivity = 0;
    simwin::SetCursorPosition(639, 150);
    Quadrant expected = c.turnOff ? Quadrant{0, 0} : DeskGeometry.ActiveQuadrant;
    int boxes = 0;
    simwin::SetMessageBoxResponder([&](const simwin::MessageBoxRecord &) {
        boxes++;
        if (c.turnOff) {
            SetPagerState(PagerNone);
            DeskGeometry.ActiveQuadrant = {0, 0};
        } else {
            OnPagerLButtonDown(c.box.x, c.box.y);
        }
        return IDOK;
    });
    Tick(1);

    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, expected.Column);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, expected.Row);
    if (c.turnOff) {
        EXPECT_EQ(Pager.PagerWindow, nullptr);
        for (HWND window : simwin::TopLevelWindows())
            EXPECT_GE(simwin::WindowRectOf(window).left, 0) << "a window left the screen";
    } else {
        EXPECT_EQ(Pager.BoxDragActive, 1);
        EXPECT_EQ(Pager.PagerMoveActive, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PagerNestedLoopTest,
    ::testing::Values(
        NestedLoopCase{
            "TurnedOffWhileATooltipFails", &PagerNestedLoopTest::FailingTooltip, {20, 20}, 1},
        NestedLoopCase{
            "DragBegunWhileATooltipFails", &PagerNestedLoopTest::FailingTooltip, {20, 20}, 0}),
    [](const ::testing::TestParamInfo<NestedLoopCase> &info) { return info.param.name; });

struct PeriodicCase {
    const char *name;
    int foregroundChange;  // in the fifth tick
    int scans;
};

class PagerPeriodicTest : public PagerTickTest,
                          public ::testing::WithParamInterface<PeriodicCase> {};

TEST_P(PagerPeriodicTest, TheFifthTickScansUnlessItFollowed)
{
    const PeriodicCase &c = GetParam();
    HWND a = Stage("A", {300, 300, 400, 400});
    HWND b = Stage("B", {200, 200, 400, 300});
    simwin::SetForeground(a);
    StartPager();
    Settings.SwitchToActive = 1;
    Settings.AQSOn = 0;
    Tick(4);
    ASSERT_EQ(Pager.ScanTickCounter, 4);
    if (c.foregroundChange)
        simwin::SetForeground(b);
    CountScans();
    Tick(1);
    EXPECT_EQ(scans, c.scans);
    EXPECT_EQ(Pager.ScanTickCounter, 0);
}

INSTANTIATE_TEST_SUITE_P(Ticks, PagerPeriodicTest,
                         ::testing::Values(PeriodicCase{"Quiet", 0, 1},
                                           PeriodicCase{"Followed", 1, 2}),
                         [](const ::testing::TestParamInfo<PeriodicCase> &info) {
                             return info.param.name;
                         });

TEST_F(PagerTickTest, PeriodicScanRepaintsOnlyWhenTheTableChanged)
{
    HWND w = Stage("Editor", {100, 100, 300, 200});
    StartPager();
    Paint();
    RECT update;
    Tick(5);
    EXPECT_FALSE(GetUpdateRect(Pager.PagerWindow, &update, FALSE));
    SetWindowPos(w, nullptr, 150, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Tick(4);
    EXPECT_FALSE(GetUpdateRect(Pager.PagerWindow, &update, FALSE));
    Tick(1);
    EXPECT_TRUE(GetUpdateRect(Pager.PagerWindow, &update, FALSE));
}

// --- The screen resolution ---------------------------------------------------

struct ResolutionCase {
    const char *name;
    RECT before;
    RECT after;  // on 800 x 600
};

class PagerResolutionTest : public PagerTickTest,
                            public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(PagerResolutionTest, AWidthChangeRebuildsThePagerWithinFiveTicks)
{
    const ResolutionCase &c = GetParam();
    PagerSetup setup;
    setup.outer = c.before;
    setup.startSeen = 0;
    StartPager(setup);
    Settings.AQSOn = 0;
    HWND old = Pager.PagerWindow;
    Tick(2);
    simwin::SetScreenSize(800, 600);
    Tick(2);
    EXPECT_EQ(Pager.PagerWindow, old);
    EXPECT_EQ(DeskGeometry.ScreenW, 640);
    Tick(1);

    EXPECT_NE(Pager.PagerWindow, old);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(DeskGeometry.ScreenW, 800);
    EXPECT_EQ(DeskGeometry.ScreenH, 600);
    EXPECT_EQ(DeskGeometry.VirtualW, 1600);
    EXPECT_EQ(DeskGeometry.VirtualH, 1200);
    EXPECT_EQ(DeskGeometry.MotionInnerRect.right, 798);
    EXPECT_EQ(DeskGeometry.MotionInnerRect.bottom, 598);
    const RECT &r = Settings.PagerRect;
    EXPECT_EQ(r.left, c.after.left);
    EXPECT_EQ(r.top, c.after.top);
    EXPECT_EQ(r.right, c.after.right);
    EXPECT_EQ(r.bottom, c.after.bottom);
    RECT actual = simwin::WindowRectOf(Pager.PagerWindow);
    EXPECT_EQ(actual.left, c.after.left);
    EXPECT_EQ(actual.bottom, c.after.bottom);
    // Shown afterwards, also when it was hidden, and ticking from a fresh count.
    EXPECT_EQ(Pager.PagerState, PagerShown);
    EXPECT_EQ(Settings.StartSeen, 1);
    EXPECT_TRUE(IsWindowVisible(Pager.PagerWindow));
    EXPECT_EQ(Pager.ScanTickCounter, 0);
    EXPECT_TRUE(KillTimer(Pager.PagerWindow, PagerTimerId));
}

INSTANTIATE_TEST_SUITE_P(
    Rects, PagerResolutionTest,
    ::testing::Values(ResolutionCase{"Inside", {100, 50, 300, 150}, {125, 62, 375, 187}},
                      ResolutionCase{"OffTheLeftEdge", {-10, 50, 190, 150}, {-12, 62, 237, 187}}),
    [](const ::testing::TestParamInfo<ResolutionCase> &info) { return info.param.name; });

TEST_F(PagerTickTest, AHeightChangeAloneIsNotNoticed)
{
    StartPager();
    HWND old = Pager.PagerWindow;
    RECT rect = Settings.PagerRect;
    simwin::SetScreenSize(640, 600);
    Tick(12);
    EXPECT_EQ(Pager.PagerWindow, old);
    EXPECT_EQ(DeskGeometry.ScreenH, 480);
    EXPECT_EQ(Settings.PagerRect.bottom, rect.bottom);
}

// --- The end of a pager move --------------------------------------------------

struct MoveEndCase {
    const char *name;
    int dx, dy;  // cursor relative to a PagerRect corner
    int corner;  // 0 top-left, 1 bottom-right
    int ends;
};

class PagerMoveEndTest : public PagerTickTest, public ::testing::WithParamInterface<MoveEndCase> {};

TEST_P(PagerMoveEndTest, EndsWhenTheCursorIsOutsidePagerRect)
{
    const MoveEndCase &c = GetParam();
    StartPager();
    Settings.AQSOn = 0;
    OnPagerLButtonDown(5, 5);  // the background: a pager move
    ASSERT_EQ(Pager.PagerMoveActive, 1);
    HCURSOR sizing = LoadCursorA(nullptr, IDC_SIZE);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_EQ((HCURSOR)(LONG_PTR)GetClassLongA(Pager.PagerWindow, GCL_HCURSOR), sizing);
    POINT centre = ScreenOf(80, 60);
    simwin::SetCursorPosition(centre.x, centre.y);
    Tick(3);
    ASSERT_EQ(Pager.PagerMoveActive, 1);

    const RECT &r = Settings.PagerRect;
    int x = (c.corner == 0 ? r.left : r.right) + c.dx;
    int y = (c.corner == 0 ? r.top : r.bottom) + c.dy;
    simwin::SetCursorPosition(x, y);
    Tick(1);
    EXPECT_EQ(Pager.PagerMoveActive, c.ends ? 0 : 1);
    EXPECT_EQ((HCURSOR)(LONG_PTR)GetClassLongA(Pager.PagerWindow, GCL_HCURSOR),
              c.ends ? arrow : sizing);
    // The timer restarts with fresh counts when the move ends.
    EXPECT_EQ(Pager.ScanTickCounter, c.ends ? 0 : 4);
}

INSTANTIATE_TEST_SUITE_P(Points, PagerMoveEndTest,
                         ::testing::Values(MoveEndCase{"OnRight", 0, -5, 1, 0},
                                           MoveEndCase{"OnBottom", -5, 0, 1, 0},
                                           MoveEndCase{"OnLeftTop", 0, 0, 0, 0},
                                           MoveEndCase{"RightPlusOne", 1, -5, 1, 1},
                                           MoveEndCase{"BottomPlusOne", -5, 1, 1, 1},
                                           MoveEndCase{"LeftMinusOne", -1, 5, 0, 1},
                                           MoveEndCase{"TopMinusOne", 5, -1, 0, 1}),
                         [](const ::testing::TestParamInfo<MoveEndCase> &info) {
                             return info.param.name;
                         });

// --- Only the pager's own timer ticks ----------------------------------------

// What another program sends or posts to the pager as WM_TIMER 40 ms after
// a tick of its timer: none of it runs a tick, which would follow "Right"
// into quadrant (1,0).
struct ForeignTimerCase {
    const char *name;
    UINT_PTR id;
    bool sent;
};

class PagerForeignTimerTest : public PagerTickTest,
                              public ::testing::WithParamInterface<ForeignTimerCase> {};

TEST_P(PagerForeignTimerTest, RunsNoTickAndTheTimerGoesOn)
{
    const ForeignTimerCase &c = GetParam();
    HWND right = Stage("Right", {700, 100, 900, 200});
    StartPager();
    Settings.SwitchToActive = 1;
    Settings.AQSOn = 0;
    simwin::Advance(140);  // the timer ticked at 100
    ASSERT_EQ(Pager.ScanTickCounter, 1);
    simwin::SetForeground(right);
    CountScans();
    for (int i = 0; i < 10000; i++) {
        if (c.sent)
            SendMessageA(Pager.PagerWindow, WM_TIMER, c.id, 0);
        else
            PostMessageA(Pager.PagerWindow, WM_TIMER, c.id, 0);
    }
    simwin::Pump();
    OnPagerTimer(Pager.PagerWindow, c.id == PagerTimerId ? PagerTimerId + 1 : c.id);
    EXPECT_EQ(Pager.ScanTickCounter, 1);
    EXPECT_EQ(scans, 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);

    // The timer's own ticks at 200, 300, 400 and 500: the first follows, the
    // fifth scans.
    simwin::Advance(60);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_EQ(Pager.ScanTickCounter, 2);
    simwin::Advance(300);
    EXPECT_EQ(Pager.ScanTickCounter, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PagerForeignTimerTest,
    ::testing::Values(ForeignTimerCase{"PostedIdZero", 0, false},
                      ForeignTimerCase{"PostedIdOne", 1, false},
                      ForeignTimerCase{"PostedNextId", PagerTimerId + 1, false},
                      ForeignTimerCase{"PostedIdFFFF", 0xFFFF, false},
                      ForeignTimerCase{"SentIdOne", 1, true},
                      ForeignTimerCase{"PostedOwnId", PagerTimerId, false},
                      ForeignTimerCase{"SentOwnId", PagerTimerId, true}),
    [](const ::testing::TestParamInfo<ForeignTimerCase> &info) { return info.param.name; });

// A burst of the pager's own id long enough after the latest tick runs one
// tick, not ten thousand.
TEST_F(PagerTickTest, ABurstOfPostedTimersRunsOneTick)
{
    StartPager();
    Settings.AQSOn = 0;
    simwin::Advance(180);  // the timer ticked at 100
    ASSERT_EQ(Pager.ScanTickCounter, 1);
    CountScans();
    for (int i = 0; i < 10000; i++)
        PostMessageA(Pager.PagerWindow, WM_TIMER, PagerTimerId, 0);
    simwin::Pump();
    EXPECT_EQ(Pager.ScanTickCounter, 2);
    EXPECT_EQ(scans, 0);
}

}  // namespace
