// Switching between quadrants and gathering the windows onto the screen.
#include <gtest/gtest.h>

#include <string>

#include "support/checks.h"
#include "support/program.h"

namespace {

// Position only, and queued for the window's own thread.
const UINT DeskMoveFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS;

// Window rectangles in these cases are screen coordinates, so the active quadrant covers 0..640 by
// 0..480 and a window one column to the right has 640 added to its left edge. Switching changes
// the windows' coordinates as well as the active quadrant.
class DeskSwitch : public testing::Test {
  protected:
    void SetUp() override
    {
        UseDeskGeometry(640, 480, 2, 2);
        // The client rectangle has to be in place before the geometry is recomputed from it: 160 x
        // 120 over a 2 x 2 grid gives cells of 80 x 60, the offsets expected of ActiveCellRect
        // below.
        Pager.PagerClientRect = RECT{0, 0, 160, 120};
        RecomputePagerGeometry();
    }

    static HWND Stage(const std::string &title, RECT rect, int showCmd = SW_SHOWNORMAL)
    {
        simwin::WindowSpec staged;
        staged.title = title;
        staged.rect = rect;
        staged.showCmd = showCmd;
        return simwin::StageWindow(staged);
    }
};

TEST_F(DeskSwitch, DiagonalSwitchMovesByTheScreenSizeAndBack)
{
    HWND a = Stage("A", RECT{100, 100, 300, 250});
    HWND b = Stage("B", RECT{700, 200, 900, 400});  // in quadrant (1, 0)
    ScanWindows(0);
    // Drops the moves recorded so far, so that the count of two below covers the switch alone, one
    // move per window.
    simwin::ClearWindowMoves();

    SwitchToQuadrant(Quadrant{1, 1});
    // One column right and one row down subtracts a whole screen each way: 100 - 640 = -540 and
    // 100 - 480 = -380. B goes from (700, 200) to (60, -280), which puts it on the screen
    // horizontally but still above it.
    EXPECT_AT(a, -540, -380);
    EXPECT_AT(b, 60, -280);
    EXPECT_EQ(simwin::WindowRectOf(a).right, -340);  // size kept
    for (const auto &move : simwin::WindowMoves())
        EXPECT_EQ(move.flags, DeskMoveFlags);
    EXPECT_EQ(simwin::WindowMoves().size(), 2u);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 1);
    EXPECT_EQ(DeskGeometry.PreviousQuadrant.Column, 0);
    EXPECT_EQ(DeskGeometry.PreviousQuadrant.Row, 0);
    // The pager's cell and the table follow.
    EXPECT_EQ(Pager.ActiveCellRect.left, 80);
    EXPECT_EQ(Pager.ActiveCellRect.top, 60);
    // A was staged first yet is expected at index 1, so the table does not run in staging order.
    EXPECT_EQ(WindowTable.Records[1].Handle, a);
    EXPECT_EQ(WindowTable.Records[1].Rect.left, -540);

    SwitchToQuadrant(Quadrant{0, 0});
    EXPECT_AT(a, 100, 100);
    EXPECT_AT(b, 700, 200);
    EXPECT_EQ(DeskGeometry.PreviousQuadrant.Column, 1);
    EXPECT_EQ(Pager.ActiveCellRect.left, 0);
}

TEST_F(DeskSwitch, SwitchToTheActiveQuadrantDoesNothing)
{
    HWND a = Stage("A", RECT{100, 100, 300, 250});
    ScanWindows(0);
    simwin::ClearWindowMoves();
    // Moves the window without telling the table, so a rescan would show up as 150 instead of 100.
    // The clear that follows removes this move from the record, leaving only what the switch might
    // do.
    SetWindowPos(a, NULL, 150, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    simwin::ClearWindowMoves();
    SwitchToQuadrant(Quadrant{0, 0});
    EXPECT_TRUE(simwin::WindowMoves().empty());
    EXPECT_TRUE(simwin::MessageBoxes().empty());
    // No rescan either: the table still has the old rectangle.
    EXPECT_EQ(WindowTable.Records[0].Rect.left, 100);
}

TEST_F(DeskSwitch, TargetsOutsideTheGridAreRefused)
{
    HWND a = Stage("A", RECT{100, 100, 300, 250});
    ScanWindows(0);
    // Valid columns and rows are 0 and 1. Each target breaks at least one bound, and pairs such as
    // (-1, 1) and (1, -1) have one good coordinate, so both must be checked, at both ends.
    const Quadrant targets[] = {{2, 0}, {0, 2}, {-1, 1}, {2, 2}, {1, -1}};
    for (Quadrant target : targets) {
        SCOPED_TRACE(testing::Message() << target.Column << "," << target.Row);
        simwin::ClearMessageBoxes();
        simwin::ClearWindowMoves();
        SwitchToQuadrant(target);
        // Stops the case here when no box was shown, since the next line indexes the first one.
        ASSERT_EQ(simwin::MessageBoxes().size(), 1u);
        const auto &box = simwin::MessageBoxes()[0];
        EXPECT_EQ(box.owner, (HWND)NULL);
        EXPECT_EQ(box.text, "Attempt to switch into Never Never Land");
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.type, (UINT)MB_OK);
        EXPECT_TRUE(simwin::WindowMoves().empty());
        EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
        EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);
        EXPECT_AT(a, 100, 100);
    }
}

