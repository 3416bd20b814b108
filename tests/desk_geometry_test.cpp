// Grid geometry: cells, scale, the active cell and the two pager conversions.
#include <gtest/gtest.h>

#include "support/checks.h"
#include "support/program.h"

namespace {

// A desk with a pager client area of the given size but no pager window.
void SetUpDesk(int screenW, int screenH, int columns, int rows, int clientW, int clientH,
               Quadrant active = {0, 0})
{
    // Grid and screen size go in first, then the client area, since the last call derives scale,
    // cells and the active cell from both.
    UseDeskGeometry(screenW, screenH, columns, rows, active);
    // With no live pager window to ask, the recomputation keeps the rectangle stored here.
    Pager.PagerClientRect = RECT{0, 0, clientW, clientH};
    RecomputePagerGeometry();
}

TEST(DeskGeometry, TwoByTwoOnVgaWithActiveQuadrantOneZero)
{
    SetUpDesk(640, 480, 2, 2, 160, 120, {1, 0});
    // Pager pixels per pixel of the whole virtual area: 160 / (640 * 2) = 0.125.
    EXPECT_FLOAT_EQ(Pager.ScaleX, 0.125f);
    EXPECT_FLOAT_EQ(Pager.ScaleY, 0.125f);
    EXPECT_EQ(Pager.PagerClientW, 160);
    EXPECT_EQ(Pager.PagerClientH, 120);
    EXPECT_EQ(Pager.CellW, 80);
    EXPECT_EQ(Pager.CellH, 60);
    EXPECT_RECT(Pager.ActiveCellRect, 80, 0, 160, 60);

    // The point is scaled up to the virtual area, then the active quadrant's origin is subtracted:
    // 40 * 640 * 2 / 160 = 320, less 640 gives -320. Row 0 subtracts nothing, so y stays 240.
    POINT p = PagerPointToScreenOffset(40, 30);
    EXPECT_EQ(p.x, -320);
    EXPECT_EQ(p.y, 240);
}

struct QuadrantCase {
    int columns, rows, clientW, clientH;
    int x, y;
    int column, row;
};

TEST(DeskGeometry, PagerPointToQuadrantClampsIntoTheGrid)
{
    // Cells are whole pixels: 100 / 3 = 33, so three columns cover 99 pixels and x = 99 falls past
    // the last one. Among the negative inputs, -5 / 33 already truncates to 0, while -70 / 50 is
    // -1 and needs the clamp.
    const QuadrantCase cases[] = {
        {3, 2, 100, 100, 65, 10, 1, 0},  // 65 / 33 = 1
        {3, 2, 100, 100, 66, 10, 2, 0},  // 66 / 33 = 2
        {3, 2, 100, 100, 99, 10, 2, 0},  // remainder pixel: 3 clamped to 2
        {3, 2, 100, 100, 0, 99, 0, 1},
        {3, 2, 100, 100, -5, -70, 0, 0},   // left of and above the pager
        {3, 2, 100, 100, 500, 500, 2, 1},  // far right and below
        {2, 3, 160, 120, 79, 39, 0, 0},
        {2, 3, 160, 120, 80, 40, 1, 1},
        {2, 3, 160, 120, 159, 119, 1, 2},
        {1, 1, 50, 50, 49, 49, 0, 0},
    };
    for (const QuadrantCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " client " << c.clientW
                                        << "x" << c.clientH << " point " << c.x << "," << c.y);
        SetUpDesk(640, 480, c.columns, c.rows, c.clientW, c.clientH);
        Quadrant q = PagerPointToQuadrant(c.x, c.y);
        EXPECT_EQ(q.Column, c.column);
        EXPECT_EQ(q.Row, c.row);
    }
}

struct OffsetCase {
    int screenW, screenH, columns, rows, clientW, clientH;
    // Moves the origin of the expected offset by Column * screenW and Row * screenH.
    Quadrant active;
    int x, y;
    int expectX, expectY;
};

TEST(DeskGeometry, PagerPointToScreenOffsetIsRelativeToTheActiveQuadrant)
{
    // Offsets are not clamped: the far corner (160, 120) gives 1280 - 640 = 640, and negative
    // points stay negative. Going through the rounded cell width would give 33 * 800 / 33 = 800
    // instead of 792.
    const OffsetCase cases[] = {
        {640, 480, 2, 2, 160, 120, {0, 0}, 40, 30, 320, 240},
        {640, 480, 2, 2, 160, 120, {1, 1}, 40, 30, -320, -240},
        {640, 480, 2, 2, 160, 120, {1, 1}, 160, 120, 640, 480},
        // Product first, one division: 33 * 800 * 3 / 100 = 792.
        {800, 600, 3, 3, 100, 100, {0, 0}, 33, 33, 792, 594},
        {800, 600, 3, 3, 100, 100, {2, 1}, 33, 33, 792 - 1600, 594 - 600},
        {1024, 768, 3, 1, 151, 50, {1, 0}, -10, 10, -10 * 1024 * 3 / 151 - 1024, 10 * 768 / 50},
    };
    for (const OffsetCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screenW << "x" << c.screenH << " point " << c.x << "," << c.y);
        SetUpDesk(c.screenW, c.screenH, c.columns, c.rows, c.clientW, c.clientH, c.active);
        POINT p = PagerPointToScreenOffset(c.x, c.y);
        EXPECT_EQ(p.x, c.expectX);
        EXPECT_EQ(p.y, c.expectY);
    }
}

