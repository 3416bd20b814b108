// The pager's mouse: the right-click switch, box dragging, moving the pager.
// 640 x 480, 2 x 2 and a client area of 160 x 120 unless a case says otherwise:
// one pager pixel is eight screen pixels.
#include "pager_fixture.h"

#include <algorithm>
#include <functional>

using namespace pagertest;

namespace {

// Drives the pager through simulated mouse input and checks the shared state it leaves behind: the
// drag and move flags, the window table, the active quadrant, the mouse capture and the live GDI
// counts. Small static helpers queue a message and pump it, so a test can check results right
// after each step. The usual order is to stage windows, start the pager and then press, move and
// release, because the press looks up the window table that starting the pager fills. Later
// fixtures add failing bitmap selections, captured input over a second window, and the rule for
// following an activated window to its quadrant.
class PagerMouseTest : public PagerTest {
  protected:
    static void Press(int x, int y) { Input(WM_LBUTTONDOWN, x, y); }
    static void Release(int x, int y) { Input(WM_LBUTTONUP, x, y); }
    static void RightPress(int x, int y) { Input(WM_RBUTTONDOWN, x, y); }
    static void Move(int x, int y)
    {
        simwin::MouseMove(Pager.PagerWindow, x, y);
        simwin::Pump();
    }
    // Queues the message for the pager, then pumps, so its handler has run by the time this
    // returns. A check placed straight after a call therefore sees the finished state, including
    // any repaint delivered by the same pump.
    static void Input(UINT message, int x, int y)
    {
        simwin::MouseButton(Pager.PagerWindow, message, x, y);
        simwin::Pump();
    }
    // Sends a single move and releases at the same point. Tests that care about the path, or that
    // release somewhere other than the last move, spell the three steps out instead.
    static void Drag(int fromX, int fromY, int toX, int toY)
    {
        Press(fromX, fromY);
        Move(toX, toY);
        Release(toX, toY);
    }
    static POINT TopLeft(HWND w)
    {
        RECT r = simwin::WindowRectOf(w);
        return {r.left, r.top};
    }
};

// A macro rather than a function, so that a failure is reported at the line of the test using it.
// The window's position is read once and both coordinates come from that one reading. It needs
// TopLeft in scope, so it works only inside fixtures derived from PagerMouseTest.
#define EXPECT_AT(window, ex, ey)                                                                  \
    do {                                                                                           \
        POINT at_ = TopLeft(window);                                                               \
        EXPECT_EQ(at_.x, (ex));                                                                    \
        EXPECT_EQ(at_.y, (ey));                                                                    \
    } while (0)

TEST_F(PagerMouseTest, RightClickSwitchesToTheCellUnderIt)
{
    HWND w = Stage("Editor", {100, 100, 300, 200});
    StartPager();
    Paint();
    // The pump that delivers the press also delivers the repaint it asks for.
    simwin::ResetGdiCalls();
    // With cells of 80 x 60 pager pixels, (120, 90) lies in column 1, row 1. Switching there from
    // (0, 0) shifts the windows by one screen the other way: 100 - 640 = -540 and 100 - 480 =
    // -380.
    RightPress(120, 90);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 1);
    EXPECT_AT(w, -540, -380);
    EXPECT_GE(simwin::GdiCalls().fillRect, 1);
    EXPECT_PIXEL(120, 90, ActiveBack);

    // The active cell's own: nothing moves, the pager is still refreshed.
    simwin::ResetGdiCalls();
    // (100, 70) is a different point of the same cell (1, 1), so the window must keep its
    // position. The counts were reset just before, so the fill seen below can only come from this
    // second press.
    RightPress(100, 70);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_AT(w, -540, -380);
    EXPECT_GE(simwin::GdiCalls().fillRect, 1);
    EXPECT_EQ(Pager.PagerMoveActive, 0);
    EXPECT_EQ(Pager.BoxDragActive, 0);
}

// Each pager pixel of travel moves the window by eight screen pixels from its start at (100, 100).
// LeftAndUp travels (-10, -8), giving 100 - 80 = 20 and 100 - 64 = 36. IntoAnotherQuadrant travels
// (90, 60), giving 100 + 720 = 820 and 100 + 480 = 580.
struct DragCase {
    const char *name;
    int toX, toY;          // released here after a press at (20, 20)
    int expectX, expectY;  // the window's new top-left corner
};

class PagerDragTest : public PagerMouseTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PagerDragTest, MovesTheWindowByTheScaledTravel)
{
    const DragCase &c = GetParam();
    HWND w = Stage("Editor", {100, 100, 300, 250});
    StartPager();
    Paint();
    // Forgets the moves recorded during setup, so that entry 0 below is the first thing the press
    // does to the window.
    simwin::ClearWindowMoves();
    Drag(20, 20, c.toX, c.toY);
    EXPECT_AT(w, c.expectX, c.expectY);
    EXPECT_EQ(Pager.BoxDragActive, 0);
    // Raised at the press, and the table rescanned at the release.
    ASSERT_FALSE(simwin::WindowMoves().empty());
    // The first recorded call changes only the z-order: position and size are kept, and
    // SWP_NOACTIVATE leaves the activation alone. SWP_ASYNCWINDOWPOS keeps the pager from waiting
    // for a window that belongs to another thread.
    EXPECT_EQ(simwin::WindowMoves()[0].window, w);
    EXPECT_EQ(simwin::WindowMoves()[0].flags,
              (UINT)(SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS));
    // The table must already hold the new place when the release returns, since hit tests and
    // boxes are worked out from its records.
    EXPECT_EQ(WindowTable.Records[0].Rect.left, c.expectX);
}

