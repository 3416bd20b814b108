// The pager window: its class and style, the state changes, the timer, the
// reaction to resizing and a failed creation.
#include "pager_fixture.h"

#include <cstdlib>

using namespace pagertest;

namespace {

// Checks the life of the pager window through SetPagerState, which creates, shows, hides or
// destroys it, and the two things that change its rectangle: resizing and a new screen resolution.
// Time is simulated: Advance lets the 100 ms timer fire, and ScanTickCounter shows how many ticks
// arrived. Tests that need a pager at work use StartPager; those about creation register the class
// and fill in the settings themselves, because the class must exist before the first
// SetPagerState. The later tests feed in empty client areas, a zero screen size and huge
// coordinates, where scaling could divide by zero or overflow.
class PagerWindowTest : public PagerTest {};

TEST_F(PagerWindowTest, ClassAndWindowAsCreated)
{
    App.AppInstance = simwin::ProgramInstance();
    WNDCLASSA owner = {};
    owner.lpfnWndProc = DefWindowProcA;
    owner.hInstance = App.AppInstance;
    owner.lpszClassName = "PagerTestOwner";
    ASSERT_TRUE(RegisterClassA(&owner));
    // Must exist before StartPager, since the pager gets its owner when it is created.
    Pager.Owner = CreateWindowExA(0, "PagerTestOwner", "owner", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, App.AppInstance, nullptr);
    ASSERT_NE(Pager.Owner, nullptr);
    StartPager();
    HWND p = Pager.PagerWindow;
    EXPECT_EQ((DWORD)GetClassLongA(p, GCL_STYLE), 0x302Bu);
    EXPECT_EQ((DWORD)GetWindowLongA(p, GWL_STYLE), 0x90040000u);
    EXPECT_TRUE(GetWindowLongA(p, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetWindow(p, GW_OWNER), Pager.Owner);
    char title[8] = "x";
    EXPECT_EQ(GetWindowTextA(p, title, sizeof(title)), 0);
    EXPECT_EQ((HCURSOR)(LONG_PTR)GetClassLongA(p, GCL_HCURSOR), LoadCursorA(nullptr, IDC_ARROW));
    RECT r = simwin::WindowRectOf(p);
    EXPECT_EQ(r.left, Settings.PagerRect.left);
    EXPECT_EQ(r.bottom, Settings.PagerRect.bottom);
    // A class with its own DC hands out the same handle at each GetDC, so the stored one must
    // equal a new request.
    EXPECT_EQ(Pager.PagerDC, GetDC(p));  // the class's own DC
}

TEST_F(PagerWindowTest, TheClassBackgroundIsTheGrayStockBrushUntilReplaced)
{
    App.AppInstance = simwin::ProgramInstance();
    // Registered here instead of through StartPager, so the brush is seen as the registration left
    // it. The window is needed only because GetClassLongA reads the class through one.
    ASSERT_TRUE(RegisterPagerClass(App.AppInstance));
    Settings.PagerRect = OuterRectFor({100, 100}, 160, 120);
    SetPagerState(PagerHidden);
    ASSERT_NE(Pager.PagerWindow, nullptr);
    EXPECT_EQ((HBRUSH)(LONG_PTR)GetClassLongA(Pager.PagerWindow, GCL_HBRBACKGROUND),
              (HBRUSH)GetStockObject(GRAY_BRUSH));
}

TEST_F(PagerWindowTest, HiddenAtStartWithoutTheVisibleStyle)
{
    PagerSetup setup;
    setup.startSeen = 0;
    StartPager(setup);
    // One bit less than the 0x90040000 of the visible pager: WS_VISIBLE.
    EXPECT_EQ((DWORD)GetWindowLongA(Pager.PagerWindow, GWL_STYLE), 0x80040000u);
    EXPECT_EQ(Pager.PagerState, PagerHidden);
    EXPECT_EQ(Settings.StartSeen, 0);
    // It ticks all the same.
    simwin::Advance(350);
    // 350 ms contain three full periods of 100 ms.
    EXPECT_EQ(Pager.ScanTickCounter, 3);
}

struct StateCase {
    const char *name;
    int from;  // PagerNone, PagerShown or PagerHidden
    int target;
    int visible;  // -1: no window afterwards
    int startSeen;
    int gathers;  // moves of a window left in another quadrant
};

class PagerStateTest : public PagerWindowTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(PagerStateTest, TheTableOfStateChanges)
{
    const StateCase &c = GetParam();
    // A window of quadrant (1,0): any gathering moves it.
    HWND away = Stage("Away", {700, 100, 900, 200});
    if (c.from != PagerNone) {
        PagerSetup setup;
        setup.startSeen = c.from == PagerShown;
        StartPager(setup);
    } else {
        // Without StartPager the geometry has to be filled in by hand: 2 x 2 quadrants of 640 x
        // 480 make a desk of 1280 x 960. That puts the window at x = 700 into the second column.
        App.AppInstance = simwin::ProgramInstance();
        ASSERT_TRUE(RegisterPagerClass(App.AppInstance));
        DeskGeometry.ScreenW = 640;
        DeskGeometry.ScreenH = 480;
        DeskGeometry.Rows = DeskGeometry.Columns = 2;
        DeskGeometry.VirtualW = 1280;
        DeskGeometry.VirtualH = 960;
        Settings.PagerRect = OuterRectFor({100, 100}, 160, 120);
    }
    Settings.StartSeen = 7;  // shows whether the change set it
    int windows = simwin::LiveWindowCount();
    HWND before = Pager.PagerWindow;
    // Cleared after the start, so the moves counted below come from the state change alone.
    simwin::ClearWindowMoves();
    CountScans();

    SetPagerState(c.target);

    EXPECT_EQ(Pager.PagerState, c.target);
    EXPECT_EQ(Settings.StartSeen, c.startSeen);
    if (c.visible < 0) {
        EXPECT_EQ(Pager.PagerWindow, nullptr);
        if (before != nullptr) {
            EXPECT_FALSE(IsWindow(before));
        }
        EXPECT_EQ(simwin::LiveWindowCount(), windows - (before != nullptr));
    } else {
        ASSERT_NE(Pager.PagerWindow, nullptr);
        EXPECT_EQ(IsWindowVisible(Pager.PagerWindow) != 0, c.visible == 1);
        if (before != nullptr) {
            EXPECT_EQ(Pager.PagerWindow, before);  // the existing one serves
        }
        // Its timer runs.
        EXPECT_TRUE(KillTimer(Pager.PagerWindow, PagerTimerId));
    }
    int moves = 0;
    for (const simwin::MoveRecord &m : simwin::WindowMoves())
        moves += m.window == away;
    EXPECT_EQ(moves, c.gathers);
    if (c.target == PagerShown) {
        EXPECT_GE(scans, 1);  // shown means rescanned
    }
}

// A StartSeen of 7 means that the change left the setting alone. Destroying a shown pager sets it
// to 0, while destroying a hidden one, or none at all, does not touch it. Hiding and showing write
// 0 and 1 even when the state stays the same.
INSTANTIATE_TEST_SUITE_P(
    Changes, PagerStateTest,
    ::testing::Values(StateCase{"NoneToShown", PagerNone, PagerShown, 1, 1, 0},
                      StateCase{"NoneToHidden", PagerNone, PagerHidden, 0, 0, 0},
                      StateCase{"ShownToHidden", PagerShown, PagerHidden, 0, 0, 0},
                      StateCase{"HiddenToShown", PagerHidden, PagerShown, 1, 1, 0},
                      StateCase{"ShownAgain", PagerShown, PagerShown, 1, 1, 0},
                      StateCase{"HiddenAgain", PagerHidden, PagerHidden, 0, 0, 0},
                      // Destruction gathers twice: from WM_DESTROY and once more after it.
                      StateCase{"ShownToNone", PagerShown, PagerNone, -1, 0, 2},
                      StateCase{"HiddenToNone", PagerHidden, PagerNone, -1, 7, 2},
                      StateCase{"NoneToNone", PagerNone, PagerNone, -1, 7, 0}),
    [](const ::testing::TestParamInfo<StateCase> &info) { return info.param.name; });

TEST_F(PagerWindowTest, ShownAgainRepaints)
{
    StartPager();
    Paint();
    RECT update;
    // Painting has emptied the update region, so the region found after the second request can
    // only come from that request.
    ASSERT_FALSE(GetUpdateRect(Pager.PagerWindow, &update, FALSE));
    SetPagerState(PagerShown);
    EXPECT_TRUE(GetUpdateRect(Pager.PagerWindow, &update, FALSE));
}

TEST_F(PagerWindowTest, ADestroyedPagerNoLongerTicks)
{
    StartPager();
    simwin::Advance(250);
    EXPECT_EQ(Pager.ScanTickCounter, 2);
    SetPagerState(PagerNone);
    // The counter still holds the earlier ticks; from 0, any of the ten periods below that still
    // reached the pager would show.
    Pager.ScanTickCounter = 0;
    simwin::Advance(1000);
    EXPECT_EQ(Pager.ScanTickCounter, 0);
}

TEST_F(PagerWindowTest, AFailedCreationIsReportedAndTriedAgainAtTheNextRequest)
{
    App.AppInstance = simwin::ProgramInstance();
    ASSERT_TRUE(RegisterPagerClass(App.AppInstance));
    Settings.PagerRect = OuterRectFor({100, 100}, 160, 120);
    simwin::FailNext(simwin::Op::CreateWindowExA, "ostrelVOVClass");
    SetPagerState(PagerShown);
    ASSERT_EQ(simwin::MessageBoxes().size(), 1u);
    EXPECT_EQ(simwin::MessageBoxes()[0].text, "Could not create VOV window.");
    EXPECT_EQ(simwin::MessageBoxes()[0].caption, "Error");
    EXPECT_EQ(simwin::MessageBoxes()[0].owner, nullptr);
    EXPECT_EQ(simwin::MessageBoxes()[0].type, (UINT)MB_OK);
    EXPECT_EQ(Pager.PagerWindow, nullptr);
    EXPECT_EQ(Pager.PagerDC, nullptr);
    // The request is recorded in the state and the setting although no window came of it, so the
    // state alone does not prove that PagerWindow is set.
    EXPECT_EQ(Pager.PagerState, PagerShown);
    EXPECT_EQ(Settings.StartSeen, 1);

    // Destroying a pager that never came creates none on the way.
    int windows = simwin::LiveWindowCount();
    SetPagerState(PagerNone);
    EXPECT_EQ(simwin::LiveWindowCount(), windows);
    EXPECT_EQ(Pager.PagerState, PagerNone);
    // Still the first message: the request for no pager did not try a creation.
    EXPECT_EQ(simwin::MessageBoxes().size(), 1u);

    SetPagerState(PagerHidden);
    EXPECT_NE(Pager.PagerWindow, nullptr);
    EXPECT_NE(Pager.PagerDC, nullptr);
}

// Requests that come while the failure message is up (its loop runs the
// tray icon's clicks) add no message over it; once it is closed, the next
// request tries again.
TEST_F(PagerWindowTest, AFailedCreationsMessageIsNotOpenedAgainWhileItIsUp)
{
    App.AppInstance = simwin::ProgramInstance();
    ASSERT_TRUE(RegisterPagerClass(App.AppInstance));
    Settings.PagerRect = OuterRectFor({100, 100}, 160, 120);
    // More failures than the 300 requests below can use up, so none of them succeeds by chance and
    // an attempt would show as another message.
    simwin::FailNext(simwin::Op::CreateWindowExA, "ostrelVOVClass", 1000);
    size_t during = 0;
    simwin::SetMessageBoxResponder([&](const simwin::MessageBoxRecord &) {
        // Only the first message makes the nested requests. Without this condition a second
        // message would run the responder again and nest without end instead of failing the check
        // on during.
        if (simwin::MessageBoxes().size() == 1) {
            for (int i = 0; i < 300; i++)
                SetPagerState(i % 2 ? PagerShown : PagerHidden);
            during = simwin::MessageBoxes().size();
        }
        return IDOK;
    });
    SetPagerState(PagerShown);
    EXPECT_EQ(during, 1u);
    EXPECT_EQ(simwin::MessageBoxes().size(), 1u);
    EXPECT_EQ(Pager.PagerWindow, nullptr);
    // The message is closed by now, so this request tries again, and its failure is reported as
    // the second message.
    SetPagerState(PagerShown);
    EXPECT_EQ(simwin::MessageBoxes().size(), 2u);
    // Takes back the failures that are left, so the next creation succeeds.
    simwin::FailNext(simwin::Op::CreateWindowExA, "ostrelVOVClass", 0);
    SetPagerState(PagerShown);
    EXPECT_NE(Pager.PagerWindow, nullptr);
}

TEST_F(PagerWindowTest, TheExitPathFindsTheWindowAlreadyGone)
{
    StartPager();
    HWND old = Pager.PagerWindow;
    // With this flag set, the destruction leaves PagerWindow and PagerState as they were.
    // SetPagerState(PagerNone) then meets a handle whose window is gone and must still clear both
    // and set StartSeen to 0.
    Pager.OwnerEnding = true;  // Quit: the owner's WM_CLOSE
    DestroyWindow(old);        // as the owner's destruction does it
    EXPECT_EQ(Pager.PagerWindow, old);
    EXPECT_EQ(Pager.PagerState, PagerShown);
    SetPagerState(PagerNone);
    EXPECT_EQ(Pager.PagerWindow, nullptr);
    EXPECT_EQ(Pager.PagerState, PagerNone);
    EXPECT_EQ(Settings.StartSeen, 0);
}

TEST_F(PagerWindowTest, ResizingRefreshesPagerRectAndTheGeometry)
{
    StartPager();
    Paint();
    RECT r = Settings.PagerRect;
    simwin::ResetGdiCalls();
    // SWP_NOMOVE ignores the position 0, 0, so only right and bottom change. The frame stays the
    // same, so the client area grows by the same 80 and 60, from 160 x 120 to 240 x 180, and a
    // cell is 240 / 2 = 120 wide.
    SetWindowPos(Pager.PagerWindow, nullptr, 0, 0, (r.right - r.left) + 80, (r.bottom - r.top) + 60,
                 SWP_NOMOVE | SWP_NOZORDER);
    simwin::Pump();
    EXPECT_EQ(Settings.PagerRect.right, r.right + 80);
    EXPECT_EQ(Settings.PagerRect.bottom, r.bottom + 60);
    EXPECT_EQ(Pager.PagerClientW, 240);
    EXPECT_EQ(Pager.PagerClientH, 180);
    EXPECT_EQ(Pager.CellW, 120);
    // Repainted in the new size: the grid line moved to x = 120.
    EXPECT_GE(simwin::GdiCalls().lineTo, 1);
    // y = 150 keeps clear of the horizontal grid line at 90 and lies below the old client height
    // of 120, so the pixel must come from the new painting.
    EXPECT_PIXEL(120, 150, Grid);
}

TEST_F(PagerWindowTest, StartingTheTimerResetsBothCounters)
{
    StartPager();
    simwin::Advance(350);
    ASSERT_EQ(Pager.ScanTickCounter, 3);
    ASSERT_EQ(Pager.HoverTickCounter, 0);  // the hover branch runs on every tick
    // A value other than 0, as the ticks leave this counter at 0 and a reset would not show.
    Pager.HoverTickCounter = 4;
    StartPagerTimer();
    EXPECT_EQ(Pager.ScanTickCounter, 0);
    EXPECT_EQ(Pager.HoverTickCounter, 0);
    // Re-armed: the next tick is a full period away.
    simwin::Advance(99);
    // The old timer was 50 ms into its period and would have ticked within these 99 ms.
    EXPECT_EQ(Pager.ScanTickCounter, 0);
    simwin::Advance(1);
    EXPECT_EQ(Pager.ScanTickCounter, 1);
}

}  // namespace

namespace {

class PagerDegenerateTest : public PagerTest {};

TEST_F(PagerDegenerateTest, AnEmptyClientAreaDividesByNothing)
{
    HWND w = Stage("Editor", {0, 0, 300, 200});
    PagerSetup setup;
    // An outer rectangle that is all frame: the client area is 0 x 0 and the scale becomes 0. The
    // handlers are then called directly, since no mouse point could lie inside such a client area.
    setup.outer = OuterRectFor({100, 100}, 0, 0);
    StartPager(setup);
    ASSERT_EQ(Pager.PagerClientW, 0);
    ASSERT_EQ(Pager.ScaleX, 0.0f);
    Paint();
    DrawGrid();
    OnPagerRButtonDown(0, 0);
    OnPagerLButtonDown(0, 0);  // the screen point (0, 0): on the window
    EXPECT_EQ(Pager.BoxDragActive, 1);
    OnPagerMouseMove(5, 5);
    OnPagerLButtonUp(5, 5);
    EXPECT_EQ(Pager.BoxDragActive, 0);
    // A drag of 5 pixels has no meaning at scale 0, so the drop leaves the window in place.
    EXPECT_EQ(simwin::WindowRectOf(w).left, 0);
    // Both hover inputs are given, the last point and a cursor inside PagerRect, so only the empty
    // area keeps the countdown at 8 through twenty ticks.
    Pager.LastMousePos = {0, 0};
    simwin::SetCursorPosition(Settings.PagerRect.left + 3, Settings.PagerRect.top + 3);
    Tick(20);
    EXPECT_EQ(Tooltip.TooltipCountdown, 8);  // no client area, nothing to hover over
}

TEST_F(PagerDegenerateTest, AZeroScreenSizeDividesByNothing)
{
    Stage("Editor", {10, 10, 300, 200});
    StartPager();
    RECT rect = Settings.PagerRect;
    // Together with the foreground window below, this gives the follow step a window whose
    // quadrant it would look up by the screen size, here 0.
    Settings.SwitchToActive = 1;
    DeskGeometry.ScreenW = 0;
    DeskGeometry.ScreenH = 0;
    simwin::SetForeground(simwin::TopLevelWindows()[0]);
    OnPagerTimer(Pager.PagerWindow, PagerTimerId);  // the follow step only: no fifth tick
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);

