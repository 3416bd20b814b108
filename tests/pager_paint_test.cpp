// Painting the pager: pixels of the layers, the outline of the active cell,
// the drawing objects and the colour commands.
#include "pager_fixture.h"

#include <set>

using namespace pagertest;

namespace {

class PagerPaintTest : public PagerTest {};

TEST_F(PagerPaintTest, LayersOfAFullScreenWindowInTheActiveCell)
{
    // 640 x 480, 2 x 2, active (1,0), client 160 x 120: scale 0.125.
    Stage("Editor", {0, 0, 640, 480});
    PagerSetup setup;
    setup.active = {1, 0};
    StartPager(setup);
    Paint();

    EXPECT_PIXEL(10, 10, Background);
    EXPECT_PIXEL(40, 100, Background);
    EXPECT_PIXEL(120, 100, Background);
    // The box is (80, 0, 160, 60), exactly the active cell.
    EXPECT_PIXEL(120, 30, BoxFill);
    EXPECT_PIXEL(81, 1, BoxFill);
    EXPECT_PIXEL(158, 58, BoxFill);
    EXPECT_PIXEL(120, 0, Outline);
    EXPECT_PIXEL(159, 30, Outline);
    // The bottom frame row lies under the outline's bottom side.
    EXPECT_PIXEL(120, 59, Outline);
    EXPECT_PIXEL(120, 61, Background);
    // Grid lines outside the active cell's sides.
    EXPECT_PIXEL(80, 90, Grid);
    EXPECT_PIXEL(40, 60, Grid);
    // Only the sides off the border: left and bottom, over the box frame and grid.
    EXPECT_PIXEL(80, 30, ActiveLine);
    EXPECT_PIXEL(80, 0, ActiveLine);
    EXPECT_PIXEL(120, 60, ActiveLine);
    EXPECT_PIXEL(80, 60, ActiveLine);
}

TEST_F(PagerPaintTest, ActiveCellWithoutWindows)
{
    PagerSetup setup;
    setup.active = {1, 0};
    StartPager(setup);
    Paint();
    EXPECT_PIXEL(120, 30, ActiveBack);
    EXPECT_PIXEL(159, 0, ActiveBack);
    EXPECT_PIXEL(40, 30, Background);
}

struct OutlineCase {
    const char *name;
    int rows, columns, clientW, clientH;
    Quadrant active;
    std::vector<POINT> outline;  // pixels in the outline colour
    std::vector<POINT> fill;     // pixels of the active cell left unlined
};

class PagerOutlineTest : public PagerPaintTest,
                         public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(PagerOutlineTest, OnlySidesOffTheBorderAreDrawn)
{
    const OutlineCase &c = GetParam();
    PagerSetup setup;
    setup.rows = c.rows;
    setup.columns = c.columns;
    setup.clientW = c.clientW;
    setup.clientH = c.clientH;
    setup.active = c.active;
    StartPager(setup);
    simwin::ResetGdiCalls();
    Paint();
    for (POINT p : c.outline)
        EXPECT_PIXEL(p.x, p.y, ActiveLine);
    for (POINT p : c.fill)
        EXPECT_PIXEL(p.x, p.y, ActiveBack);
    if (c.rows == 1 && c.columns == 1) {
        EXPECT_EQ(simwin::GdiCalls().lineTo, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, PagerOutlineTest,
    ::testing::Values(
        // Top-left of 2 x 2: right and bottom sides only.
        OutlineCase{"TopLeftOf2x2",
                    2,
                    2,
                    160,
                    120,
                    {0, 0},
                    {{80, 0}, {80, 30}, {0, 60}, {40, 60}},
                    {{0, 0}, {0, 30}, {40, 0}, {79, 59}}},
        // Centre of 3 x 3 (cells 50 x 40, active (50, 40, 100, 80)): all four.
        OutlineCase{"CentreOf3x3",
                    3,
                    3,
                    150,
                    120,
                    {1, 1},
                    {{50, 40}, {50, 60}, {100, 60}, {75, 40}, {75, 80}, {99, 80}},
                    {{51, 41}, {99, 79}, {75, 60}}},
        // 1 x 1: no grid line, no side; the active cell is the whole grid.
        OutlineCase{"OneByOne",
                    1,
                    1,
                    160,
                    120,
                    {0, 0},
                    {},
                    {{0, 0}, {159, 0}, {0, 119}, {159, 119}, {80, 60}}}),
    [](const ::testing::TestParamInfo<OutlineCase> &info) { return info.param.name; });

TEST_F(PagerPaintTest, DottedOutlineGapsTakeTheDcBackgroundColour)
{
    PagerSetup setup;
    setup.lineType = PS_DOT;
    StartPager(setup);
    Paint();
    // The right side of the top-left cell, x = 80, y 0 to 59.
    std::set<COLORREF> seen;
    for (int y = 0; y < 60; y++)
        seen.insert(simwin::WindowPixel(Pager.PagerWindow, 80, y));
    EXPECT_EQ(seen, (std::set<COLORREF>{ActiveLine, DcBackground}));
}

TEST_F(PagerPaintTest, HiddenPagerPaintsNothingAndRefreshDoesNotInvalidate)
{
    HWND w = Stage("Editor", {0, 0, 640, 480});
    PagerSetup setup;
    setup.startSeen = 0;
    StartPager(setup);
    ASSERT_EQ(Pager.PagerState, PagerHidden);

    SetWindowPos(w, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RefreshPager(1);
    // The rescan ran: the table holds the window's new place.
    ASSERT_EQ(WindowTable.Count, 1);
    EXPECT_EQ(WindowTable.Records[0].Rect.left, 10);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(Pager.PagerWindow, &update, FALSE));

    simwin::ResetGdiCalls();
    PaintPager(Pager.PagerWindow);
    simwin::GdiCallCounts calls = simwin::GdiCalls();
    EXPECT_EQ(calls.fillRect, 0);
    EXPECT_EQ(calls.frameRect, 0);
    EXPECT_EQ(calls.lineTo, 0);
    EXPECT_EQ(calls.bitBlt, 0);
}

TEST_F(PagerPaintTest, BoxesPaintedFromTheBottomWindowUp)
{
    // Two overlapping windows; the upper one's box ends on top.
    HWND lower = Stage("Lower", {0, 0, 320, 240});
    (void)lower;
    Stage("Upper", {160, 120, 480, 360});
    StartPager();
    Paint();
    // Upper box (20, 15, 60, 45); lower (0, 0, 40, 30): (25, 20) lies in both.
    EXPECT_PIXEL(25, 20, BoxFill);
    EXPECT_PIXEL(20, 20, Outline);  // the upper box's left frame over the lower fill
    EXPECT_PIXEL(39, 10, Outline);  // the lower box's right frame, outside the upper
}

// --- Colour commands -------------------------------------------------------

struct ColourCommand {
    const char *name;
    void (*handler)();
    COLORREF SettingsRecord::*colour;
    int stageFullScreen;  // a window whose box covers the active cell
    POINT probe;          // a pager pixel painted in that colour
};

class PagerColourTest : public PagerPaintTest,
                        public ::testing::WithParamInterface<ColourCommand> {};

const COLORREF Chosen = 0x00135792;

TEST_P(PagerColourTest, OkStoresTheColourAndRepaintsInIt)
{
    const ColourCommand &c = GetParam();
    if (c.stageFullScreen)
        Stage("Editor", {0, 0, 640, 480});
    StartPager();
    Paint();
    COLORREF before = Settings.*c.colour;
    ASSERT_EQ(simwin::WindowPixel(Pager.PagerWindow, c.probe.x, c.probe.y), before);

    CHOOSECOLORA seen = {};
    COLORREF customSeen[16] = {};
    simwin::SetColorResponder([&](CHOOSECOLORA &cc) {
        seen = cc;
        for (int i = 0; i < 16; i++)
            customSeen[i] = cc.lpCustColors[i];
        cc.rgbResult = Chosen;
        cc.lpCustColors[3] = 0x00ABCDEF;
        return true;
    });
    int liveBefore = simwin::LiveGdiObjectCount();
    c.handler();

    EXPECT_EQ(ColorDialogs(), 1);
    EXPECT_EQ(seen.lStructSize, sizeof(CHOOSECOLORA));
    EXPECT_EQ(seen.hwndOwner, Pager.PagerWindow);
    EXPECT_EQ(seen.rgbResult, before);
    // The hook finds the dialog for a command that comes while it is up.
    EXPECT_EQ(seen.Flags, (DWORD)(CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK));
    EXPECT_NE(seen.lpfnHook, nullptr);
    EXPECT_EQ(seen.lpCustColors, Settings.CustomColors);
    EXPECT_EQ(customSeen[1], 0xEFEFEFu);
    EXPECT_EQ(Settings.CustomColors[3], 0x00ABCDEFu);  // edited in place, saved later
    EXPECT_EQ(Settings.*c.colour, Chosen);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), liveBefore);  // the old object is gone

    Paint();
    EXPECT_PIXEL(c.probe.x, c.probe.y, Chosen);
}

TEST_P(PagerColourTest, CancelKeepsTheColourButRemakesTheObjectAndRepaints)
{
    const ColourCommand &c = GetParam();
    if (c.stageFullScreen)
        Stage("Editor", {0, 0, 640, 480});
    StartPager();
    Paint();
    COLORREF before = Settings.*c.colour;
    PaintObjectsRecord objectsBefore = PaintObjects;
    int liveBefore = simwin::LiveGdiObjectCount();
    simwin::SetColorResponder([](CHOOSECOLORA &cc) {
        cc.rgbResult = Chosen;  // ignored: the dialog was cancelled
        return false;
    });
    c.handler();

    EXPECT_EQ(ColorDialogs(), 1);
    EXPECT_EQ(Settings.*c.colour, before);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), liveBefore);
    int replaced = (PaintObjects.BackgroundBrush != objectsBefore.BackgroundBrush) +
                   (PaintObjects.BoxBrush != objectsBefore.BoxBrush) +
                   (PaintObjects.OutlineBrush != objectsBefore.OutlineBrush) +
                   (PaintObjects.ActiveQuadrantBrush != objectsBefore.ActiveQuadrantBrush) +
                   (PaintObjects.GridPen != objectsBefore.GridPen) +
                   (PaintObjects.ActiveQuadrantPen != objectsBefore.ActiveQuadrantPen);
    EXPECT_EQ(replaced, 1);

    RECT update;
    EXPECT_TRUE(GetUpdateRect(Pager.PagerWindow, &update, FALSE));
    Paint();
    EXPECT_PIXEL(c.probe.x, c.probe.y, before);
}