INSTANTIATE_TEST_SUITE_P(Travels, PagerDragTest,
                         ::testing::Values(DragCase{"TenRightFiveDown", 30, 25, 180, 140},
                                           DragCase{"NoTravel", 20, 20, 100, 100},
                                           DragCase{"LeftAndUp", 10, 12, 20, 36},
                                           DragCase{"IntoAnotherQuadrant", 110, 80, 820, 580}),
                         [](const ::testing::TestParamInfo<DragCase> &info) {
                             // The case name becomes part of the test's name, so it must be unique
                             // within the suite and made only of letters, digits and underscores.
                             return info.param.name;
                         });

struct MaximizedCase {
    const char *name;
    int clientW, clientH;
    int dropX, dropY;
    int expectX, expectY;
};

class PagerMaximizedDragTest : public PagerMouseTest,
                               public ::testing::WithParamInterface<MaximizedCase> {};

// A maximized window goes by the cell of the drop point and not by the distance travelled.
// OwnQuadrant shows the difference: five pixels right would be 40 screen pixels for a normal
// window, but here it stays at -4. OntoQuadrant11 alone would not tell the two rules apart, as its
// travel of (80, 60) is exactly one screen each way.
TEST_P(PagerMaximizedDragTest, MovesByWholeScreensToTheDropQuadrant)
{
    const MaximizedCase &c = GetParam();
    HWND w = Stage("Editor", {-4, -4, 644, 484}, SW_SHOWMAXIMIZED);
    PagerSetup setup;
    setup.clientW = c.clientW;
    setup.clientH = c.clientH;
    StartPager(setup);
    // The whole-screen rule depends on this classification, so the test stops here if the window
    // was not recorded as maximized.
    ASSERT_EQ(WindowTable.Records[0].Kind, WindowKind::Maximized);
    // Drop points that lie in no cell take the nearest one. In the 161 x 121 client, 160 / 80
    // would give column 2, which does not exist, so column 1 is expected. (300, -20) counts as the
    // right end of the top row, which is cell (1, 0).
    Drag(40, 30, c.dropX, c.dropY);
    EXPECT_AT(w, c.expectX, c.expectY);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, PagerMaximizedDragTest,
    ::testing::Values(MaximizedCase{"OntoQuadrant11", 160, 120, 120, 90, 636, 476},
                      MaximizedCase{"OwnQuadrant", 160, 120, 45, 33, -4, -4},
                      MaximizedCase{"OntoQuadrant10", 160, 120, 81, 10, 636, -4},
                      // 161 x 121: cells of 80 x 60, so x 160 and y 120 belong to no cell.
                      MaximizedCase{"RemainderPixels", 161, 121, 160, 120, 636, 476},
                      MaximizedCase{"OutsideTheClient", 160, 120, 300, -20, 636, -4}),
    [](const ::testing::TestParamInfo<MaximizedCase> &info) { return info.param.name; });

TEST_F(PagerMouseTest, OverlappingBoxesDragTheUpperWindow)
{
    HWND lower = Stage("Lower", {0, 0, 320, 240});
    // Staged last, so it is the topmost window and comes first in the table. Only this one may
    // move, by (10, 5) pager pixels: 160 + 80 = 240 and 120 + 40 = 160.
    HWND upper = Stage("Upper", {160, 120, 480, 360});
    StartPager();
    Drag(25, 20, 35, 25);  // (25, 20) is screen (200, 160), in both
    EXPECT_AT(upper, 240, 160);
    EXPECT_AT(lower, 0, 0);
}

struct EdgeCase {
    const char *name;
    RECT rect;
    int hit;
};

class PagerEdgeTest : public PagerMouseTest, public ::testing::WithParamInterface<EdgeCase> {};

