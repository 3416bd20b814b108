// Text in the layer's one font: a bitmap font of our own whose advance
// widths, cell height and ink extents are those of SYSTEM_FONT under Wine,
// so that measured strings and inked rows and columns agree. The glyph
// shapes are simple designs stretched over each character's ink box.
#include "gdi_private.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace simwin {
namespace gdi {

// Wine's SYSTEM_FONT: 16 high, ascent 13, descent 3, internal leading 2.
static const int FontHeight = 16;
// Rows 0 to 12 of a cell lie above the baseline. An ink box with bottom 12, as for 'H', therefore
// stands on it, and 'g' with bottom 15 reaches the cell's last row. TextOutA uses this for
// TA_BASELINE, and GetTextMetricsA derives the descent from it, so the three stay consistent.
static const int FontAscent = 13;

// Advance widths of the system font under Wine, by character code.
static const unsigned char CharWidths[256] = {
    7,  7,  7,  7,  7,  7,  7,  7,  7, 7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,
    7,  7,  7,  7,  7,  7,  7,  7,  5, 6,  7,  11, 9,  13, 11, 4,  6,  6,  7,  11, 5,  6,  5,  5,
    9,  9,  9,  9,  9,  9,  9,  9,  9, 9,  6,  6,  11, 11, 11, 7,  13, 10, 10, 9,  11, 9,  9,  10,
    11, 5,  5,  10, 8,  13, 11, 11, 9, 11, 10, 9,  9,  10, 10, 14, 10, 9,  9,  6,  5,  6,  11, 7,
    7,  8,  9,  7,  9,  9,  6,  9,  9, 5,  5,  8,  5,  14, 9,  9,  9,  9,  7,  7,  7,  9,  8,  12,
    8,  8,  7,  9,  5,  9,  11, 7,  9, 7,  5,  6,  8,  13, 7,  7,  7,  18, 9,  6,  14, 7,  9,  7,
    7,  5,  5,  8,  8,  8,  7,  13, 7, 13, 7,  6,  14, 7,  7,  9,  5,  6,  9,  9,  8,  9,  5,  7,
    7,  13, 7,  8,  11, 6,  13, 7,  7, 11, 6,  6,  7,  9,  8,  5,  7,  6,  7,  8,  14, 14, 14, 7,
    10, 10, 10, 10, 10, 10, 14, 9,  9, 9,  9,  9,  5,  5,  5,  5,  11, 11, 11, 11, 11, 11, 11, 11,
    11, 10, 10, 10, 10, 9,  9,  9,  8, 8,  8,  8,  8,  8,  14, 7,  9,  9,  9,  9,  5,  5,  5,  5,
    9,  9,  9,  9,  9,  9,  9,  11, 9, 9,  9,  9,  9,  8,  9,  8,
};

// Where each character puts ink under Wine, relative to its cell:
// left, top, right, bottom, inclusive; left > right for none.
struct InkBox {
    // Signed because left can be negative: 'J' and 'j' start at -1, one column inside the cell
    // before them. Plain or unsigned char could turn that into 255.
    signed char left, top, right, bottom;
};
// Indexed by the same character code as CharWidths, but independent of it: the width moves the
// pen, the box places the ink. 'A' advances 10 and inks columns 0 to 9, so it leaves no gap of its
// own before the next cell.
static const InkBox InkBoxes[256] = {
    {1, 3, 5, 12},  {1, 3, 5, 12},   {1, 3, 5, 12},  {1, 3, 5, 12},  {1, 3, 5, 12},  {1, 3, 5, 12},
    {1, 3, 5, 12},  {1, 3, 5, 12},   {1, 3, 5, 12},  {1, 3, 5, 12},  {1, 3, 5, 12},  {1, 3, 5, 12},
    {1, 3, 5, 12},  {1, 3, 5, 12},   {1, 3, 5, 12},  {1, 3, 5, 12},  {1, 3, 5, 12},  {1, 3, 5, 12},
    {1, 3, 5, 12},  {1, 3, 5, 12},   {1, 3, 5, 12},  {1, 3, 5, 12},  {1, 3, 5, 12},  {1, 3, 5, 12},
    {1, 3, 5, 12},  {1, 3, 5, 12},   {1, 3, 5, 12},  {1, 3, 5, 12},  {1, 3, 5, 12},  {1, 3, 5, 12},
    {1, 3, 5, 12},  {1, 3, 5, 12},   {1, 0, 0, 0},   {1, 3, 3, 12},  {1, 3, 5, 6},   {0, 3, 9, 12},
    {1, 2, 7, 14},  {0, 3, 11, 12},  {0, 3, 9, 12},  {1, 3, 2, 6},   {1, 2, 4, 13},  {1, 2, 4, 13},
    {0, 3, 5, 9},   {1, 5, 8, 12},   {0, 10, 3, 14}, {0, 8, 4, 9},   {1, 10, 3, 12}, {0, 3, 4, 14},
    {0, 3, 7, 12},  {1, 3, 7, 12},   {1, 3, 7, 12},  {0, 3, 7, 12},  {0, 3, 7, 12},  {1, 3, 7, 12},
    {0, 3, 7, 12},  {0, 3, 7, 12},   {0, 3, 7, 12},  {0, 3, 7, 12},  {1, 5, 3, 12},  {0, 5, 3, 14},
    {1, 5, 8, 12},  {1, 5, 8, 10},   {1, 5, 8, 12},  {0, 3, 6, 12},  {0, 3, 11, 14}, {0, 3, 9, 12},
    {1, 3, 8, 12},  {0, 3, 8, 12},   {1, 3, 9, 12},  {1, 3, 7, 12},  {1, 3, 7, 12},  {0, 3, 9, 12},
    {1, 3, 9, 12},  {1, 3, 3, 12},   {-1, 3, 3, 15}, {1, 3, 9, 12},  {1, 3, 7, 12},  {1, 3, 10, 12},
    {1, 3, 9, 12},  {0, 3, 9, 12},   {1, 3, 8, 12},  {0, 3, 9, 14},  {1, 3, 8, 12},  {1, 3, 7, 12},
    {0, 3, 8, 12},  {1, 3, 8, 12},   {0, 3, 9, 12},  {0, 3, 12, 12}, {0, 3, 8, 12},  {0, 3, 8, 12},
    {0, 3, 8, 12},  {1, 2, 4, 13},   {0, 3, 4, 14},  {0, 2, 4, 13},  {1, 3, 8, 6},   {0, 15, 6, 15},
    {0, 2, 3, 4},   {0, 5, 7, 12},   {1, 2, 8, 12},  {0, 5, 6, 12},  {0, 2, 7, 12},  {0, 5, 7, 12},
    {0, 2, 5, 12},  {0, 5, 7, 15},   {1, 2, 7, 12},  {1, 2, 3, 12},  {-1, 2, 3, 15}, {1, 2, 7, 12},
    {1, 2, 3, 12},  {1, 5, 11, 12},  {1, 5, 7, 12},  {0, 5, 7, 12},  {1, 5, 8, 15},  {0, 5, 7, 15},
    {1, 5, 5, 12},  {0, 5, 6, 12},   {0, 3, 5, 12},  {1, 5, 7, 12},  {0, 5, 7, 12},  {0, 5, 10, 12},
    {0, 5, 7, 12},  {0, 5, 7, 15},   {0, 5, 6, 12},  {1, 2, 7, 14},  {1, 2, 2, 15},  {1, 2, 7, 14},
    {1, 7, 8, 9},   {0, 3, 6, 14},   {0, 3, 7, 12},  {0, 3, 6, 14},  {1, 10, 3, 13}, {-1, 2, 5, 15},
    {1, 10, 6, 13}, {1, 10, 11, 12}, {0, 3, 5, 14},  {0, 3, 5, 14},  {1, 2, 4, 4},   {0, 3, 17, 12},
    {1, 0, 7, 12},  {1, 6, 3, 11},   {0, 3, 13, 12}, {0, 3, 6, 14},  {0, 0, 8, 12},  {0, 3, 6, 14},
    {0, 3, 6, 14},  {1, 3, 3, 6},    {1, 3, 3, 6},   {1, 3, 6, 6},   {1, 3, 6, 6},   {1, 5, 5, 9},
    {0, 8, 5, 9},   {0, 8, 11, 9},   {1, 2, 4, 4},   {1, 3, 9, 6},   {0, 2, 6, 12},  {1, 6, 3, 11},
    {0, 5, 12, 12}, {0, 3, 6, 14},   {0, 2, 6, 12},  {0, 0, 8, 12},  {1, 0, 0, 0},   {1, 5, 3, 14},
    {1, 3, 6, 14},  {0, 3, 7, 12},   {0, 5, 6, 12},  {0, 3, 8, 12},  {1, 3, 2, 14},  {0, 3, 5, 13},
    {1, 2, 4, 3},   {1, 3, 10, 12},  {1, 3, 5, 10},  {1, 6, 6, 11},  {1, 7, 8, 10},  {0, 8, 4, 9},
    {1, 3, 10, 12}, {1, 2, 4, 2},    {1, 3, 4, 7},   {1, 5, 8, 12},  {0, 3, 4, 8},   {0, 3, 4, 8},
    {2, 2, 5, 4},   {1, 5, 8, 15},   {0, 3, 6, 13},  {1, 7, 3, 9},   {1, 13, 4, 15}, {0, 3, 4, 8},
    {0, 3, 6, 10},  {1, 6, 6, 11},   {0, 3, 11, 13}, {0, 3, 11, 13}, {0, 3, 11, 13}, {1, 5, 6, 15},
    {0, 0, 9, 12},  {0, 0, 9, 12},   {0, 0, 9, 12},  {0, 0, 9, 12},  {0, 0, 9, 12},  {0, 0, 9, 12},
    {0, 3, 12, 12}, {0, 3, 8, 15},   {1, 0, 7, 12},  {1, 0, 7, 12},  {1, 0, 7, 12},  {1, 0, 7, 12},
    {1, 0, 3, 12},  {1, 0, 3, 12},   {0, 0, 4, 12},  {0, 0, 4, 12},  {0, 3, 9, 12},  {1, 0, 9, 12},
    {0, 0, 9, 12},  {0, 0, 9, 12},   {0, 0, 9, 12},  {0, 0, 9, 12},  {0, 0, 9, 12},  {1, 4, 8, 11},
    {0, 2, 9, 12},  {1, 0, 8, 12},   {1, 0, 8, 12},  {1, 0, 8, 12},  {1, 0, 8, 12},  {0, 0, 8, 12},
    {1, 3, 8, 12},  {1, 2, 8, 12},   {0, 2, 7, 12},  {0, 2, 7, 12},  {0, 2, 7, 12},  {0, 2, 7, 12},
    {0, 2, 7, 12},  {0, 1, 7, 12},   {0, 5, 12, 12}, {0, 5, 6, 15},  {0, 2, 7, 12},  {0, 2, 7, 12},
    {0, 2, 7, 12},  {0, 2, 7, 12},   {0, 2, 3, 12},  {1, 2, 4, 12},  {0, 2, 3, 12},  {0, 2, 3, 12},
    {0, 2, 7, 12},  {1, 2, 7, 12},   {0, 2, 7, 12},  {0, 2, 7, 12},  {0, 2, 7, 12},  {0, 2, 7, 12},
    {0, 2, 7, 12},  {1, 5, 8, 12},   {0, 4, 7, 13},  {1, 2, 7, 12},  {1, 2, 7, 12},  {1, 2, 7, 12},
    {1, 2, 7, 12},  {0, 2, 7, 15},   {1, 2, 8, 15},  {0, 2, 7, 15},
};

// Glyph designs, rows separated by '/', '#' is ink. Each is scaled to the
// character's ink box, so its own size only sets the proportions.
static const char *const Designs[95] = {
    "",                                           // space
    "#/#/#/#/#/./#",                              // !
    "#.#/#.#/#.#",                                // "
    ".#.#./#####/.#.#./.#.#./#####/.#.#.",        // #
    "..#../.####/#.#../.###./..#.#/####./..#..",  // $
    "##..#/##.#./..#../.#.##/#..##",              // %
    ".##../#..#./.##../#.#.#/#..#./.##.#",        // &
    "#/#/#",                                      // '
    ".#/#./#./#./#./#./.#",                       // (
    "#./.#/.#/.#/.#/.#/#.",                       // )
    "#.#.#/.###./#####/.###./#.#.#",              // *
    "..#../..#../#####/..#../..#..",              // +
    ".#/.#/#.",                                   // ,
    "####",                                       // -
    "#",                                          // .
    "....#/...#./..#../.#.../#....",              // /
    ".###./#...#/#..##/#.#.#/##..#/#...#/.###.",  // 0
    "..#../.##../..#../..#../..#../..#../.###.",  // 1
    ".###./#...#/....#/...#./..#../.#.../#####",  // 2
    "#####/...#./..#../...#./....#/#...#/.###.",  // 3
    "...#./..##./.#.#./#..#./#####/...#./...#.",  // 4
    "#####/#..../####./....#/....#/#...#/.###.",  // 5
    "..##./.#.../#..../####./#...#/#...#/.###.",  // 6
    "#####/....#/...#./..#../.#.../.#.../.#...",  // 7
    ".###./#...#/#...#/.###./#...#/#...#/.###.",  // 8
    ".###./#...#/#...#/.####/....#/...#./.##..",  // 9
    "#/././#",                                    // :
    ".#/../../.#/.#/#.",                          // ;
    "...#/..#./.#../#.../.#../..#./...#",         // <
    "####/..../####",                             // =
    "#.../.#../..#./...#/..#./.#../#...",         // >
    ".###./#...#/....#/...#./..#../...../..#..",  // ?
    ".###./#...#/#.###/#.#.#/#.###/#..../.###.",  // @
    ".###./#...#/#...#/#####/#...#/#...#/#...#",  // A
    "####./#...#/#...#/####./#...#/#...#/####.",  // B
    ".###./#...#/#..../#..../#..../#...#/.###.",  // C
    "####./#...#/#...#/#...#/#...#/#...#/####.",  // D
    "#####/#..../#..../####./#..../#..../#####",  // E
    "#####/#..../#..../####./#..../#..../#....",  // F
    ".###./#...#/#..../#.###/#...#/#...#/.###.",  // G
    "#...#/#...#/#...#/#####/#...#/#...#/#...#",  // H
    "#/#/#/#/#/#/#",                              // I
    "..#/..#/..#/..#/..#/..#/#.#/.#.",            // J
    "#...#/#..#./#.#../##.../#.#../#..#./#...#",  // K
    "#..../#..../#..../#..../#..../#..../#####",  // L
    "#...#/##.##/#.#.#/#.#.#/#...#/#...#/#...#",  // M
    "#...#/##..#/#.#.#/#..##/#...#/#...#/#...#",  // N
    ".###./#...#/#...#/#...#/#...#/#...#/.###.",  // O
    "####./#...#/#...#/####./#..../#..../#....",  // P
    ".###./#...#/#...#/#...#/#.#.#/#..#./.##.#",  // Q
    "####./#...#/#...#/####./#.#../#..#./#...#",  // R
    ".####/#..../#..../.###./....#/....#/####.",  // S
    "#####/..#../..#../..#../..#../..#../..#..",  // T
    "#...#/#...#/#...#/#...#/#...#/#...#/.###.",  // U
    "#...#/#...#/#...#/#...#/#...#/.#.#./..#..",  // V
    "#...#/#...#/#.#.#/#.#.#/#.#.#/##.##/#...#",  // W
    "#...#/#...#/.#.#./..#../.#.#./#...#/#...#",  // X
    "#...#/#...#/.#.#./..#../..#../..#../..#..",  // Y
    "#####/....#/...#./..#../.#.../#..../#####",  // Z
    "##/#./#./#./#./#./##",                       // [
    "#..../.#.../..#../...#./....#",              // backslash
    "##/.#/.#/.#/.#/.#/##",                       // ]
    "..#../.#.#./#...#",                          // ^
    "#####",                                      // _
    "#./.#",                                      // `
    ".###./....#/.####/#...#/.####",              // a
    "#..../#..../####./#...#/#...#/#...#/####.",  // b
    ".###./#..../#..../#..../.###.",              // c
    "....#/....#/.####/#...#/#...#/#...#/.####",  // d
    ".###./#...#/#####/#..../.###.",              // e
    "..##/.#../####/.#../.#../.#../.#..",         // f
    ".####/#...#/#...#/.####/....#/.###.",        // g
    "#..../#..../####./#...#/#...#/#...#/#...#",  // h
    "#/./#/#/#/#/#",                              // i
    "..#/.../..#/..#/..#/..#/#.#/.#.",            // j
    "#.../#.../#..#/#.#./##../#.#./#..#",         // k
    "#/#/#/#/#/#/#",                              // l
    "####./#.#.#/#.#.#/#.#.#/#.#.#",              // m
    "####./#...#/#...#/#...#/#...#",              // n
    ".###./#...#/#...#/#...#/.###.",              // o
    "####./#...#/#...#/####./#..../#....",        // p
    ".####/#...#/#...#/.####/....#/....#",        // q
    "#.##/##../#.../#.../#...",                   // r
    ".####/#..../.###./....#/####.",              // s
    ".#../####/.#../.#../.#../.#../..##",         // t
    "#...#/#...#/#...#/#...#/.####",              // u
    "#...#/#...#/#...#/.#.#./..#..",              // v
    "#...#/#...#/#.#.#/#.#.#/.#.#.",              // w
    "#...#/.#.#./..#../.#.#./#...#",              // x
    "#...#/#...#/#...#/.####/....#/.###.",        // y
    "#####/...#./..#../.#.../#####",              // z
    "..#/.#./.#./#../.#./.#./..#",                // {
    "#/#/#/#/#/#/#",                              // |
    "#../.#./.#./..#/.#./.#./#..",                // }
    ".##..#/#..##.",                              // ~
};

// The hollow box drawn for control codes and for what has no design.
static const char *const BoxDesign = "#####/#...#/#...#/#...#/#...#/#...#/#####";

// Latin-1 letters drawn with their base letter (accents fall inside the box).
static const char *const Latin1Base = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPB"
                                      "aaaaaaaceeeeiiiionooooo+ouuuuypy";

// Picks the design for any byte value, so the result is never null. It decides the shape only;
// whether anything is drawn also depends on the character's InkBox.
static const char *DesignOf(unsigned char c)
{
    // Codes 32 to 126 are the 95 entries of Designs in order. 127 is left out and falls through to
    // the box, which FontCharacters relies on.
    if (c >= 32 && c < 127)
        return Designs[c - 32];
    // Latin1Base has 64 characters, one for each code from 192 to 255, split over two literals of
    // 32. Code 233 gives index 41, which is 'e' (101), so Designs[69] is used. Its characters must
    // stay within 32 to 126, or the second index leaves Designs.
    if (c >= 192)
        return Designs[Latin1Base[c - 192] - 32];
    // Reached by codes 0 to 31 and 127 to 191.
    return BoxDesign;
}

// A design text split into rows without copying. The row pointers lead into the string literal,
// which outlives every Design, and a row is not terminated at its own end, so it must be read
// together with its length.
struct Design {
    int width = 0;
    int height = 0;
    const char *rows[16] = {};
    int lengths[16] = {};
};

// Splits at '/' and records where each row starts and how long it is. ".#/#." becomes two rows of
// length 2, so width 2 and height 2. The empty text of the space gives height 0.
static Design Parse(const char *text)
{
    Design design;
    const char *row = text;
    // The limit of 16 matches the arrays in Design; rows beyond it would be dropped rather than
    // written past the end.
    while (*row && design.height < 16) {
        const char *end = std::strchr(row, '/');
        // The last row has no '/' after it and runs to the terminator.
        int length = end ? static_cast<int>(end - row) : static_cast<int>(std::strlen(row));
        design.rows[design.height] = row;
        design.lengths[design.height] = length;
        // The widest row sets the width that Scale works with; a shorter row counts as blank on
        // its right, because Inked checks each row's own length.
        design.width = std::max(design.width, length);
        ++design.height;
        if (!end)
            break;
        row = end + 1;
    }
    return design;
}

// The check against the row's own length matters: past it lie the '/' and the next row's text,
// which could be read as ink. With height 0 every position is blank.
static bool Inked(const Design &design, int x, int y)
{
    return y >= 0 && y < design.height && x >= 0 && x < design.lengths[y] &&
           design.rows[y][x] == '#';
}

// Nearest design cell for an output cell, ends mapped onto ends.
static int Scale(int at, int outSize, int inSize)
{
    // An output of one cell would divide by zero below, and a design of no rows would give
    // negative results. Both take cell 0, which Inked still rejects if the design is empty.
    if (outSize <= 1 || inSize <= 1)
        return 0;
    // Computes at * (inSize - 1) / (outSize - 1) in integers, rounded to the nearest with halves
    // going up. Stretching the 5 columns of 'H' over 9 gives 0,1,1,2,2,3,3,4,4, and its 7 rows
    // over 10 give 0,1,1,2,3,3,4,5,5,6. The last output cell always lands on the last design cell.
    return (2 * at * (inSize - 1) + (outSize - 1)) / (2 * (outSize - 1));
}

// Sums the advances of exactly length bytes, without stopping at a zero byte. Drawing and
// measuring both call it, so they agree: "Hi" is 11 + 5 = 16. The cast to unsigned char keeps
// codes above 127 from becoming negative indexes where char is signed.
static int TextWidth(const char *text, int length)
{
    int width = 0;
    for (int i = 0; i < length; ++i)
        width += CharWidths[static_cast<unsigned char>(text[i])];
    return width;
}

// Walks the pixels of the ink box and looks up a design cell for each, rather than the reverse, so
// an enlarged glyph has no holes. Blank cells are skipped, leaving whatever is already there; the
// background is TextOutA's task.
static void DrawGlyph(const Target &target, unsigned char c, long long cellX, long long cellY,
                      uint32_t color)
{
    const InkBox &box = InkBoxes[c];
    // Holds for the space and for code 160, whose box is {1, 0, 0, 0}. Code 160 would otherwise
    // get the hollow box from DesignOf.
    if (box.left > box.right)
        return;
    Design design = Parse(DesignOf(c));
    // Both edges are inclusive, hence the + 1: 'H' with {1, 3, 9, 12} is 9 wide and 10 high.
    int boxWidth = box.right - box.left + 1, boxHeight = box.bottom - box.top + 1;
    for (int y = 0; y < boxHeight; ++y)
        for (int x = 0; x < boxWidth; ++x) {
            if (!Inked(design, Scale(x, boxWidth, design.width),
                       Scale(y, boxHeight, design.height)))
                continue;
            // Added as long long, so a cell placed near the limits of int does not overflow before
            // the clipping test.
            long long px = cellX + box.left + x, py = cellY + box.top + y;
            // Clips pixel by pixel, so a glyph partly off the target still shows its visible part.
            // Negative values must be rejected before the casts to size_t, which would make them
            // huge.
            if (px < 0 || py < 0 || px >= target.width || py >= target.height)
                continue;
            target.pixels[static_cast<size_t>(py) * static_cast<size_t>(target.width) +
                          static_cast<size_t>(px)] = color;
        }
}

}  // namespace gdi
}  // namespace simwin