// The message is up in a loop of its own, in which ticks go on: another
// attempt meanwhile shows no second one; once it is closed, the next does.
TEST_F(DeskSwitch, AnAttemptWhileTheMessageIsUpShowsNoSecondOne)
{
    int nested = 0;
    simwin::SetMessageBoxResponder([&](const simwin::MessageBoxRecord &) {
        // The limit ends the recursion if the nested attempt did show a box: the responder would
        // run again for each one, giving four boxes rather than an endless chain.
        if (nested++ < 3)
            SwitchToQuadrant(Quadrant{0, 2});
        return IDOK;
    });
    SwitchToQuadrant(Quadrant{2, 0});
    EXPECT_EQ(simwin::MessageBoxes().size(), 1u);
    // The responder is still installed and tries again from inside this second box, so a total of
    // two also shows that the nested attempt was suppressed once more.
    SwitchToQuadrant(Quadrant{2, 0});
    EXPECT_EQ(simwin::MessageBoxes().size(), 2u);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
}

TEST_F(DeskSwitch, WindowMovedSinceTheLatestScanJumpsBack)
{
    HWND a = Stage("A", RECT{100, 100, 300, 250});
    ScanWindows(0);
    SetWindowPos(a, NULL, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SwitchToQuadrant(Quadrant{1, 0});
    // The switch works from the rectangle of the last scan, not the current one: 100 - 640 = -540
    // and 100, where the moved position would have given (-490, 120).
    EXPECT_AT(a, -540, 100);
}

TEST_F(DeskSwitch, MinimizedWindowsStayWhereTheyAre)
{
    // Both windows have the same rectangle, so only the show state can explain why one moves and
    // the other does not.
    HWND minimized = Stage("Minimized", RECT{100, 100, 300, 250}, SW_SHOWMINIMIZED);
    HWND normal = Stage("Normal", RECT{100, 100, 300, 250});
    ScanWindows(0);
    simwin::ClearWindowMoves();
    SwitchToQuadrant(Quadrant{0, 1});
    EXPECT_AT(minimized, 100, 100);
    EXPECT_AT(normal, 100, -380);
    for (const auto &move : simwin::WindowMoves())
        EXPECT_NE(move.window, minimized);
}

TEST_F(DeskSwitch, SwitchShowsTheNewQuadrantInTheTray)
{
    simwin::WindowSpec owner;
    owner.title = "tray owner";
    owner.visible = false;
    App.AppInstance = simwin::ProgramInstance();
    AddTrayIcon(simwin::StageWindow(owner));
    Stage("A", RECT{100, 100, 300, 250});
    ScanWindows(0);
    SwitchToQuadrant(Quadrant{1, 0});
    // The expected id is computed for the new quadrant, so the case checks that the tray followed
    // the switch without depending on a particular id.
    EXPECT_EQ(TrayPictureId(), TrayIconIdFor(2, 2, Quadrant{1, 0}));
}

TEST_F(DeskSwitch, GatheringBringsEveryQuadrantOntoTheScreen)
{
    DeskGeometry.ActiveQuadrant = Quadrant{1, 0};
    HWND left = Stage("Left", RECT{-540, 100, -340, 250});    // quadrant (0, 0)
    HWND below = Stage("Below", RECT{-600, 500, -400, 650});  // quadrant (0, 1)
    // The corner at -4 lies in the neighbouring column, so judging by the corner alone would shift
    // this window by a screen to 636. The maximized window below has the same trap vertically: its
    // top of 476 is still in row 0, though most of it is in row 1.
    HWND here = Stage("Here", RECT{-4, -4, 300, 200});        // active, hanging over
    simwin::WindowSpec staged;
    staged.title = "Max";
    staged.rect = RECT{-4, 476, 644, 964};  // maximized in (1, 1)
    staged.showCmd = SW_SHOWMAXIMIZED;
    HWND maximized = simwin::StageWindow(staged);
    simwin::ClearWindowMoves();

    GatherAllWindows();
    // With column 1 active, column 0 lies 640 to the left: -540 + 640 = 100. Below also comes up a
    // row, from (-600, 500) to (40, 20).
    EXPECT_AT(left, 100, 100);
    EXPECT_AT(below, 40, 20);
    EXPECT_AT(here, -4, -4);
    EXPECT_AT(maximized, -4, -4);
    for (const auto &move : simwin::WindowMoves())
        EXPECT_EQ(move.flags, DeskMoveFlags);
    // Gathering moves the windows to the active quadrant and leaves that quadrant as it was.
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);

    // A second gather finds everything in place.
    GatherAllWindows();
    EXPECT_AT(left, 100, 100);
    EXPECT_AT(below, 40, 20);
    EXPECT_AT(here, -4, -4);
    EXPECT_AT(maximized, -4, -4);
}

struct AppBarCase {
    const char *what;
    RECT work;  // the work area the app bars leave
};