// The hit test counts the right and bottom edges as part of the window, which PtInRect does not. A
// rectangle ending at x = 160 is hit by the screen point (160, 160), while one ending at 159 is
// missed.
TEST_P(PagerEdgeTest, BoundsOfTheHitTestAreInclusive)
{
    // The press at (20, 20) is the screen point (160, 160).
    const EdgeCase &c = GetParam();
    Stage("Editor", c.rect);
    StartPager();
    Press(20, 20);
    EXPECT_EQ(Pager.BoxDragActive, c.hit);
    // A press always starts one of the two actions in these cases: a box drag on a hit, a move of
    // the pager itself on a miss. The flags are never both set.
    EXPECT_EQ(Pager.PagerMoveActive, c.hit ? 0 : 1);
    EXPECT_EQ(HitTestBox(POINT{160, 160}), c.hit ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(Rects, PagerEdgeTest,
                         ::testing::Values(EdgeCase{"RightEdge", {100, 100, 160, 250}, 1},
                                           EdgeCase{"BottomEdge", {100, 100, 300, 160}, 1},
                                           EdgeCase{"LeftEdge", {160, 100, 300, 250}, 1},
                                           EdgeCase{"TopEdge", {100, 160, 300, 250}, 1},
                                           EdgeCase{"OnePixelLeftOfIt", {100, 100, 159, 250}, 0},
                                           EdgeCase{"OnePixelAboveIt", {100, 100, 300, 159}, 0}),
                         [](const ::testing::TestParamInfo<EdgeCase> &info) {
                             return info.param.name;
                         });

TEST_F(PagerMouseTest, DoubleClickOnABoxStartsAPagerMoveWithTheTimerStopped)
{
    HWND w = Stage("Editor", {100, 100, 300, 250});
    StartPager();
    HCURSOR sizing = LoadCursorA(nullptr, IDC_SIZE);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    // The first click of a double click is a complete box drag without travel: it starts at the
    // press and ends at the release. That is why the window is still at (100, 100) and no box drag
    // is open when the double-click message starts the pager move.
    simwin::LeftClick(Pager.PagerWindow, 20, 20);
    simwin::MouseButton(Pager.PagerWindow, WM_LBUTTONDBLCLK, 20, 20);
    simwin::Pump();
    EXPECT_AT(w, 100, 100);
    EXPECT_EQ(Pager.BoxDragActive, 0);
    EXPECT_EQ(Pager.PagerMoveActive, 1);
    EXPECT_EQ(Pager.PagerMoveAnchor.x, 20);
    // The cursor is read from the window class, since that is where the pager changes it.
    // LoadCursor returns the same shared handle for a stock cursor each time, so comparing handles
    // is enough.
    EXPECT_EQ((HCURSOR)(LONG_PTR)GetClassLongA(Pager.PagerWindow, GCL_HCURSOR), sizing);

    // No tick ends this move, however long the cursor stays away.
    simwin::SetCursorPosition(600, 400);
    int counter = Pager.ScanTickCounter;
    simwin::Advance(1000);
    EXPECT_EQ(Pager.ScanTickCounter, counter);
    EXPECT_EQ(Pager.PagerMoveActive, 1);

    Release(20, 20);
    EXPECT_EQ(Pager.PagerMoveActive, 0);
    EXPECT_EQ((HCURSOR)(LONG_PTR)GetClassLongA(Pager.PagerWindow, GCL_HCURSOR), arrow);
    simwin::Advance(350);
    // Compared with a plain 3 and not with an earlier count, so this also requires the count to
    // stand at zero when the timer starts again. Three ticks fit into 350 ms with some room to
    // spare before the fourth.
    EXPECT_EQ(Pager.ScanTickCounter, 3);
}

TEST_F(PagerMouseTest, PagerRectFollowsAMoveOfThePager)
{
    StartPager();
    RECT before = Settings.PagerRect;
    Press(5, 5);
    ASSERT_EQ(Pager.PagerMoveActive, 1);
    // The pager moves by the distance from its anchor: (15 - 5, 8 - 5) = (10, 3). The stored
    // rectangle has to be updated together with the real window, and both edges of each axis shift
    // equally, so the size stays the same.
    Move(15, 8);
    EXPECT_EQ(Settings.PagerRect.left, before.left + 10);
    EXPECT_EQ(Settings.PagerRect.right, before.right + 10);
    EXPECT_EQ(Settings.PagerRect.top, before.top + 3);
    EXPECT_EQ(Settings.PagerRect.bottom, before.bottom + 3);
    RECT actual = simwin::WindowRectOf(Pager.PagerWindow);
    EXPECT_EQ(actual.left, before.left + 10);
    EXPECT_EQ(actual.top, before.top + 3);
    EXPECT_EQ(actual.right - actual.left, before.right - before.left);
    EXPECT_EQ(Pager.LastMousePos.x, 15);

    // The same screen point as the move before it: the pager has shifted by (10, 3), so what was
    // client (15, 8) is now client (5, 5).
    Release(5, 5);
    EXPECT_EQ(Pager.PagerMoveActive, 0);
    Move(25, 25);
    EXPECT_EQ(Settings.PagerRect.left, before.left + 10);
}

TEST_F(PagerMouseTest, MouseCoordinatesAreSigned16BitValues)
{
    StartPager();
    // Sent directly so that the packed value reaches the handler exactly as built. As a WORD, -5
    // is 65531; a handler that took the low word without sign extension would store that instead.
    // Such values are normal while the mouse is captured and left of or above the pager.
    SendMessageA(Pager.PagerWindow, WM_MOUSEMOVE, 0, MAKELPARAM((WORD)-5, (WORD)-7));
    EXPECT_EQ(Pager.LastMousePos.x, -5);
    EXPECT_EQ(Pager.LastMousePos.y, -7);
}

// The press prepares everything in two memory bitmaps, so a move only copies between them and the
// window. The count must not depend on the step: the list has a small step, a one-pixel step with
// heavy overlap, a long one, one outside the client area and the way back in.
TEST_F(PagerMouseTest, EachDragStepIsThreeBitBltsAndNothingElse)
{
    Stage("Editor", {100, 100, 300, 250});
    StartPager();
    Paint();
    Press(20, 20);
    ASSERT_EQ(Pager.BoxDragActive, 1);
    const POINT steps[] = {{30, 25}, {31, 25}, {100, 90}, {-50, -40}, {30, 25}};
    for (POINT p : steps) {
        SCOPED_TRACE(testing::Message() << "move to (" << p.x << ", " << p.y << ")");
        // Reset within the loop so that each step is measured alone; a total over all steps could
        // hide one that draws too much behind one that draws too little.
        simwin::ResetGdiCalls();
        Move(p.x, p.y);
        simwin::GdiCallCounts calls = simwin::GdiCalls();
        EXPECT_EQ(calls.bitBlt, 3);
        EXPECT_EQ(calls.fillRect, 0);
        EXPECT_EQ(calls.frameRect, 0);
        EXPECT_EQ(calls.moveTo, 0);
        EXPECT_EQ(calls.lineTo, 0);
        EXPECT_EQ(calls.textOut, 0);
        EXPECT_EQ(calls.selectObject, 0);
        EXPECT_EQ(calls.other, 0);
    }
    // The picture is at (22, 17), 25 x 18; its first place shows the map again.
    EXPECT_PIXEL(22, 17, Outline);
    EXPECT_PIXEL(30, 25, BoxFill);
    EXPECT_PIXEL(13, 13, ActiveBack);
    Release(30, 25);
}

TEST_F(PagerMouseTest, TheTickIsStoppedDuringABoxDrag)
{
    Stage("Editor", {100, 100, 300, 250});
    StartPager();
    Press(20, 20);
    // Taken after the press, because from then on the timer must stand still. A tick during the
    // drag could rescan the table and repaint over the picture being dragged.
    int counter = Pager.ScanTickCounter;
    simwin::Advance(1000);
    EXPECT_EQ(Pager.ScanTickCounter, counter);
    Release(20, 20);
    simwin::Advance(350);
    EXPECT_EQ(Pager.ScanTickCounter, 3);
}

class PagerHalfSetUpTest : public PagerMouseTest, public ::testing::WithParamInterface<int> {};

// An open message box runs its own message loop, so mouse input can reach the pager while the
// press handler is still halfway through its setup. The responder plays that part: it sends moves
// and a release at a moment when the drag is marked active but its bitmaps are not ready.
TEST_P(PagerHalfSetUpTest, InputWhileAFailureMessageIsOpenIsIgnored)
{
    const int failures = GetParam();
    HWND w = Stage("Editor", {100, 100, 300, 250});
    StartPager();
    Paint();
    int dcs = simwin::LiveDcCount(), objects = simwin::LiveGdiObjectCount();
    std::vector<std::string> texts;
    // Start at -1, a value that neither check below accepts, so the test fails if the responder
    // never ran.
    int blitsInside = -1, activeInside = -1;
    simwin::SetMessageBoxResponder([&](const simwin::MessageBoxRecord &box) {
        texts.push_back(box.text);
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.owner, nullptr);
        Move(60, 60);
        Release(60, 60);
        Move(70, 70);
        blitsInside = simwin::GdiCalls().bitBlt;
        activeInside = Pager.BoxDragActive;
        return IDOK;
    });
    // Armed only after the pager has started and painted, so the failures hit the selections made
    // by the press. One failure affects the first bitmap, two affect the background bitmap as
    // well, and each shows its own message.
    simwin::FailNext(simwin::Op::SelectObject, failures);
    simwin::ResetGdiCalls();
    Press(20, 20);

    std::vector<std::string> expected = {"Failed Select Bitmap into DC."};
    if (failures == 2)
        expected.push_back("Failed Select BackgoundBMP into DC.");
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(blitsInside, 0);
    EXPECT_EQ(activeInside, 1);
    EXPECT_EQ(Pager.BoxDragActive, 1);
    EXPECT_EQ(Pager.PagerMoveActive, 0);
    // The position is still recorded while the drag ignores the moves. It must not become the
    // starting point, though: from x = 70 the final move to 30 would go left by 320 screen pixels,
    // whereas from the press at 20 it goes right by 80.
    EXPECT_EQ(Pager.LastMousePos.x, 70);
    EXPECT_AT(w, 100, 100);

    // The drag goes on from the press, as if the moves inside had not been.
    Move(30, 25);
    Release(30, 25);
    EXPECT_EQ(Pager.BoxDragActive, 0);
    EXPECT_AT(w, 180, 140);
    EXPECT_EQ(simwin::LiveDcCount(), dcs);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), objects);
}

