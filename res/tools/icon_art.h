// The program's icons, drawn by rule: the 32 x 32 application icon and the
// 16 x 16 grid pictures of the tray, each a single 4-bit image, its palette
// holding only the colours it uses, with an AND mask. make_icons.cpp writes
// them to res/icons; tests compare the committed files with what this draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace iconart {

// The standard 16-colour palette, as RGB.
enum Colour : uint8_t {
    Black = 0,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Cyan,
    White,
    Transparent = 0xFF,
};

inline uint32_t PaletteRgb(int index)
{
    static const uint32_t Rgb[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                     0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                     0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return Rgb[index & 15];
}

struct Picture {
    int size = 0;
    std::vector<uint8_t> pixels;  // palette indices or Transparent, row-major from the top
    uint8_t &At(int x, int y) { return pixels[y * size + x]; }
};

// One tray layout: the grid lines of its 16 x 16 picture and the id of its
// top-left cell; the other cells count down in row-major order.
struct GridLayout {
    int rows, columns, firstId;
    std::vector<int> xLines, yLines;
};

inline const std::vector<GridLayout> &GridLayouts()
{
    static const std::vector<GridLayout> Layouts = {
        {1, 1, 301, {0, 15}, {0, 15}},
        {1, 2, 18, {0, 7, 8, 15}, {3, 12}},
        {1, 3, 24, {0, 5, 10, 15}, {4, 11}},
        {2, 1, 16, {3, 12}, {0, 7, 8, 15}},
        {2, 2, 28, {0, 8, 15}, {0, 7, 15}},
        {2, 3, 14, {0, 5, 10, 15}, {1, 7, 13}},
        {3, 1, 21, {4, 11}, {0, 5, 10, 15}},
        {3, 2, 8, {2, 8, 14}, {0, 5, 10, 15}},
        {3, 3, 37, {0, 5, 10, 15}, {0, 5, 10, 15}},
    };
    return Layouts;
}

// The spans between neighbouring lines that have room for a cell.
inline std::vector<std::pair<int, int>> CellSpans(const std::vector<int> &lines)
{
    std::vector<std::pair<int, int>> spans;
    for (size_t i = 0; i + 1 < lines.size(); i++)
        if (lines[i + 1] - lines[i] > 1)
            spans.push_back({lines[i] + 1, lines[i + 1] - 1});
    return spans;
}

inline Picture GridPicture(const GridLayout &layout, int markedCell)
{
    Picture p;
    p.size = 16;
    p.pixels.assign(16 * 16, Transparent);
    int left = layout.xLines.front(), right = layout.xLines.back();
    int top = layout.yLines.front(), bottom = layout.yLines.back();
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++)
            p.At(x, y) = Cyan;
    std::vector<std::pair<int, int>> columns = CellSpans(layout.xLines);
    std::vector<std::pair<int, int>> rows = CellSpans(layout.yLines);
    const std::pair<int, int> &cx = columns[markedCell % columns.size()];
    const std::pair<int, int> &cy = rows[markedCell / columns.size()];
    for (int y = cy.first; y <= cy.second; y++)
        for (int x = cx.first; x <= cx.second; x++)
            p.At(x, y) = Teal;
    for (int x : layout.xLines)
        for (int y = top; y <= bottom; y++)
            p.At(x, y) = Black;
    for (int y : layout.yLines)
        for (int x = left; x <= right; x++)
            p.At(x, y) = Black;
    return p;
}

inline Picture ApplicationPicture()
{
    Picture p;
    p.size = 32;
    p.pixels.assign(32 * 32, Cyan);
    for (int i = 0; i < 32; i++) {
        p.At(i, 0) = White;
        p.At(0, i) = White;
    }
    for (int i = 0; i < 32; i++) {
        p.At(i, 31) = Black;
        p.At(31, i) = Black;
    }
    for (int i = 1; i <= 30; i++) {
        p.At(i, 1) = p.At(i, 30) = p.At(1, i) = p.At(30, i) = Navy;
    }
    for (int i = 2; i <= 29; i++) {
        p.At(i, 2) = p.At(i, 29) = p.At(2, i) = p.At(29, i) = Silver;
    }
    for (int i = 3; i <= 28; i++) {
        p.At(16, i) = Black;
        p.At(i, 15) = Black;
    }
    return p;
}

