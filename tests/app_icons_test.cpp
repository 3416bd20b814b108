// The tray pictures: the id for every layout and quadrant, and the compiled
// icons pixel by pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/program.h"
#include "../res/tools/icon_art.h"

namespace {

// --- The picture for a quadrant --------------------------------------------

struct LayoutIds {
    int rows, columns;
    // The id for a quadrant sits at row * columns + column. In the 3x2 layout, column 1 of row 2
    // is index 2 * 2 + 1 = 5, which is id 3.
    std::vector<int> ids;  // row-major
};

const std::vector<LayoutIds> &TableOfIds()
{
    static const std::vector<LayoutIds> Table = {
        {1, 1, {301}},
        {1, 2, {18, 17}},
        {1, 3, {24, 23, 22}},
        {2, 1, {16, 15}},
        {2, 2, {28, 27, 26, 25}},
        {2, 3, {14, 13, 12, 11, 10, 9}},
        {3, 1, {21, 20, 19}},
        {3, 2, {8, 7, 6, 5, 4, 3}},
        {3, 3, {37, 36, 35, 34, 33, 32, 31, 30, 29}},
    };
    return Table;
}

TEST(TrayIconIdFor, EveryLayoutAndQuadrant)
{
    for (const LayoutIds &layout : TableOfIds())
        for (int row = 0; row < layout.rows; row++)
            for (int column = 0; column < layout.columns; column++) {
                SCOPED_TRACE(testing::Message() << layout.rows << "x" << layout.columns
                                                << " at column " << column << " row " << row);
                // Quadrant takes the column first, while the layout arguments and the loops put
                // rows first, so swapping the two still compiles and only shows up in the layouts
                // with more than one cell.
                EXPECT_EQ(TrayIconIdFor(layout.rows, layout.columns, Quadrant{column, row}),
                          layout.ids[row * layout.columns + column]);
            }
}

TEST(TrayIconIdFor, OutsideTheTable)
{
    struct Case {
        // The column comes before the row here, as in Quadrant. Case {2, 4, 1, 1, 10} is looked up
        // as 2x3 at column 1 of row 1: index 1 * 3 + 1 = 4 of {14, 13, 12, 11, 10, 9}, so 10.
        int rows, columns, column, row, id;
    };
    const Case cases[] = {
        // Columns other than 1 and 2 take the three-column layout of the rows.
        {2, 0, 0, 0, 14},
        {2, 4, 1, 1, 10},
        {1, -3, 2, 0, 22},
        {3, 7, 0, 2, 31},
        // Rows outside 1 to 3 give the application icon whatever the quadrant.
        {0, 2, 0, 0, 2},
        {4, 2, 1, 3, 2},
        {-1, 1, 0, 0, 2},
        {1000, 3, 5, 5, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns);
        EXPECT_EQ(TrayIconIdFor(c.rows, c.columns, Quadrant{c.column, c.row}), c.id);
    }
}

// --- The compiled pictures ---------------------------------------------------

const uint32_t Cyan = 0xFF00FFFF, Teal = 0xFF008080, Black = 0xFF000000;

// Both ends are inclusive: {1, 4} covers four pixels.
struct Span {
    int first, last;
};

// The grid pictures as the cells lie: everything in the box that is not a
// cell is a line, everything outside the box is transparent.
struct PictureLayout {
    // firstId is the picture with the top left cell marked. Ids count down from it in row-major
    // order, so cell 4 of the 3x3 set is 37 - 4 = 33.
    int firstId, rows, columns;
    Span boxX, boxY;
    // One span for each column in cellsX and for each row in cellsY, in ascending order. The
    // pixels between and around them inside the box are lines.
    std::vector<Span> cellsX, cellsY;
};

const std::vector<PictureLayout> &PictureLayouts()
{
    // Cells can differ by a pixel: in the 2x2 picture three lines leave 13 of the 16 pixels, split
    // 7 and 6 across and 6 and 7 down.
    static const std::vector<PictureLayout> Layouts = {
        {301, 1, 1, {0, 15}, {0, 15}, {{1, 14}}, {{1, 14}}},
        {37, 3, 3, {0, 15}, {0, 15}, {{1, 4}, {6, 9}, {11, 14}}, {{1, 4}, {6, 9}, {11, 14}}},
        {28, 2, 2, {0, 15}, {0, 15}, {{1, 7}, {9, 14}}, {{1, 6}, {8, 14}}},
        {24, 1, 3, {0, 15}, {4, 11}, {{1, 4}, {6, 9}, {11, 14}}, {{5, 10}}},
        {21, 3, 1, {4, 11}, {0, 15}, {{5, 10}}, {{1, 4}, {6, 9}, {11, 14}}},
        {18, 1, 2, {0, 15}, {3, 12}, {{1, 6}, {9, 14}}, {{4, 11}}},
        {16, 2, 1, {3, 12}, {0, 15}, {{4, 11}}, {{1, 6}, {9, 14}}},
        {14, 2, 3, {0, 15}, {1, 13}, {{1, 4}, {6, 9}, {11, 14}}, {{2, 6}, {8, 12}}},
        {8, 3, 2, {2, 14}, {0, 15}, {{3, 7}, {9, 13}}, {{1, 4}, {6, 9}, {11, 14}}},
    };
    return Layouts;
}

// Gives the index of the span that holds v, or -1 when v lies on a line or outside the box. The
// test relies on -1 to tell lines from cells.
int SpanIndex(const std::vector<Span> &spans, int v)
{
    for (size_t i = 0; i < spans.size(); i++)
        if (v >= spans[i].first && v <= spans[i].last)
            return (int)i;
    return -1;
}

HICON ProgramIcon(int id)
{
    // LoadIcon hands out a shared icon, so nothing here destroys it.
    return LoadIconA(simwin::ProgramInstance(), MAKEINTRESOURCEA(id));
}

TEST(TrayPictures, EveryGridPictureHasItsLinesCellsAndTransparency)
{
    for (const PictureLayout &layout : PictureLayouts())
        for (int cell = 0; cell < layout.rows * layout.columns; cell++) {
            int id = layout.firstId - cell;
            SCOPED_TRACE(testing::Message() << "icon " << id);
            simwin::IconImage image = simwin::IconPixels(ProgramIcon(id));
            // The size is asserted first because the loops below read a fixed 16 by 16 grid.
            ASSERT_EQ(image.width, 16);
            ASSERT_EQ(image.height, 16);
            // Counts the pixels that the layout assigns to the marked cell. It would stay 0 if the
            // spans left that cell out, and the colour checks alone would then pass without having
            // looked at it.
            int marked = 0;
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 16; x++) {
                    SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
                    uint32_t pixel = image.At(x, y);
                    bool inBox = x >= layout.boxX.first && x <= layout.boxX.last &&
                                 y >= layout.boxY.first && y <= layout.boxY.last;
                    // For id 25, cell 3 of the 2x2 set, pixel (10, 9) gives cx = 1 and cy = 1, and
                    // 1 * 2 + 1 = 3 makes it teal. Outside the box only alpha is compared, so the
                    // colour bits of a transparent pixel are free.
                    int cx = SpanIndex(layout.cellsX, x), cy = SpanIndex(layout.cellsY, y);
                    if (!inBox)
                        EXPECT_EQ(pixel >> 24, 0u);
                    else if (cx < 0 || cy < 0)
                        EXPECT_EQ(pixel, Black);
                    else if (cy * layout.columns + cx == cell) {
                        EXPECT_EQ(pixel, Teal);
                        marked++;
                    } else
                        EXPECT_EQ(pixel, Cyan);
                }
            EXPECT_GT(marked, 0);
        }
}