INSTANTIATE_TEST_SUITE_P(Failures, PagerHalfSetUpTest, ::testing::Values(1, 2));

TEST_F(PagerMouseTest, ARightPressDuringABoxDragIsIgnored)
{
    HWND w = Stage("Editor", {100, 100, 300, 250});
    HWND other = Stage("Other", {400, 300, 500, 400});
    StartPager();
    Press(20, 20);
    // The press has already raised "Editor" on the screen, yet the table keeps its old order until
    // the release rescans it. A rescan in the middle of the drag would put "Editor" first and make
    // record 1 stand for "Other", which is why the test also checks that "Other" has not moved.
    ASSERT_EQ(WindowTable.Records[1].Handle, w);  // "Other" is on top
    Move(30, 25);
    // Drops the raise made by the press, so an empty list below means that the right press moved
    // nothing.
    simwin::ClearWindowMoves();
    RightPress(120, 90);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);
    EXPECT_TRUE(simwin::WindowMoves().empty());
    Release(30, 25);
    EXPECT_AT(w, 180, 140);
    EXPECT_AT(other, 400, 300);
}

TEST_F(PagerMouseTest, APressBeforeTheReleaseSetsUpNoSecondDrag)
{
    // A second press before the release (input the layer may deliver out of turn).
    HWND w = Stage("Editor", {100, 100, 300, 250});
    StartPager();
    Press(20, 20);
    Move(25, 22);
    int dcs = simwin::LiveDcCount(), objects = simwin::LiveGdiObjectCount();
    // Must neither create more bitmaps nor start a pager move, and must not shift the starting
    // point. Measured from here, the final x would be 100 + 5 * 8 = 140; measured from the first
    // press, it is the expected 180.
    Press(25, 22);
    EXPECT_EQ(simwin::LiveDcCount(), dcs);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), objects);
    EXPECT_EQ(Pager.PagerMoveActive, 0);
    Move(30, 25);
    Release(30, 25);
    EXPECT_AT(w, 180, 140);
}

