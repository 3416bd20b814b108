// Sticky windows: those of the classes in the sticky set. They stay on the
// screen at every switch.
#include "desk.h"

#include "../settings/settings.h"

// Decides which windows are sticky by looking their class name up in a shared set, and where on
// the screen such a window belongs. Toggling a window changes the set for its whole class, then
// rescans and moves the marked records that lie off the screen. The position is computed from the
// scanned rectangle, so the table must be fresh before anything is moved.
enum { OnScreenMargin = 32 };

bool IsStickyWindow(HWND Window)
{
    // Nothing is read while no class is sticky: the scan asks for every window.
    if (StickyClasses.Count == 0 || Window == NULL)
        return false;
    // A longer class name is cut to StickyClassChars here and in ToggleStickyWindow alike, so both
    // look up the same text.
    char name[StickyClassChars + 1] = {0};
    if (GetClassNameA(Window, name, StickyClassChars + 1) <= 0)
        return false;
    name[StickyClassChars] = '\0';
    return FindStickyClass(name) >= 0;
}

int FindTabledWindow(HWND Window)
{
    for (int i = 0; i < WindowTable.Count; i++)
        if (WindowTable.Records[i].Handle == Window)
            return i;
    return -1;
}

static long long Clamp(long long v, long long low, long long high)
{
    return v < low ? low : (v > high ? high : v);
}

POINT StickyScreenPosition(const WindowRecord &Record)
{
    const DeskGeometryRecord &g = DeskGeometry;
    const RECT &r = Record.Rect;
    long long w = g.ScreenW, h = g.ScreenH;
    POINT own = {r.left, r.top};
    long long x, y;
    if (Record.Kind == WindowKind::Maximized) {
        x = (long long)r.left + ((long long)r.right - r.left) / 2;
        y = (long long)r.top + ((long long)r.bottom - r.top) / 2;
    } else {
        x = (long long)r.left + OnScreenMargin;
        y = (long long)r.top + OnScreenMargin;
    }
    // Both bounds are inclusive so that a clamped window counts as on the screen next time: at
    // width 640, left 630 becomes 608, and 608 + 32 = 640 passes.
    if (x >= 0 && x <= w && y >= 0 && y <= h)
        return own;
    bool overlaps = r.right > 0 && r.left < w && r.bottom > 0 && r.top < h;
    if (Record.Kind == WindowKind::Maximized || !overlaps)
        return VisibleScreenPosition(Record);
    POINT p = {(LONG)Clamp(r.left, -OnScreenMargin, w - OnScreenMargin),
               (LONG)Clamp(r.top, -OnScreenMargin, h - OnScreenMargin)};
    return p;
}

// Every sticky window that lies off the screen comes onto it.
static void BringStickyWindowsOnScreen()
{
    for (int i = 0; i < WindowTable.Count; i++) {
        const WindowRecord &r = WindowTable.Records[i];
        if (!r.Sticky)
            continue;
        POINT p = StickyScreenPosition(r);
        if (p.x != r.Rect.left || p.y != r.Rect.top)
            MoveDeskWindow(r.Handle, p.x, p.y, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void ToggleStickyWindow(HWND Window)
{
    char name[StickyClassChars + 1] = {0};
    if (Window == NULL || GetClassNameA(Window, name, StickyClassChars + 1) <= 0)
        return;
    name[StickyClassChars] = '\0';
    if (FindStickyClass(name) >= 0)
        RemoveStickyClass(name);
    else if (!AddStickyClass(name))
        return;  // the set is full
    // The moves below go by each record's Sticky flag, which must reflect the changed set first.
    ScanWindows();
    BringStickyWindowsOnScreen();
    // The moves leave the table's rectangles as they were; this reads the new places.
    ScanWindows();
}