using namespace simwin;
using namespace simwin::gdi;

namespace {

// A UTF-16 unit as the font's character: its Windows-1252 one, or the box
// that Wine draws for what SYSTEM_FONT lacks (measured for CJK and for each
// half of a surrogate pair; Wine's font also has Greek and Cyrillic letters,
// which the layer draws as boxes too).
std::string FontCharacters(LPCWSTR text, int length)
{
    // Ends up with one byte per UTF-16 unit, so the caller's length stays valid for the A
    // functions. A surrogate pair becomes two boxes, 7 + 7 = 14 wide.
    std::string bytes;
    for (int i = 0; i < length; ++i) {
        int byte = NarrowToAnsi(text[i]);
        // Only a negative result means the code page has no such character; 0 is an ordinary byte
        // and is kept. 0x7F is chosen because DesignOf gives it the box.
        bytes.push_back(char(byte < 0 ? 0x7F : byte));
    }
    return bytes;
}

}  // namespace

// Works in a fixed order: find the cell's top left corner from the alignment, move the current
// position, fill the background, then draw the glyphs over it.
BOOL WINAPI TextOutA(HDC handle, int x, int y, LPCSTR text, int length)
{
    // Counted before the arguments are checked, so failed calls count too.
    CountCall(&GdiCallCounts::textOut);
    Dc *dc = FindDc(handle);
    // A null text is accepted when length is 0, since it is then never read.
    if (!dc || length < 0 || (length > 0 && !text))
        return FALSE;
    int width = TextWidth(text, length);
    UINT align = dc->state.textAlign;
    // With TA_UPDATECP the x and y arguments are ignored, and the current position is the
    // reference point.
    if (align & TA_UPDATECP) {
        x = dc->state.position.x;
        y = dc->state.position.y;
    }
    // Widened so that the subtractions below cannot overflow for coordinates near the int limits.
    long long left = x, top = y;
    // TA_CENTER contains the TA_RIGHT bit, so all its bits must be compared and it must be tested
    // first; otherwise centred text would be placed as right aligned. An odd width rounds down: 9
    // moves the text 4 to the left.
    if ((align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (align & TA_RIGHT)
        left -= width;
    // TA_BASELINE likewise contains the TA_BOTTOM bit. For y = 100, baseline alignment puts the
    // cell's top at 87 and bottom alignment at 84, so that its last row is 99.
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= FontAscent;
    else if (align & TA_BOTTOM)
        top -= FontHeight;
    // Done before the early returns below, so the position moves even when there are no pixels to
    // draw on. From 100 with a width of 16 it goes to 116, or to 84 with TA_RIGHT; centred text
    // leaves it alone, and y never changes.
    if (align & TA_UPDATECP) {
        if ((align & TA_CENTER) == TA_CENTER) {
        } else if (align & TA_RIGHT)
            dc->state.position.x = static_cast<LONG>(x - width);
        else
            dc->state.position.x = static_cast<LONG>(x + width);
    }
    if (length == 0)
        return TRUE;
    Target target = TargetOf(*dc);
    // Having nothing to draw on still counts as success.
    if (!target.pixels)
        return TRUE;
    // Filled for the whole string before any glyph. Filling cell by cell would erase ink that
    // reaches into a neighbouring cell, such as the column of 'J' left of its own.
    if (dc->state.bkMode == OPAQUE) {
        // The whole text cell, as GetTextExtentPoint32A measures it.
        uint32_t bk = StoredColor(target, dc->state.bkColor);
        // The bounds are clamped to the target instead of testing each pixel; if the cell lies
        // wholly outside, start is not below end and the loops do nothing.
        for (long long py = std::max(top, 0LL);
             py < std::min(top + FontHeight, static_cast<long long>(target.height)); ++py)
            for (long long px = std::max(left, 0LL);
                 px < std::min(left + width, static_cast<long long>(target.width)); ++px)
                target.pixels[static_cast<size_t>(py) * static_cast<size_t>(target.width) +
                              static_cast<size_t>(px)] = bk;
    }
    uint32_t ink = StoredColor(target, dc->state.textColor);
    long long cellX = left;
    // Every byte is drawn, control codes included: a newline shows as a box and does not start a
    // new line.
    for (int i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        DrawGlyph(target, c, cellX, top, ink);
        // Advances by the width table, not by the ink, so the last cell ends at left + width,
        // where the background ends.
        cellX += CharWidths[c];
    }
    return TRUE;
}

// Needs a known DC only as a check; nothing selected into it affects the result. On failure size
// is left untouched.
BOOL WINAPI GetTextExtentPoint32A(HDC handle, LPCSTR text, int length, LPSIZE size)
{
    if (!FindDc(handle) || !size || length < 0 || (length > 0 && !text))
        return FALSE;
    // Wine: an empty string measures 0 x 0, not 0 x 16.
    size->cx = TextWidth(text, length);
    size->cy = length > 0 ? FontHeight : 0;
    return TRUE;
}

BOOL WINAPI TextOutW(HDC handle, int x, int y, LPCWSTR text, int length)
{
    if (length < 0 || (length > 0 && !text)) {
        // This path never reaches TextOutA, which does the counting otherwise, so each call is
        // counted once either way. The check itself must come before the conversion, which reads
        // text.
        CountCall(&GdiCallCounts::textOut);
        return FALSE;
    }
    std::string bytes = FontCharacters(text, length);
    // bytes stays alive for the whole call, and its data() is not null even when empty.
    return TextOutA(handle, x, y, bytes.data(), length);
}

BOOL WINAPI GetTextExtentPoint32W(HDC handle, LPCWSTR text, int length, LPSIZE size)
{
    // Checked here because the conversion reads text; the handle and size are left to
    // GetTextExtentPoint32A.
    if (length < 0 || (length > 0 && !text))
        return FALSE;
    std::string bytes = FontCharacters(text, length);
    return GetTextExtentPoint32A(handle, bytes.data(), length, size);
}

// Gives the same result as the 32 variant, including 0 x 0 for an empty string.
BOOL WINAPI GetTextExtentPointA(HDC handle, LPCSTR text, int length, LPSIZE size)
{
    return GetTextExtentPoint32A(handle, text, length, size);
}

BOOL WINAPI GetTextMetricsA(HDC handle, LPTEXTMETRICA metrics)
{
    // On failure the caller's structure is not written; the values are gathered in a local copy
    // first.
    if (!FindDc(handle) || !metrics)
        return FALSE;
    // As Wine reports SYSTEM_FONT (its maximum width included).
    TEXTMETRICA tm = {};
    // The structure starts zeroed, so fields not set here, such as tmItalic, are reported as 0.
    tm.tmHeight = FontHeight;
    tm.tmAscent = FontAscent;
    // 16 - 13 = 3, so ascent and descent always add up to the height.
    tm.tmDescent = FontHeight - FontAscent;
    tm.tmInternalLeading = 2;
    tm.tmExternalLeading = 0;
    // This and the maximum width are constants, not computed from CharWidths, whose largest entry
    // is 18. A change to that table does not reach them.
    tm.tmAveCharWidth = 7;
    tm.tmMaxCharWidth = 38;
    tm.tmWeight = FW_BOLD;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 30;
    tm.tmLastChar = 255;
    tm.tmDefaultChar = 31;
    tm.tmBreakChar = 32;
    // Despite its name, TMPF_FIXED_PITCH set means the pitch is variable, which fits the differing
    // advances in CharWidths.
    tm.tmPitchAndFamily = FF_SWISS | TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH;
    tm.tmCharSet = ANSI_CHARSET;
    *metrics = tm;
    return TRUE;
}