TEST_F(PagerMouseTest, ADragLeaksNoDcOrBitmap)
{
    Stage("Editor", {100, 100, 300, 250});
    StartPager();
    int dcs = simwin::LiveDcCount(), objects = simwin::LiveGdiObjectCount();
    Press(20, 20);
    // Two memory DCs and two bitmaps exist while the drag is open. Checking the rise first gives
    // the later equality a meaning, as it proves there was something to release.
    EXPECT_EQ(simwin::LiveDcCount(), dcs + 2);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), objects + 2);
    Move(30, 25);
    Release(30, 25);
    EXPECT_EQ(simwin::LiveDcCount(), dcs);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), objects);
}

}  // namespace

namespace {

class PagerMouseEndTest : public PagerMouseTest {};

TEST_F(PagerMouseEndTest, ADragLeftOpenEndsWithThePagerAndLeaksNothing)
{
    // The manager turned off in the middle of a drag.
    HWND w = Stage("Editor", {100, 100, 300, 250});
    StartPager();
    int dcs = simwin::LiveDcCount(), objects = simwin::LiveGdiObjectCount();
    Press(20, 20);
    Move(30, 25);
    // Ends the drag as a cancellation, not as a drop: the drawing resources are released, but the
    // window stays at (100, 100) although the last move would have put it at (180, 140).
    SetPagerState(PagerNone);
    EXPECT_EQ(Pager.BoxDragActive, 0);
    EXPECT_EQ(simwin::LiveDcCount(), dcs);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), objects);
    EXPECT_AT(w, 100, 100);
}

TEST_F(PagerMouseEndTest, AMoveLeftOpenEndsWithThePagerAndTheArrowComesBack)
{
    StartPager();
    Press(5, 5);
    ASSERT_EQ(Pager.PagerMoveActive, 1);
    SetPagerState(PagerNone);
    EXPECT_EQ(Pager.PagerMoveActive, 0);
    // The cursor belongs to the window class, which can outlive the pager window. If the sizing
    // cursor were left there, the next pager would come up with it, so the check is made on a
    // newly created pager.
    SetPagerState(PagerShown);
    EXPECT_EQ((HCURSOR)(LONG_PTR)GetClassLongA(Pager.PagerWindow, GCL_HCURSOR),
              LoadCursorA(nullptr, IDC_ARROW));
}

}  // namespace

namespace {

class PagerRaiseTest : public PagerMouseTest {};

// Raised at the press, activated at the release: the pager keeps the mouse
// (and stays the active window) while the box is dragged.
TEST_F(PagerRaiseTest, APressOnABoxRaisesItsWindowAndTheReleaseActivatesIt)
{
    HWND lower = Stage("Lower", {100, 100, 300, 250});
    HWND upper = Stage("Upper", {400, 300, 500, 400});
    StartPager();
    ASSERT_EQ(WindowTable.Records[0].Handle, upper);
    HWND before = GetForegroundWindow();
    Press(20, 20);
    // The list runs from the topmost window down, so a smaller position means higher on the
    // screen.
    std::vector<HWND> order = simwin::TopLevelWindows();
    auto position = [&](HWND w) {
        return std::find(order.begin(), order.end(), w) - order.begin();
    };
    EXPECT_LT(position(lower), position(upper));
    // Activating at the press would take the foreground away from its present owner while the
    // button is still down. The activation therefore waits until the drag is over.
    EXPECT_EQ(GetForegroundWindow(), before);
    EXPECT_EQ(GetCapture(), Pager.PagerWindow);
    Release(20, 20);
    EXPECT_EQ(GetForegroundWindow(), lower);
    EXPECT_AT(lower, 100, 100);
    EXPECT_EQ(WindowTable.Records[0].Handle, lower);
}

}  // namespace

namespace {

// A press on "Editor"'s box whose selections fail; `meanwhile` runs while
// the first failure message is open.
class PagerDragAbandonTest : public PagerMouseTest {
  protected:
    // Takes the counts once the pager is running but before the press, so they serve as the
    // baseline for a drag that leaves nothing behind. The failures are armed last, so that nothing
    // in the setup uses them up.
    void PressWhileSelectionsFail(int failures, std::function<void()> meanwhile)
    {
        editor = Stage("Editor", {100, 100, 300, 250});
        StartPager();
        dcs = simwin::LiveDcCount();
        objects = simwin::LiveGdiObjectCount();
        simwin::SetMessageBoxResponder([this, meanwhile](const simwin::MessageBoxRecord &) {
            // Only the first message runs the action. Later ones are merely counted, which lets a
            // test see how far the setup went after the interruption.
            if (boxes++ == 0)
                meanwhile();
            return IDOK;
        });
        simwin::FailNext(simwin::Op::SelectObject, failures);
        Press(20, 20);
    }
    HWND editor = nullptr;
    int dcs = 0, objects = 0, boxes = 0;
};

TEST_F(PagerDragAbandonTest, ThePagerGoingWhileAFailureMessageIsOpenEndsTheDrag)
{
    PressWhileSelectionsFail(2, [] { SetPagerState(PagerNone); });  // Turn Off
    // Two failures were armed but only one message appeared: once the first returns and the pager
    // is gone, the setup stops before it tries the second bitmap.
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(Pager.BoxDragActive, 0);
    EXPECT_EQ(Pager.BoxDragReady, 0);
    EXPECT_EQ(simwin::LiveDcCount(), dcs);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), objects);
    EXPECT_AT(editor, 100, 100);
}