// Maximized in each quadrant, seen from each active quadrant: gathering puts
// it where maximizing put it, and the scans after it find nothing to rescue.
TEST_F(DeskSwitch, GatheringKeepsMaximizedWindowsBesideAppBars)
{
    const AppBarCase cases[] = {
        {"taskbar at the bottom", {0, 0, 640, 460}},
        {"app bar on the left", {150, 0, 640, 480}},
        {"app bar at the top", {0, 120, 640, 480}},
        {"app bars left and top", {150, 120, 640, 480}},
        {"app bar on the right", {0, 0, 490, 480}},
    };
    const Quadrant quadrants[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const AppBarCase &c : cases) {
        for (Quadrant active : quadrants) {
            for (Quadrant home : quadrants) {
                SCOPED_TRACE(testing::Message()
                             << c.what << ", window in (" << home.Column << "," << home.Row
                             << ") seen from (" << active.Column << "," << active.Row << ")");
                UseDeskGeometry(640, 480, 2, 2, active);
                simwin::SetWorkArea(c.work);
                HWND window = Stage("Max", RECT{200, 150, 400, 300});
                ShowWindow(window, SW_MAXIMIZE);
                // The expected position is read back after maximizing, while the window is still
                // on the screen, so it follows each work area without being worked out here.
                RECT maximized = simwin::WindowRectOf(window);
                // Shifts the window by whole screens into its home quadrant: for home (0, 1) seen
                // from (1, 0) that is -640 across and +480 down.
                SetWindowPos(window, NULL, maximized.left + (home.Column - active.Column) * 640,
                             maximized.top + (home.Row - active.Row) * 480, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER);

                GatherAllWindows();
                EXPECT_AT(window, maximized.left, maximized.top);
                // A rescue is detected by the simulated time it takes, so the clock is compared
                // across two scans.
                DWORD before = simwin::Now();
                ScanWindows(0);
                ScanWindows(0);
                EXPECT_LT(simwin::Now() - before, 1000u) << "no rescue wait";
                // Each combination needs the screen to itself; otherwise windows of earlier rounds
                // would be gathered and scanned too.
                simwin::DestroyStagedWindow(window);
            }
        }
    }
}

// The desk: a left app bar 150 pixels wide, the window maximized
// beside it and then switched away and back.
TEST_F(DeskSwitch, MaximizedBesideALeftAppBarSurvivesSwitchesAndGathering)
{
    simwin::SetWorkArea(RECT{150, 0, 640, 480});
    HWND window = Stage("Max", RECT{200, 150, 400, 300});
    ShowWindow(window, SW_MAXIMIZE);
    // The maximized window overhangs the work area by 4 pixels on every side, so its left edge is
    // 146 rather than 150.
    EXPECT_RECT(simwin::WindowRectOf(window), 146, -4, 644, 484);
    ScanWindows(0);
    SwitchToQuadrant(Quadrant{1, 1});
    // The window now spans -494..4 by -484..4, so a 4 pixel corner still reaches into the active
    // quadrant although the window belongs to another one.
    EXPECT_AT(window, 146 - 640, -4 - 480);
    GatherAllWindows();
    EXPECT_AT(window, 146, -4);
    DWORD before = simwin::Now();
    for (int i = 0; i < 10; i++)
        ScanWindows(0);
    EXPECT_EQ(simwin::Now(), before);
    EXPECT_EQ(WindowTable.Count, 1);
}

// A window of the test's own that takes no moves while `refusing` is set.
static bool refusing = false;

static LRESULT CALLBACK StubbornProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This message arrives before a position change takes effect, so adding the flag here cancels
    // the move while the caller's request otherwise proceeds.
    if (message == WM_WINDOWPOSCHANGING && refusing)
        ((WINDOWPOS *)lParam)->flags |= SWP_NOMOVE;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(DeskSwitch, AWindowThatRefusedItsRescueIsGatheredWithoutWaiting)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = StubbornProc;
    wc.hInstance = simwin::ProgramInstance();
    wc.lpszClassName = "StubbornWindow";
    RegisterClassA(&wc);
    // At -1500 the window lies wholly left of the desk, which spans 0..1280 from quadrant (0, 0),
    // so the scans have a reason to rescue it.
    HWND window = CreateWindowExA(0, "StubbornWindow", "Stubborn", WS_OVERLAPPEDWINDOW, -1500, 100,
                                  200, 150, NULL, NULL, simwin::ProgramInstance(), NULL);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // Set only after the window is created and shown, so its starting position is not affected.
    refusing = true;
    DWORD before = simwin::Now();
    ScanWindows(0);
    ScanWindows(0);
    EXPECT_EQ(simwin::Now(), before);
    EXPECT_AT(window, -1500, 100);

    // It takes moves again by the time the program gathers.
    refusing = false;
    before = simwin::Now();
    GatherAllWindows();
    EXPECT_EQ(simwin::Now(), before);
    // Whole screens are added until the window is in view: -1500 + 3 * 640 = 420, with the height
    // on the screen unchanged.
    EXPECT_AT(window, 420, 100);
    DestroyWindow(window);
}

}  // namespace