// Every icon id with its picture.
inline std::vector<std::pair<int, Picture>> AllPictures()
{
    std::vector<std::pair<int, Picture>> all;
    all.push_back({2, ApplicationPicture()});
    for (const GridLayout &layout : GridLayouts())
        for (int cell = 0; cell < layout.rows * layout.columns; cell++)
            all.push_back({layout.firstId - cell, GridPicture(layout, cell)});
    return all;
}

inline std::string IconFileName(int id)
{
    return "icon" + std::to_string(id) + ".ico";
}

// The .ico file: one 4-bit image, bottom-up XOR bitmap then the AND mask.
// The colours a picture uses, black first: a transparent pixel is drawn as
// entry 0 XORed onto the screen under its mask bit, and black leaves the
// screen as it is.
inline std::vector<uint8_t> UsedColours(const Picture &p)
{
    std::vector<uint8_t> used = {Black};
    for (int c = Black + 1; c <= White; c++)
        for (uint8_t pixel : p.pixels)
            if (pixel == c) {
                used.push_back((uint8_t)c);
                break;
            }
    return used;
}

// The .ico file: one 4-bit image whose palette holds only the colours it
// uses, bottom-up XOR bitmap then the AND mask.
inline std::vector<uint8_t> EncodeIcon(const Picture &p)
{
    std::vector<uint8_t> out;
    auto u8 = [&](uint32_t v) { out.push_back((uint8_t)v); };
    auto u16 = [&](uint32_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    std::vector<uint8_t> colours = UsedColours(p);
    uint8_t indexOf[16] = {};
    for (size_t i = 0; i < colours.size(); i++)
        indexOf[colours[i]] = (uint8_t)i;
    uint32_t count = (uint32_t)colours.size();
    int n = p.size;
    int xorRow = ((n * 4 + 31) / 32) * 4;
    int andRow = ((n + 31) / 32) * 4;
    uint32_t imageBytes = 40 + count * 4 + (uint32_t)(xorRow * n + andRow * n);

    u16(0);
    u16(1);
    u16(1);  // icon directory, one image
    u8(n);
    u8(n);
    u8(count);
    u8(0);
    u16(1);
    u16(4);  // width, height, colours, planes, bits
    u32(imageBytes);
    u32(22);

    u32(40);
    u32(n);
    u32(2 * n);
    u16(1);
    u16(4);  // the header counts both bitmaps
    u32(0);
    u32((uint32_t)(xorRow * n + andRow * n));
    u32(0);
    u32(0);
    u32(count);  // the palette's entries
    u32(0);
    for (uint8_t c : colours) {
        uint32_t rgb = PaletteRgb(c);
        u8(rgb & 0xFF);
        u8((rgb >> 8) & 0xFF);
        u8(rgb >> 16);
        u8(0);
    }
    for (int y = n - 1; y >= 0; y--) {
        std::vector<uint8_t> row(xorRow, 0);
        for (int x = 0; x < n; x++) {
            uint8_t c = p.pixels[y * n + x];
            uint8_t index = c == Transparent ? 0 : indexOf[c & 15];
            row[x / 2] |= (x % 2 == 0) ? (uint8_t)(index << 4) : index;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = n - 1; y >= 0; y--) {
        std::vector<uint8_t> row(andRow, 0);
        for (int x = 0; x < n; x++)
            if (p.pixels[y * n + x] == Transparent)
                row[x / 8] |= (uint8_t)(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace iconart