// The interrupted press resumes after a different drag has begun on a different pager. The active
// flag is set again by then, so that flag alone cannot tell it that its own drag has ended. It
// must neither release the new drag's bitmaps nor continue its own setup over them.
TEST_F(PagerDragAbandonTest, ANewDragOnANewPagerMeanwhileIsLeftToItself)
{
    PressWhileSelectionsFail(1, [] {
        SetPagerState(PagerNone);  // Turn Off, Turn On and a press on the box
        SetPagerState(PagerShown);
        // Called directly to nest a second press inside the first. Only one failure was armed and
        // the outer press has used it, so this setup succeeds and the drag is ready at once.
        OnPagerLButtonDown(20, 20);
    });
    EXPECT_EQ(boxes, 1);
    ASSERT_EQ(Pager.BoxDragActive, 1);
    EXPECT_EQ(Pager.BoxDragReady, 1);

    Move(30, 25);
    Release(30, 25);
    EXPECT_EQ(Pager.BoxDragActive, 0);
    EXPECT_AT(editor, 180, 140);
    EXPECT_EQ(simwin::LiveDcCount(), dcs);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), objects);
    // The new pager's timer runs again.
    simwin::Advance(350);
    EXPECT_EQ(Pager.ScanTickCounter, 3);
}

}  // namespace

namespace {

// The mouse is captured for a box drag and a double-click move: input over
// other windows comes to the pager in its client coordinates, and the drag
// ends at a release anywhere. "Elsewhere" covers the screen right of x = 350,
// outside the pager's client area from its client x = 246 on.
class PagerCaptureTest : public PagerMouseTest {
  protected:
    void SetUp() override
    {
        PagerMouseTest::SetUp();
        elsewhere = Stage("Elsewhere", {350, 0, 640, 480});
        editor = Stage("Editor", {100, 100, 300, 250});
        StartPager();
        Paint();
    }

    // Input at a pager client point, delivered to the window under it.
    static void InputOver(HWND over, UINT message, int x, int y)
    {
        POINT p = ScreenOf(x, y);
        ScreenToClient(over, &p);
        if (message == WM_MOUSEMOVE)
            simwin::MouseMove(over, p.x, p.y);
        else
            simwin::MouseButton(over, message, p.x, p.y);
        simwin::Pump();
    }

    // The timer runs: three ticks in 350 ms from a fresh count.
    static void ExpectTicking()
    {
        int before = Pager.ScanTickCounter;
        simwin::Advance(350);
        // The count wraps at ScanPeriodTicks, so the sum is reduced in the same way. This lets the
        // check start from whatever count an earlier step left.
        EXPECT_EQ(Pager.ScanTickCounter, (before + 3) % ScanPeriodTicks);
    }

    HWND elsewhere = nullptr, editor = nullptr;
};

struct OutsideCase {
    const char *name;
    POINT via;             // moved through this pager client point
    POINT release;         // released at this one, over "Elsewhere" when outside
    int expectX, expectY;  // the editor's new top-left corner
};

class PagerReleaseOutsideTest : public PagerCaptureTest,
                                public ::testing::WithParamInterface<OutsideCase> {};

// The drop point is limited to x 0 to 159 and y 0 to 119 before the travel is scaled.
// BelowAndRight becomes (159, 119): 100 + 139 * 8 = 1212 and 100 + 99 * 8 = 892. BackInside shows
// that leaving the pager on the way has no lasting effect, since only the release point counts.
TEST_P(PagerReleaseOutsideTest, EndsTheBoxDragWithTheDropPointClampedIntoThePager)
{
    const OutsideCase &c = GetParam();
    int dcs = simwin::LiveDcCount(), objects = simwin::LiveGdiObjectCount();
    Press(20, 20);
    ASSERT_EQ(GetCapture(), Pager.PagerWindow);
    InputOver(elsewhere, WM_MOUSEMOVE, 280, 30);
    Move(c.via.x, c.via.y);
    bool outside = c.release.x >= 160 || c.release.y >= 120 || c.release.x < 0 || c.release.y < 0;
    if (outside)
        InputOver(elsewhere, WM_LBUTTONUP, c.release.x, c.release.y);
    else
        Release(c.release.x, c.release.y);
    EXPECT_EQ(Pager.BoxDragActive, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_AT(editor, c.expectX, c.expectY);
    EXPECT_EQ(simwin::LiveDcCount(), dcs);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), objects);
    ExpectTicking();
}

INSTANTIATE_TEST_SUITE_P(Points, PagerReleaseOutsideTest,
                         ::testing::Values(
                             // x 280 is clamped to 159: 139 pager pixels right, 5 down.
                             OutsideCase{"RightOfThePager", {280, 25}, {280, 25}, 1212, 140},
                             OutsideCase{"BelowAndRight", {250, 200}, {250, 200}, 1212, 892},
                             // Above and left: clamped to (0, 0), twenty pager pixels each way.
                             OutsideCase{"AboveAndLeft", {-50, -40}, {-50, -40}, -60, -60},
                             OutsideCase{"BackInside", {280, 25}, {30, 25}, 180, 140}),
                         [](const ::testing::TestParamInfo<OutsideCase> &info) {
                             return info.param.name;
                         });

// How the mouse is taken away: another window takes it, or it is released
// (a message box cancelling the mode, Alt+Tab to another program).
enum class TakenBy { AnotherWindow, Release };

struct TakenCase {
    const char *name;
    TakenBy how;
};