    // Rescaling needs the old size as its divisor. With 0 the rectangle is kept, but the new size
    // of 640 x 480 is still taken over, so later changes have a valid base.
    OnScreenResolutionChanged();
    // Nothing to be relative to: the pixels stay.
    EXPECT_EQ(Settings.PagerRect.left, rect.left);
    EXPECT_EQ(Settings.PagerRect.bottom, rect.bottom);
    EXPECT_EQ(DeskGeometry.ScreenW, 640);
    EXPECT_EQ(Pager.PagerState, PagerShown);
}

TEST_F(PagerDegenerateTest, FarOffStoredCoordinatesRescaleWithoutOverflow)
{
    PagerSetup setup;
    setup.startSeen = 0;
    StartPager(setup);
    // The window goes and its handle is cleared, so the rescaling works on the stored rectangle
    // alone and no real window position can replace the huge values.
    DestroyWindow(Pager.PagerWindow);
    Pager.PagerWindow = nullptr;
    Settings.PagerRect = {-1500000000, 5, 1500000000, 2100000000};
    // From 640 x 480 to 800 x 600 both axes grow by 1.25: -1500000000 becomes -1875000000, which
    // still fits, and 5 becomes 6.25, stored as 6.
    simwin::SetScreenSize(800, 600);
    OnScreenResolutionChanged();
    // Times 2048 does not fit in 32 bits; the rescaled value does.
    EXPECT_EQ(Settings.PagerRect.left, -1875000000);
    EXPECT_EQ(Settings.PagerRect.right, 1875000000);
    EXPECT_EQ(Settings.PagerRect.top, 6);
    // 2100000000 * 600 / 480 is beyond 32 bits: the largest coordinate instead.
    EXPECT_EQ(Settings.PagerRect.bottom, 2147483647);
}

// --- A resolution change there and back ---------------------------------------

TEST_F(PagerWindowTest, AResolutionChangeThereAndBackReturnsThePagerToItsPlace)
{
    const RECT places[] = {
        {583, 12, 633, 52},    // the default
        {101, 51, 301, 151},   // odd pixels, which no 1/2048 of 640 x 480 hits
        {590, 440, 640, 480},  // the bottom-right corner
    };
    StartPager();
    for (const RECT &place : places) {
        SCOPED_TRACE(testing::Message() << place.left << ", " << place.top);
        Settings.PagerRect = place;
        // Five trips, because an error of one pixel a trip would add up. Rounding matters here:
        // 583 * 1.25 = 728.75, and the nearest pixel 729 leads back to 583.2, so 583, while 728
        // would lead back to 582.4.
        for (int trip = 0; trip < 5; trip++) {
            simwin::SetScreenSize(800, 600);
            OnScreenResolutionChanged();
            simwin::SetScreenSize(640, 480);
            OnScreenResolutionChanged();
            const RECT &r = Settings.PagerRect;
            ASSERT_EQ(r.left, place.left) << "trip " << trip;
            ASSERT_EQ(r.top, place.top) << "trip " << trip;
            ASSERT_EQ(r.right, place.right) << "trip " << trip;
            ASSERT_EQ(r.bottom, place.bottom) << "trip " << trip;
        }
        // Only the setting was changed above, so the window is at this place because the
        // resolution change moved it there.
        EXPECT_EQ(simwin::WindowRectOf(Pager.PagerWindow).left, place.left);
        EXPECT_EQ(simwin::WindowRectOf(Pager.PagerWindow).bottom, place.bottom);

        // Down first and back: within a pixel, and no further on the next trips.
        RECT first = {};
        // On the smaller screen 640 columns share 512, so several places fall on one pixel and the
        // way back cannot be exact: 583 * 0.8 = 466.4, stored as 466, leads back to 582.5. The
        // first return may therefore be a pixel off, but it must then be a fixed point, or the
        // pager would wander with each change.
        for (int trip = 0; trip < 5; trip++) {
            simwin::SetScreenSize(512, 384);
            OnScreenResolutionChanged();
            simwin::SetScreenSize(640, 480);
            OnScreenResolutionChanged();
            const RECT &r = Settings.PagerRect;
            if (trip == 0) {
                first = r;
                EXPECT_LE(std::abs(r.left - place.left), 1);
                EXPECT_LE(std::abs(r.top - place.top), 1);
                EXPECT_LE(std::abs(r.right - place.right), 1);
                EXPECT_LE(std::abs(r.bottom - place.bottom), 1);
            }
            ASSERT_EQ(r.left, first.left) << "trip " << trip;
            ASSERT_EQ(r.top, first.top) << "trip " << trip;
            ASSERT_EQ(r.right, first.right) << "trip " << trip;
            ASSERT_EQ(r.bottom, first.bottom) << "trip " << trip;
        }
    }
}

}  // namespace