TEST_P(PagerColourTest, WithoutAPagerNothingHappens)
{
    const ColourCommand &c = GetParam();
    Settings.BoxColor = BoxFill;
    Settings.*c.colour = 0x00112233;
    CreatePaintObjects();
    PaintObjectsRecord objectsBefore = PaintObjects;
    simwin::SetColorResponder([](CHOOSECOLORA &cc) {
        cc.rgbResult = Chosen;
        return true;
    });
    c.handler();
    EXPECT_EQ(ColorDialogs(), 0);
    EXPECT_EQ(Settings.*c.colour, 0x00112233u);
    EXPECT_EQ(PaintObjects.BoxBrush, objectsBefore.BoxBrush);
    EXPECT_EQ(PaintObjects.BackgroundBrush, objectsBefore.BackgroundBrush);
    EXPECT_EQ(PaintObjects.ActiveQuadrantPen, objectsBefore.ActiveQuadrantPen);
    EXPECT_EQ(PaintObjects.GridPen, objectsBefore.GridPen);
}

// Turning the manager off while the dialog is open destroys the dialog with
// its owner, the pager; the next pager must still draw every colour.
TEST_P(PagerColourTest, APagerTurnedOffDuringTheDialogLeavesTheNextOneItsColours)
{
    const ColourCommand &c = GetParam();
    if (c.stageFullScreen)
        Stage("Editor", {0, 0, 640, 480});
    StartPager();
    COLORREF before = Settings.*c.colour;
    simwin::SetColorResponder([](CHOOSECOLORA &) {
        SetPagerState(PagerNone);
        return false;
    });
    c.handler();
    ASSERT_EQ(Pager.PagerWindow, nullptr);
    EXPECT_EQ(Settings.*c.colour, before);

    SetPagerState(PagerShown);
    ASSERT_NE(Pager.PagerWindow, nullptr);
    Paint();
    EXPECT_PIXEL(c.probe.x, c.probe.y, before);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PagerColourTest,
    ::testing::Values(
        ColourCommand{
            "Background", OnBackgroundColor, &SettingsRecord::BackgroundColor, 0, {120, 100}},
        ColourCommand{"Box", OnBoxColor, &SettingsRecord::BoxColor, 1, {40, 30}},
        ColourCommand{"Grid", OnGridColor, &SettingsRecord::GridColor, 0, {120, 60}},
        ColourCommand{"Outline", OnOutlineColor, &SettingsRecord::OutlineColor, 1, {40, 0}},
        ColourCommand{
            "ActiveBackground", OnActiveBackgroundColor, &SettingsRecord::AQBackColor, 0, {40, 30}},
        ColourCommand{
            "ActiveGridline", OnActiveGridlineColor, &SettingsRecord::AQLineColor, 0, {80, 30}}),
    [](const ::testing::TestParamInfo<ColourCommand> &info) { return info.param.name; });