TEST(DeskGeometry, EverythingPagerDependentIsZeroBeforeThePagerExists)
{
    SetUpDesk(640, 480, 2, 2, 0, 0, {1, 1});
    EXPECT_EQ(Pager.ScaleX, 0.0f);
    EXPECT_EQ(Pager.ScaleY, 0.0f);
    EXPECT_EQ(Pager.CellW, 0);
    EXPECT_EQ(Pager.CellH, 0);
    EXPECT_RECT(Pager.ActiveCellRect, 0, 0, 0, 0);
}

TEST(DeskGeometry, AnEmptyPagerDividesByNothing)
{
    // Cells of zero width and height, and a client area of zero size.
    const int sizes[][2] = {{0, 0}, {1, 1}, {0, 120}, {160, 0}};
    // A 1 x 1 client is not empty, yet its cells are, because 1 / 2 = 0. In the mixed sizes the
    // usable axis also yields 0, as 10 lies inside the first cell of 80 or 60 pixels.
    for (const auto &size : sizes) {
        SCOPED_TRACE(testing::Message() << "client " << size[0] << "x" << size[1]);
        SetUpDesk(640, 480, 2, 2, size[0], size[1], {1, 1});
        Quadrant q = PagerPointToQuadrant(10, 10);
        EXPECT_EQ(q.Column, 0);
        EXPECT_EQ(q.Row, 0);
    }
    // The result is plain zero, not the negated origin (-640, -480) of the active quadrant.
    SetUpDesk(640, 480, 2, 2, 0, 0, {1, 1});
    POINT p = PagerPointToScreenOffset(10, 10);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    // One empty side zeroes both coordinates; x computed alone would be 80 - 640 = -560.
    SetUpDesk(640, 480, 2, 2, 160, 0, {1, 1});
    p = PagerPointToScreenOffset(10, 10);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

TEST(DeskGeometry, NoVirtualAreaGivesNoScale)
{
    // Scale depends on the screen size, but cells need just the client area and the grid, so CellW
    // is still 160 / 2.
    SetUpDesk(0, 0, 2, 2, 160, 120);
    EXPECT_EQ(Pager.ScaleX, 0.0f);
    EXPECT_EQ(Pager.ScaleY, 0.0f);
    EXPECT_EQ(Pager.CellW, 80);
}

TEST(DeskGeometry, UnusableGridSizesBecomeTwo)
{
    // Each pair is an input and its expected result: 1 to 3 pass unchanged, anything outside
    // becomes 2.
    const int cases[][2] = {{-1, 2}, {0, 2}, {1, 1}, {2, 2}, {3, 3}, {4, 2}, {0x7FFFFFFF, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(SaneGridSize(c[0]), c[1]) << "for " << c[0];

    // A grid that never was loaded divides the pager as 2 x 2.
    SetUpDesk(640, 480, 0, 7, 160, 120, {0, 0});
    EXPECT_EQ(Pager.CellW, 80);
    EXPECT_EQ(Pager.CellH, 60);
    // The point conversion must use the corrected grid too: 159 / 80 = 1 and 119 / 60 = 1.
    Quadrant q = PagerPointToQuadrant(159, 119);
    EXPECT_EQ(q.Column, 1);
    EXPECT_EQ(q.Row, 1);
}

TEST(DeskGeometry, ResizedPagerKeepsTheActiveQuadrant)
{
    SetUpDesk(640, 480, 2, 2, 160, 120, {1, 1});
    EXPECT_RECT(Pager.ActiveCellRect, 80, 60, 160, 120);
    // Odd sizes leave a spare pixel: 201 / 2 = 100, so the active cell ends at 200, not 201.
    Pager.PagerClientRect = RECT{0, 0, 201, 151};
    RecomputePagerGeometry();
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 1);
    EXPECT_RECT(Pager.ActiveCellRect, 100, 75, 200, 150);
}

TEST(DeskGeometry, ClientRectangleComesFromThePagerWindow)
{
    // Starting from an empty client area proves that the sizes checked below were read from the
    // window.
    SetUpDesk(640, 480, 2, 2, 0, 0);
    simwin::WindowSpec staged;
    staged.title = "pager stand-in";
    HWND window = simwin::StageWindow(staged);
    Pager.PagerWindow = window;
    RECT client = {};
    ASSERT_TRUE(GetClientRect(window, &client));
    RecomputePagerGeometry();
    EXPECT_EQ(Pager.PagerClientW, client.right - client.left);
    EXPECT_EQ(Pager.PagerClientH, client.bottom - client.top);
    EXPECT_EQ(Pager.CellW, Pager.PagerClientW / 2);

    // Once the window is gone the last rectangle stays.
    simwin::DestroyStagedWindow(window);
    // PagerWindow still holds the destroyed window's handle here, so the recomputation has to cope
    // with a failed lookup.
    RecomputePagerGeometry();
    EXPECT_EQ(Pager.PagerClientW, client.right - client.left);
}

TEST(DeskGeometry, UpdateActiveCellFollowsTheActiveQuadrant)
{
    SetUpDesk(800, 600, 3, 3, 150, 90, {0, 0});
    const Quadrant quadrants[] = {{0, 0}, {2, 0}, {1, 2}, {2, 2}};
    for (Quadrant q : quadrants) {
        DeskGeometry.ActiveQuadrant = q;
        // Refreshes the stored rectangle from the current quadrant and the existing 50 x 30 cells,
        // without a full recomputation; {1, 2} gives (50, 60, 100, 90).
        UpdateActiveCell();
        EXPECT_RECT(Pager.ActiveCellRect, q.Column * 50, q.Row * 30, q.Column * 50 + 50,
                    q.Row * 30 + 30);
    }
}

}  // namespace