TEST(TrayPictures, ApplicationIcon)
{
    simwin::IconImage image = simwin::IconPixels(ProgramIcon(2));
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 32);
    struct Probe {
        int x, y;
        uint32_t argb;
    };
    // The black cross is off centre, at column 16 and row 15, so (15, 14) and (17, 16) are the
    // cyan pixels diagonally next to its crossing.
    const Probe probes[] = {
        {10, 0, 0xFFFFFFFF}, {0, 10, 0xFFFFFFFF},  {10, 31, Black},      {31, 10, Black},
        {10, 1, 0xFF000080}, {1, 10, 0xFF000080},  {30, 10, 0xFF000080}, {10, 30, 0xFF000080},
        {10, 2, 0xFFC0C0C0}, {29, 20, 0xFFC0C0C0}, {3, 3, Cyan},         {28, 28, Cyan},
        {16, 3, Black},      {16, 28, Black},      {3, 15, Black},       {28, 15, Black},
        {15, 14, Cyan},      {17, 16, Cyan},
    };
    for (const Probe &p : probes) {
        SCOPED_TRACE(testing::Message() << "pixel " << p.x << "," << p.y);
        EXPECT_EQ(image.At(p.x, p.y), p.argb);
    }
    for (uint32_t pixel : image.argb)
        EXPECT_EQ(pixel >> 24, 0xFFu);
}

// The committed .ico files are what the generator draws today.
TEST(TrayPictures, CommittedFilesMatchTheGenerator)
{
    std::string here = __FILE__;
    // The icons are found relative to this source file, so the path the compiler was given must
    // still lead to the source tree when the test runs, and must contain a forward slash.
    std::string folder = here.substr(0, here.rfind('/')) + "/../res/icons/";
    for (const auto &entry : iconart::AllPictures()) {
        SCOPED_TRACE(iconart::IconFileName(entry.first));
        std::ifstream file(folder + iconart::IconFileName(entry.first), std::ios::binary);
        ASSERT_TRUE(file.good());
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<uint8_t> committed((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
        // The comparison is byte for byte, so a change to the drawing or to the encoding needs the
        // .ico files written again.
        EXPECT_EQ(committed, iconart::EncodeIcon(entry.second));
    }
}

}  // namespace
