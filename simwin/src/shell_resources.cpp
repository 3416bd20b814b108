// The program's compiled resources (.res records embedded by the build),
// icons decoded from them, stock icons and cursors.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "internal.h"
#include "shell_private.h"
#include "simwin_shell.h"

extern "C" const unsigned char simwin_resource_data[];
extern "C" const unsigned int simwin_resource_size;

namespace simwin {
namespace {

const uint16_t kTypeIcon = 3;
const uint16_t kTypeGroupIcon = 14;

// A resource's type or name: a number, or an upper-cased string.
struct ResName {
    bool isId = true;
    uint16_t id = 0;
    std::string text;
};

struct ResEntry {
    ResName type, name;
    const uint8_t *data;
    uint32_t size;
};

uint32_t Dword(const uint8_t *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Word(const uint8_t *p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

std::string Upper(const std::string &s)
{
    std::string out = s;
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

// Reads a type or name field; returns the offset after it, or 0 if it runs off.
size_t ReadName(const uint8_t *base, size_t at, size_t end, ResName *out)
{
    if (at + 2 > end)
        return 0;
    if (Word(base + at) == 0xFFFF) {
        if (at + 4 > end)
            return 0;
        out->isId = true;
        out->id = Word(base + at + 2);
        return at + 4;
    }
    out->isId = false;
    std::string text;
    while (at + 2 <= end) {
        uint16_t c = Word(base + at);
        at += 2;
        if (!c)
            return at;
        text += c < 0x80 ? char(c) : '?';
    }
    return 0;
}

const std::vector<ResEntry> &Entries()
{
    static std::vector<ResEntry> entries;
    static bool parsed = false;
    if (parsed)
        return entries;
    parsed = true;
    const uint8_t *base = simwin_resource_data;
    size_t end = simwin_resource_size;
    size_t at = 0;
    // Records: DataSize, HeaderSize, TYPE, NAME, (align 4), DataVersion,
    // MemoryFlags, LanguageId, Version, Characteristics; data; align 4.
    while (at + 8 <= end) {
        uint32_t dataSize = Dword(base + at);
        uint32_t headerSize = Dword(base + at + 4);
        if (headerSize < 8 || at + headerSize > end || at + headerSize + dataSize > end)
            break;
        ResEntry entry;
        size_t p = ReadName(base, at + 8, at + headerSize, &entry.type);
        if (p)
            p = ReadName(base, p, at + headerSize, &entry.name);
        if (p && dataSize) {
            entry.type.text = Upper(entry.type.text);
            entry.name.text = Upper(entry.name.text);
            entry.data = base + at + headerSize;
            entry.size = dataSize;
            entries.push_back(entry);
        }
        at += headerSize + dataSize;
        at = (at + 3) & ~size_t(3);
    }
    return entries;
}

ResName NameOf(LPCSTR p)
{
    ResName name;
    uintptr_t v = reinterpret_cast<uintptr_t>(p);
    if ((v >> 16) == 0) {
        name.id = uint16_t(v);
        return name;
    }
    if (p[0] == '#') {
        name.id = uint16_t(std::atoi(p + 1));
        return name;
    }
    name.isId = false;
    name.text = Upper(p);
    return name;
}

bool Matches(const ResName &a, const ResName &b)
{
    return a.isId == b.isId && (a.isId ? a.id == b.id : a.text == b.text);
}

// --- Icons and cursors ----------------------------------------------------------

struct IconRecord {
    int resourceId = 0;  // id it was loaded by (stock: the IDI_/IDC_ value)
    bool cursor = false;
    IconImage image;
};

std::map<HICON, IconRecord> &Icons()
{
    static std::map<HICON, IconRecord> icons;
    return icons;
}

// One handle per id, as LoadIcon shares icons loaded from a module.
std::map<int, HICON> &ProgramIcons()
{
    static std::map<int, HICON> icons;
    return icons;
}
std::map<int, HICON> &StockIcons()
{
    static std::map<int, HICON> icons;
    return icons;
}
std::map<int, HICON> &StockCursors()
{
    static std::map<int, HICON> cursors;
    return cursors;
}

uint32_t Argb(uint8_t r, uint8_t g, uint8_t b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// An RT_ICON image: BITMAPINFOHEADER (height counts the XOR and AND halves),
// palette, XOR rows bottom-up, then the 1-bit AND mask bottom-up; rows are
// padded to 4 bytes. A set mask bit is a transparent pixel.
bool DecodeIcon(const uint8_t *p, uint32_t size, IconImage *out)
{
    if (size < 40 || Dword(p) < 40)
        return false;
    uint32_t headerSize = Dword(p);
    int32_t width = int32_t(Dword(p + 4));
    int32_t height = int32_t(Dword(p + 8)) / 2;
    int bits = Word(p + 14);
    uint32_t compression = Dword(p + 16);
    uint32_t used = Dword(p + 32);
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || compression != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    uint32_t colours = bits <= 8 ? (used ? used : (1u << bits)) : 0;
    size_t palette = headerSize;
    size_t xorAt = palette + colours * 4;
    size_t xorStride = ((size_t(width) * bits + 31) / 32) * 4;
    size_t andAt = xorAt + xorStride * height;
    size_t andStride = ((size_t(width) + 31) / 32) * 4;
    if (andAt + andStride * height > size)
        return false;
    out->width = width;
    out->height = height;
    out->argb.assign(size_t(width) * height, 0);
    std::vector<bool> transparent(size_t(width) * height);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const uint8_t *row = p + xorAt + xorStride * (height - 1 - y);
        const uint8_t *mask = p + andAt + andStride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t pixel;
            if (bits <= 8) {
                uint32_t index;
                if (bits == 8)
                    index = row[x];
                else if (bits == 4)
                    index = (row[x / 2] >> ((x % 2) ? 0 : 4)) & 0xF;
                else
                    index = (row[x / 8] >> (7 - x % 8)) & 1;
                if (index >= colours)
                    index = 0;
                const uint8_t *q = p + palette + index * 4;
                pixel = Argb(q[2], q[1], q[0]);
            } else if (bits == 24) {
                const uint8_t *q = row + x * 3;
                pixel = Argb(q[2], q[1], q[0]);
            } else {
                const uint8_t *q = row + x * 4;
                pixel = (uint32_t(q[3]) << 24) | (q[2] << 16) | (q[1] << 8) | q[0];
                if (q[3])
                    anyAlpha = true;
            }
            out->argb[size_t(y) * width + x] = pixel;
            transparent[size_t(y) * width + x] = (mask[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    // An alpha channel, when the image has one, rules; otherwise the mask.
    if (!anyAlpha)
        for (size_t i = 0; i < out->argb.size(); ++i)
            out->argb[i] =
                transparent[i] ? (out->argb[i] & 0x00FFFFFFu) : (out->argb[i] | 0xFF000000u);
    return true;
}

HICON NewIcon(int resourceId, bool cursor, const IconImage &image)
{
    HICON icon = NewHandle<HICON>();
    IconRecord &record = Icons()[icon];
    record.resourceId = resourceId;
    record.cursor = cursor;
    record.image = image;
    return icon;
}

// A plain picture for a stock icon or cursor: what it shows does not matter,
// only that it is a real, stable image.
IconImage StockImage(int size, uint32_t colour)
{
    IconImage image;
    image.width = image.height = size;
    image.argb.assign(size_t(size) * size, colour);
    for (int i = 0; i < size; ++i) {
        image.argb[i] = image.argb[size_t(size - 1) * size + i] = 0xFF000000u;
        image.argb[size_t(i) * size] = image.argb[size_t(i) * size + size - 1] = 0xFF000000u;
    }
    return image;
}

HICON LoadProgramIcon(int id)
{
    auto found = ProgramIcons().find(id);
    if (found != ProgramIcons().end())
        return found->second;
    ResourceData group =
        FindProgramResource(MAKEINTRESOURCEA(kTypeGroupIcon), MAKEINTRESOURCEA(id));
    // NEWHEADER (reserved, type 1, count), then 14-byte entries whose last
    // WORD names the RT_ICON image.
    if (!group.data || group.size < 6 || Word(group.data + 2) != 1)
        return nullptr;
    int count = Word(group.data + 4);
    int best = -1, bestScore = -1;
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= int(group.size); ++i) {
        const uint8_t *e = group.data + 6 + 14 * i;
        int w = e[0] ? e[0] : 256;
        // The icon size of SM_CXICON first, then the larger and more colourful.
        int score = (w == 32 ? 100000 : 0) + w * 100 + Word(e + 6);
        if (score > bestScore)
            best = i, bestScore = score;
    }
    if (best < 0)
        return nullptr;
    uint16_t imageId = Word(group.data + 6 + 14 * best + 12);
    ResourceData image =
        FindProgramResource(MAKEINTRESOURCEA(kTypeIcon), MAKEINTRESOURCEA(imageId));
    IconImage decoded;
    if (!image.data || !DecodeIcon(image.data, image.size, &decoded))
        return nullptr;
    // Kept at the size it was drawn at, which is what the tray shows.
    HICON icon = NewIcon(id, false, decoded);
    ProgramIcons()[id] = icon;
    return icon;
}

bool IsStockIconId(int id)
{
    return id >= 32512 && id <= 32518;
}

bool IsStockCursorId(int id)
{
    static const int ids[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642,
                              32643, 32644, 32645, 32646, 32648, 32649, 32650, 32651};
    for (int known : ids)
        if (known == id)
            return true;
    return false;
}

}  // namespace

bool SameTextNoCase(const std::string &a, const std::string &b)
{
    return Upper(a) == Upper(b);
}

ResourceData FindProgramResource(LPCSTR type, LPCSTR name)
{
    ResName t = NameOf(type), n = NameOf(name);
    for (const ResEntry &entry : Entries())
        if (Matches(entry.type, t) && Matches(entry.name, n))
            return ResourceData{entry.data, entry.size};
    return ResourceData{};
}

std::vector<uint8_t> ProgramResource(LPCSTR type, LPCSTR name)
{
    ResourceData found = FindProgramResource(type, name);
    return std::vector<uint8_t>(found.data, found.data + found.size);
}

HINSTANCE ProgramInstance()
{
    static HINSTANCE instance = NewHandle<HINSTANCE>();
    return instance;
}

// The layer has one module: any instance handle names the program's.
bool IsProgramModule(HINSTANCE instance)
{
    return instance != nullptr;
}

IconImage IconPixels(HICON icon)
{
    auto it = Icons().find(icon);
    return it == Icons().end() ? IconImage{} : it->second.image;
}

int IconResourceId(HICON icon)
{
    auto it = Icons().find(icon);
    return it == Icons().end() ? 0 : it->second.resourceId;
}

int CursorId(HCURSOR cursor)
{
    auto it = Icons().find(cursor);
    return it == Icons().end() || !it->second.cursor ? 0 : it->second.resourceId;
}

}  // namespace simwin

using namespace simwin;

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(lpIconName);
    if (!hInstance) {
        int id = (v >> 16) == 0 ? int(v) : 0;
        if (!IsStockIconId(id))
            return nullptr;
        HICON &icon = StockIcons()[id];
        if (!icon)
            icon = NewIcon(id, false, StockImage(32, 0xFFFFFFFFu));
        return icon;
    }
    if ((v >> 16) != 0) {
        if (lpIconName[0] != '#')
            return nullptr;  // named icon groups: none in the program
        v = uintptr_t(std::atoi(lpIconName + 1));
    }
    return LoadProgramIcon(int(v & 0xFFFF));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(lpCursorName);
    // The program has no cursor resources; only the system's are known.
    if (hInstance || (v >> 16) != 0 || !IsStockCursorId(int(v)))
        return nullptr;
    HICON &cursor = StockCursors()[int(v)];
    if (!cursor)
        cursor = NewIcon(int(v), true, StockImage(32, 0xFFFFFFFFu));
    return cursor;
}

// Icons and cursors only; every one the layer gives is shared, so the size
// asked for does not make another handle.
HANDLE WINAPI LoadImageA(HINSTANCE hInstance, LPCSTR name, UINT type, int width, int height,
                         UINT flags)
{
    (void)width, (void)height;
    if (flags & LR_LOADFROMFILE)
        return nullptr;
    if (type == IMAGE_ICON)
        return LoadIconA(hInstance, name);
    if (type == IMAGE_CURSOR)
        return LoadCursorA(hInstance, name);
    return nullptr;
}