TEST_F(PagerPaintTest, GridlineStyleRedrawsTheOutlineAtOnceAndLeaksNothing)
{
    PagerSetup setup;
    setup.lineType = PS_DOT;
    StartPager(setup);
    Paint();
    int liveBefore = simwin::LiveGdiObjectCount();
    SetGridlineStyle(PS_SOLID);
    EXPECT_EQ(Settings.AQLineType, PS_SOLID);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), liveBefore);
    Paint();
    for (int y = 0; y < 60; y++)
        EXPECT_PIXEL(80, y, ActiveLine);

    // A second change before any paint: GridPen is the selected one then.
    SetGridlineStyle(PS_DASH);
    OnGridColor();
    EXPECT_EQ(simwin::LiveGdiObjectCount(), liveBefore);
}

TEST_F(PagerPaintTest, SecondDeleteOfThePaintObjectsDeletesNothing)
{
    int base = simwin::LiveGdiObjectCount();
    CreatePaintObjects();
    EXPECT_EQ(simwin::LiveGdiObjectCount(), base + 6);
    DeletePaintObjects();
    EXPECT_EQ(simwin::LiveGdiObjectCount(), base);
    EXPECT_EQ(PaintObjects.BackgroundBrush, nullptr);
    EXPECT_EQ(PaintObjects.GridPen, nullptr);
    // Another object made meanwhile must survive the second call.
    HBRUSH other = CreateSolidBrush(0x00FF00FF);
    DeletePaintObjects();
    EXPECT_EQ(simwin::LiveGdiObjectCount(), base + 1);
    DeleteObject(other);
}

}  // namespace