class PagerCaptureTakenTest : public PagerCaptureTest,
                              public ::testing::WithParamInterface<TakenCase> {
  protected:
    // Both ways make the system send WM_CAPTURECHANGED to the pager, with no button release. A
    // failed ASSERT in here leaves only this helper, not the calling test.
    void TakeTheMouse()
    {
        if (GetParam().how == TakenBy::Release) {
            ReleaseCapture();
            return;
        }
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = App.AppInstance;
        wc.lpszClassName = "CaptureTaker";
        RegisterClassA(&wc);
        HWND taker = CreateWindowExA(0, "CaptureTaker", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                     nullptr, App.AppInstance, nullptr);
        ASSERT_NE(taker, nullptr);
        // SetCapture returns the previous holder, which also confirms that the pager really had
        // the mouse up to this point.
        EXPECT_EQ(SetCapture(taker), Pager.PagerWindow);
    }
};

TEST_P(PagerCaptureTakenTest, ABoxDragEndsWithoutMovingTheWindow)
{
    int dcs = simwin::LiveDcCount(), objects = simwin::LiveGdiObjectCount();
    Press(20, 20);
    Move(30, 90);  // the picture in cell (0,1)
    ASSERT_EQ(Pager.BoxDragActive, 1);
    // Confirms that the picture was drawn at its new place; otherwise finding the background there
    // after the repaint would prove nothing.
    ASSERT_EQ(simwin::WindowPixel(Pager.PagerWindow, 30, 95), (COLORREF)BoxFill);
    TakeTheMouse();
    EXPECT_EQ(Pager.BoxDragActive, 0);
    EXPECT_EQ(simwin::LiveDcCount(), dcs);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), objects);
    ExpectTicking();
    // The picture is gone: the repaint shows the box at its place.
    Paint();
    EXPECT_PIXEL(30, 95, Background);
    EXPECT_PIXEL(20, 20, BoxFill);
    // The release that follows does nothing.
    Release(30, 90);
    EXPECT_AT(editor, 100, 100);
}

TEST_P(PagerCaptureTakenTest, ADoubleClickMoveEndsWhereThePagerIs)
{
    simwin::LeftClick(Pager.PagerWindow, 140, 100);  // the background of cell (1,1)
    simwin::MouseButton(Pager.PagerWindow, WM_LBUTTONDBLCLK, 140, 100);
    simwin::Pump();
    ASSERT_EQ(Pager.PagerMoveActive, 1);
    RECT before = Settings.PagerRect;
    Move(130, 90);
    TakeTheMouse();
    EXPECT_EQ(Pager.PagerMoveActive, 0);
    EXPECT_EQ((HCURSOR)(LONG_PTR)GetClassLongA(Pager.PagerWindow, GCL_HCURSOR),
              LoadCursorA(nullptr, IDC_ARROW));
    // The move is not undone: the pager keeps the ten pixels it has travelled, unlike a box drag,
    // which is dropped without effect when the mouse is taken.
    EXPECT_EQ(Settings.PagerRect.left, before.left - 10);
    ExpectTicking();
}

INSTANTIATE_TEST_SUITE_P(Ways, PagerCaptureTakenTest,
                         ::testing::Values(TakenCase{"ByAnotherWindow", TakenBy::AnotherWindow},
                                           TakenCase{"Released", TakenBy::Release}),
                         [](const ::testing::TestParamInfo<TakenCase> &info) {
                             return info.param.name;
                         });

TEST_F(PagerCaptureTest, ADoubleClickMoveFollowsTheMouseOutsideAndEndsAtAReleaseAnywhere)
{
    simwin::LeftClick(Pager.PagerWindow, 140, 100);
    simwin::MouseButton(Pager.PagerWindow, WM_LBUTTONDBLCLK, 140, 100);
    simwin::Pump();
    ASSERT_EQ(GetCapture(), Pager.PagerWindow);
    RECT before = Settings.PagerRect;
    // 150 client pixels right: over "Elsewhere", and the pager comes along.
    InputOver(elsewhere, WM_MOUSEMOVE, 290, 100);
    EXPECT_EQ(Settings.PagerRect.left, before.left + 150);
    // A right press outside the pager switches nothing.
    InputOver(elsewhere, WM_RBUTTONDOWN, 400, 100);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
    // The release ends the move without carrying the pager along to x = 400; only mouse moves
    // shift it, so the offset below is still 150.
    InputOver(elsewhere, WM_LBUTTONUP, 400, 100);
    EXPECT_EQ(Pager.PagerMoveActive, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ((HCURSOR)(LONG_PTR)GetClassLongA(Pager.PagerWindow, GCL_HCURSOR),
              LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(Settings.PagerRect.left, before.left + 150);
    ExpectTicking();
}

TEST_F(PagerCaptureTest, AMessageBoxDuringADoubleClickMoveEndsIt)
{
    simwin::LeftClick(Pager.PagerWindow, 140, 100);
    simwin::MouseButton(Pager.PagerWindow, WM_LBUTTONDBLCLK, 140, 100);
    simwin::Pump();
    // The message box below has no owner, so the pager is made the active window first, to be the
    // one affected when the box opens.
    SetActiveWindow(Pager.PagerWindow);
    ASSERT_EQ(Pager.PagerMoveActive, 1);
    MessageBoxA(nullptr, "Something else", "Error", MB_OK);
    EXPECT_EQ(Pager.PagerMoveActive, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    ExpectTicking();
}

// Of the three ways to start something with the left button, this is the one that leaves the mouse
// free: a box drag and a double-click move both take the capture.
TEST_F(PagerCaptureTest, APagerMoveBegunByASinglePressTakesNoCapture)
{
    Press(140, 100);
    ASSERT_EQ(Pager.PagerMoveActive, 1);
    EXPECT_EQ(GetCapture(), nullptr);
    Release(140, 100);
}

TEST_F(PagerCaptureTest, TheManagerTurnedOffDuringADragLetsTheMouseGo)
{
    Press(20, 20);
    ASSERT_EQ(GetCapture(), Pager.PagerWindow);
    SetPagerState(PagerNone);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Pager.BoxDragActive, 0);
}

// Following stays where the user works: the window a drag raised and
// activated was chosen on the pager, also when it is dropped elsewhere.
TEST_F(PagerCaptureTest, AWindowDroppedInAnotherQuadrantIsNotFollowedThere)
{
    Settings.SwitchToActive = 1;
    Settings.AQSOn = 0;
    SetForegroundWindow(elsewhere);
    // Gives the ticks time to see "Elsewhere" as the foreground window. The activation made by the
    // drop is then a real change, which would be followed if it had not come from the pager.
    simwin::Advance(200);
    Drag(20, 20, 110, 80);  // into quadrant (1,1)
    ASSERT_EQ(GetForegroundWindow(), editor);
    EXPECT_AT(editor, 820, 580);
    simwin::Advance(1000);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);
    // Chosen again later, it is followed.
    SetForegroundWindow(elsewhere);
    simwin::Advance(200);
    SetForegroundWindow(editor);
    simwin::Advance(200);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 1);
}

