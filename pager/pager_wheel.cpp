// The wheel over the pager: one quadrant on in reading order per notch
// towards the user, one back per notch away from the user.
#include "pager.h"

#include "../settings/settings.h"

WheelRecord Wheel;

void RegisterWheelMessage()
{
    // Sent instead of WM_MOUSEWHEEL where the system has no wheel of its own
    // (Windows 95 with the mouse's own driver).
    Wheel.RollMessage = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
}

Quadrant WheelTarget(Quadrant from, int columns, int rows, long long forward, bool wrap)
{
    long long count = (long long)columns * rows;
    long long index = (long long)from.Row * columns + from.Column + forward;
    if (wrap)
        index -= FloorDivide(index, count) * count;
    else if (index < 0)
        index = 0;
    else if (index >= count)
        index = count - 1;
    // One division, the remainder multiplied back: a 64-bit quotient and
    // remainder together is one more library routine on 32-bit x86.
    long long row = index / columns;
    Quadrant q = {(int)(index - row * columns), (int)row};
    return q;
}

bool OnPagerWheel(long long delta, int screenX, int screenY)
{
    // Classic Windows sends the wheel to the focus window wherever the mouse is.
    RECT r = {0, 0, 0, 0};
    if (Pager.PagerState != PagerShown || Pager.PagerWindow == NULL ||
        !GetWindowRect(Pager.PagerWindow, &r) || screenX < r.left || screenX >= r.right ||
        screenY < r.top || screenY >= r.bottom)
        return false;
    // A switch would move and rescan the windows under a drag.
    if (Pager.BoxDragActive || Pager.PagerMoveActive)
        return true;
    // Finer wheels send less than a notch at a time: a step per notch's worth.
    long long total = Wheel.Remainder + delta;
    long long steps = total / WHEEL_DELTA;
    Wheel.Remainder = (int)(total - steps * WHEEL_DELTA);
    if (steps == 0)
        return true;
    const DeskGeometryRecord &g = DeskGeometry;
    SwitchToQuadrant(WheelTarget(g.ActiveQuadrant, SaneGridSize(g.Columns), SaneGridSize(g.Rows),
                                 -steps, Settings.Wrapping != 0));
    RefreshPager(false);
    return true;
}