namespace {

class PagerBoxesTest : public PagerTest {};

TEST_F(PagerBoxesTest, DrawBoxesLeavesOutOnlyTheSkippedRecord)
{
    // Boxes (12, 12, 25, 25), (62, 12, 75, 25), (12, 62, 25, 75).
    Stage("Three", {100, 500, 200, 600});
    Stage("Two", {500, 100, 600, 200});
    Stage("One", {100, 100, 200, 200});
    StartPager();
    ASSERT_EQ(WindowTable.Count, 3);
    const RECT &client = Pager.PagerClientRect;
    const POINT inside[] = {{18, 18}, {68, 18}, {18, 68}};
    for (int skip = -1; skip < 3; skip++) {
        SCOPED_TRACE(testing::Message() << "skip " << skip);
        FillRect(Pager.PagerDC, &client, PaintObjects.BackgroundBrush);
        simwin::ResetGdiCalls();
        DrawBoxes(skip);
        EXPECT_EQ(simwin::GdiCalls().fillRect, skip < 0 ? 3 : 2);
        EXPECT_EQ(simwin::GdiCalls().frameRect, skip < 0 ? 3 : 2);
        for (int i = 0; i < 3; i++)
            EXPECT_PIXEL(inside[i].x, inside[i].y, i == skip ? Background : BoxFill);
    }
    WindowTable.Count = 0;
    simwin::ResetGdiCalls();
    DrawBoxes(-1);
    EXPECT_EQ(simwin::GdiCalls().fillRect, 0);
}

TEST_F(PagerBoxesTest, ANewGridlineColourKeepsTheDottedStyle)
{
    PagerSetup setup;
    setup.lineType = PS_DOT;
    StartPager(setup);
    Paint();
    simwin::SetColorResponder([](CHOOSECOLORA &cc) {
        cc.rgbResult = 0x00135792;
        return true;
    });
    OnActiveGridlineColor();
    Paint();
    std::set<COLORREF> seen;
    for (int y = 0; y < 60; y++)
        seen.insert(simwin::WindowPixel(Pager.PagerWindow, 80, y));
    EXPECT_EQ(seen, (std::set<COLORREF>{0x00135792, DcBackground}));
}

}  // namespace