// However late the dropped window's activation comes, it is not followed
// until another window has been the foreground one. The program's own
// windows and no window at all are where the user was, not another window.
enum class Between { Nothing, NoWindow, ThePager, AWindowOfTheProgram, AnotherWindow };

struct LateCase {
    const char *name;
    Between between;
    DWORD lateMs;  // from the drop to the dropped window's activation
    bool followed;
};

class PagerLateActivationTest : public PagerCaptureTest,
                                public ::testing::WithParamInterface<LateCase> {};

TEST_P(PagerLateActivationTest, TheDroppedWindowIsFollowedOnlyAfterAnotherWindow)
{
    const LateCase &c = GetParam();
    Settings.SwitchToActive = 1;
    Settings.AQSOn = 0;
    SetForegroundWindow(elsewhere);
    simwin::Advance(200);
    Drag(20, 20, 110, 80);  // into quadrant (1,1)
    EXPECT_AT(editor, 820, 580);
    // The user is on the pager; the window's own activation is yet to come.
    simwin::SetForeground(Pager.PagerWindow);
    simwin::Advance(200);

    switch (c.between) {
    case Between::Nothing:
        break;
    case Between::NoWindow:
        simwin::SetForeground(nullptr);
        break;
    case Between::ThePager:
        SetForegroundWindow(Pager.PagerWindow);
        break;
    case Between::AWindowOfTheProgram: {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        // The window is created with the program's own instance, which marks it as one of the
        // program's windows rather than another program's.
        wc.hInstance = simwin::ProgramInstance();
        wc.lpszClassName = "LateActivationDialog";
        RegisterClassA(&wc);
        HWND own =
            CreateWindowExA(0, "LateActivationDialog", "A dialog", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            200, 200, 100, 100, nullptr, nullptr, wc.hInstance, nullptr);
        SetForegroundWindow(own);
        break;
    }
    case Between::AnotherWindow:
        SetForegroundWindow(elsewhere);
        break;
    }
    simwin::Advance(c.lateMs);
    // Whatever happened in between, nothing may have switched yet, so a switch found below can
    // only come from the editor's activation.
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
    simwin::SetForeground(editor);
    simwin::Advance(200);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, c.followed ? 1 : 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, c.followed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, PagerLateActivationTest,
    ::testing::Values(LateCase{"SoonAfter", Between::Nothing, 0, false},
                      LateCase{"AfterManyTicks", Between::Nothing, 2000, false},
                      LateCase{"AMinuteLater", Between::Nothing, 60000, false},
                      LateCase{"AfterNoWindow", Between::NoWindow, 1000, false},
                      LateCase{"AfterThePager", Between::ThePager, 1000, false},
                      LateCase{"AfterAWindowOfTheProgram", Between::AWindowOfTheProgram, 1000,
                               false},
                      LateCase{"AfterAnotherWindow", Between::AnotherWindow, 1000, true}),
    [](const ::testing::TestParamInfo<LateCase> &info) { return info.param.name; });

// A window whose program sleeps through the drop takes its moves when it
// wakes and becomes the foreground window then: not followed either.
TEST_F(PagerCaptureTest, ADroppedWindowThatWakesLateIsNotFollowed)
{
    Settings.SwitchToActive = 1;
    Settings.AQSOn = 0;
    SetForegroundWindow(elsewhere);
    simwin::Advance(200);
    DWORD wakes = simwin::Now() + 8000;
    // The drop asks for its moves asynchronously, so they wait in the editor's queue and the pager
    // is not held up. That is why the editor is still at (100, 100) right after the drag.
    simwin::HangWindow(editor, wakes);
    Drag(20, 20, 110, 80);
    EXPECT_AT(editor, 100, 100);  // its moves wait for it
    simwin::ScheduleAt(wakes, [this] { simwin::SetForeground(editor); });
    // Runs past the wake-up at 8000 ms and leaves about a second of ticks after it, enough for a
    // wrong switch to show.
    simwin::Advance(9000);
    EXPECT_AT(editor, 820, 580);
    EXPECT_EQ(GetForegroundWindow(), editor);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);
}

}  // namespace
