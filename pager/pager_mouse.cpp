// The pager's mouse handlers: the right-click switch, moving the pager, and
// dragging a window's box to move the window. A box drag and a pager move
// begun by a double click capture the mouse, so that their release is seen
// wherever it happens.
#include "pager.h"

#include "../settings/settings.h"

static void BeginBoxDrag(int index, int x, int y);
static void ContinueBoxDrag(int x, int y);
static void EndBoxDrag(int x, int y);

static void CancelBoxDrag();

static void SetPagerCursor(LPCSTR cursor)
{
    SetClassLongA(Pager.PagerWindow, GCL_HCURSOR, (LONG)(LONG_PTR)LoadCursorA(NULL, cursor));
}

static void BeginPagerMove(int x, int y)
{
    SetPagerCursor(IDC_SIZE);
    Pager.PagerMoveActive = true;
    Pager.PagerMoveAnchor.x = x;
    Pager.PagerMoveAnchor.y = y;
}

// Called with the drag's flags already cleared: the WM_CAPTURECHANGED this
// sends finds nothing left to end.
static void ReleasePagerCapture()
{
    if (Pager.PagerWindow != NULL && GetCapture() == Pager.PagerWindow)
        ReleaseCapture();
}

// A move ends where the pager now is, and the timer runs again.
static void EndPagerMove()
{
    SetPagerCursor(IDC_ARROW);
    Pager.PagerMoveActive = false;
    ReleasePagerCapture();
    StartPagerTimer();
}

static int InsideClient(int x, int y)
{
    const RECT &r = Pager.PagerClientRect;
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A point held within the client area (a drop outside lands at its edge).
static int ClampInto(int value, LONG low, LONG high)
{
    if (high <= low || value < low)
        return (int)low;
    return value > high - 1 ? (int)(high - 1) : value;
}

// Coordinates wrap rather than overflow.
static LONG Shift(LONG value, int by)
{
    return (LONG)((unsigned)value + (unsigned)by);
}

void OnPagerLButtonDown(int x, int y)
{
    // A press that comes before the drag's release (one made while a failure
    // message of its set-up was open) must not set up a second one over it.
    if (Pager.BoxDragActive)
        return;
    POINT p = PagerPointToScreenOffset(x, y);
    int i = HitTestBox(p);
    if (i != NoBox)
        BeginBoxDrag(i, x, y);
    else
        BeginPagerMove(x, y);
}

void OnPagerLButtonDblClk(int x, int y)
{
    if (Pager.BoxDragActive)
        return;
    StopPagerTimer();
    BeginPagerMove(x, y);
    // With the timer stopped only the release can end this move.
    SetCapture(Pager.PagerWindow);
}

void OnPagerRButtonDown(int x, int y, UINT keys)
{
    // A switch would move and rescan the windows under the drag. A press
    // outside the pager reaches it only through the capture of a move.
    if (Pager.BoxDragActive || !InsideClient(x, y))
        return;
    // Off a box, Shift changes nothing: the cell is switched to.
    if (keys & MK_SHIFT) {
        int i = HitTestBox(PagerPointToScreenOffset(x, y));
        if (i >= 0) {
            ToggleStickyWindow(WindowTable.Records[i].Handle);
            RefreshPager(false);
            return;
        }
    }
    Quadrant q = PagerPointToQuadrant(x, y);
    SwitchToQuadrant(q);
    RefreshPager(false);
}

void OnPagerMouseMove(int x, int y)
{
    if (Pager.PagerMoveActive) {
        // The anchor stays: once the window has followed, the pointer is back on it.
        int dx = (int)((unsigned)x - (unsigned)Pager.PagerMoveAnchor.x);
        int dy = (int)((unsigned)y - (unsigned)Pager.PagerMoveAnchor.y);
        RECT &r = Settings.PagerRect;
        r.left = Shift(r.left, dx);
        r.right = Shift(r.right, dx);
        r.top = Shift(r.top, dy);
        r.bottom = Shift(r.bottom, dy);
        SetWindowPos(Pager.PagerWindow, NULL, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    } else if (Pager.BoxDragActive) {
        // Moves that come while a failure message of the set-up is open are dropped.
        if (Pager.BoxDragReady)
            ContinueBoxDrag(x, y);
    }
    Pager.LastMousePos.x = x;
    Pager.LastMousePos.y = y;
}

void OnPagerLButtonUp(int x, int y)
{
    if (Pager.BoxDragActive) {
        if (Pager.BoxDragReady)
            EndBoxDrag(x, y);
        return;
    }
    if (Pager.PagerMoveActive)
        EndPagerMove();
}

// Alt+Tab, a message box or another window taking the mouse: a box drag ends
// without moving its window, a pager move where the pager is; the timer that
// the drag stopped runs again.
void OnPagerCaptureChanged(HWND newCapture)
{
    if (Pager.PagerWindow == NULL || newCapture == Pager.PagerWindow)
        return;
    if (Pager.BoxDragActive) {
        // The capture is taken only once the drag is set up.
        if (!Pager.BoxDragReady)
            return;
        CancelBoxDrag();
        return;
    }
    if (Pager.PagerMoveActive)
        EndPagerMove();
}

int HitTestBox(POINT p)
{
    // From the top of the z-order: of overlapping windows the upper one wins.
    for (int i = 0; i < WindowTable.Count; i++) {
        const RECT &r = WindowTable.Records[i].Rect;
        if (r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom)
            return i;
    }
    return NoBox;
}

// The release moved and so activated the dragged window: the user chose it
// on the pager, and following must not take the desk to where it was
// dropped, until another window has been the foreground one.
static void NoteDraggedWindowActivated()
{
    Pager.LastForeground = GetForegroundWindow();
    Pager.FollowSkip = Pager.BoxDrag.Window;
}

static void FreeBoxDragObjects()
{
    BoxDragRecord &d = Pager.BoxDrag;
    // The bitmaps after the DCs that hold them.
    if (d.BoxImageDC != NULL)
        DeleteDC(d.BoxImageDC);
    if (d.UnderBoxDC != NULL)
        DeleteDC(d.UnderBoxDC);
    if (d.BoxImageBitmap != NULL)
        DeleteObject(d.BoxImageBitmap);
    if (d.UnderBoxBitmap != NULL)
        DeleteObject(d.UnderBoxBitmap);
    d.BoxImageDC = NULL;
    d.UnderBoxDC = NULL;
    d.BoxImageBitmap = NULL;
    d.UnderBoxBitmap = NULL;
    Pager.BoxDragReady = false;
}

// After a nested loop: the pager may have gone, and the drag with it (its
// objects freed then), and a new pager may even hold a newer drag.
static int DragAbandoned(unsigned serial)
{
    return !Pager.BoxDragActive || Pager.BoxDragSerial != serial;
}

static int SelectFailed(HGDIOBJ previous)
{
    return previous == NULL || previous == HGDI_ERROR;
}

static void BeginBoxDrag(int index, int x, int y)
{
    if (index < 0 || index >= MaxTabledWindows)
        return;
    BoxDragRecord &d = Pager.BoxDrag;
    const DeskGeometryRecord &g = DeskGeometry;

    d.LastMouseX = x;
    d.LastMouseY = y;
    StopPagerTimer();
    d.StartQuadrant = PagerPointToQuadrant(x, y);
    d.Window = WindowTable.Records[index].Handle;
    d.Index = index;
    // Raised now, activated by the move at the release: activating another
    // program's window takes the mouse capture from the pager.
    RaiseDeskWindow(d.Window);
    Pager.BoxDragActive = true;
    Pager.BoxDragReady = false;
    const unsigned serial = ++Pager.BoxDragSerial;

    const RECT &r = WindowTable.Records[index].Rect;
    long long ox = (long long)g.ActiveQuadrant.Column * g.ScreenW;
    long long oy = (long long)g.ActiveQuadrant.Row * g.ScreenH;
    d.BoxLeft = ScaleToPager(r.left + ox, Pager.ScaleX);
    d.BoxTop = ScaleToPager(r.top + oy, Pager.ScaleY);
    // The difference is taken before truncation.
    d.BoxWidth = TruncateToInt((double)r.right * Pager.ScaleX - (double)r.left * Pager.ScaleX);
    d.BoxHeight = TruncateToInt((double)r.bottom * Pager.ScaleY - (double)r.top * Pager.ScaleY);
    d.StartLeft = d.BoxLeft;
    d.StartTop = d.BoxTop;

    HDC pagerDC = Pager.PagerDC;
    d.BoxImageDC = CreateCompatibleDC(pagerDC);
    d.UnderBoxDC = CreateCompatibleDC(pagerDC);
    d.BoxImageBitmap = CreateCompatibleBitmap(pagerDC, d.BoxWidth, d.BoxHeight);
    d.UnderBoxBitmap = CreateCompatibleBitmap(pagerDC, d.BoxWidth, d.BoxHeight);

    // The messages run a nested loop: mouse messages that arrive meanwhile
    // find the drag not ready and are dropped, and the pager may even go.
    if (SelectFailed(SelectObject(d.BoxImageDC, d.BoxImageBitmap))) {
        MessageBoxA(NULL, "Failed Select Bitmap into DC.", "Error", MB_OK);
        if (DragAbandoned(serial))
            return;
    }
    if (SelectFailed(SelectObject(d.UnderBoxDC, d.UnderBoxBitmap))) {
        // "BackgoundBMP" is misspelt on purpose: the message's text as it is known.
        MessageBoxA(NULL, "Failed Select BackgoundBMP into DC.", "Error", MB_OK);
        if (DragAbandoned(serial))
            return;
    }

    RECT image = {0, 0, d.BoxWidth, d.BoxHeight};
    FillRect(d.BoxImageDC, &image, PaintObjects.BoxBrush);
    FrameRect(d.BoxImageDC, &image, PaintObjects.OutlineBrush);
    if (WindowTable.Records[index].Sticky)
        DrawStickyMark(d.BoxImageDC, image);

    // The map without the dragged box, drawn straight away and not in a WM_PAINT.
    FillRect(pagerDC, &Pager.PagerClientRect, PaintObjects.BackgroundBrush);
    FillRect(pagerDC, &Pager.ActiveCellRect, PaintObjects.ActiveQuadrantBrush);
    DrawBoxes(index);
    DrawGrid();

    BitBlt(d.UnderBoxDC, 0, 0, d.BoxWidth, d.BoxHeight, pagerDC, d.BoxLeft, d.BoxTop, SRCCOPY);
    BitBlt(pagerDC, d.BoxLeft, d.BoxTop, d.BoxWidth, d.BoxHeight, d.BoxImageDC, 0, 0, SRCCOPY);
    Pager.BoxDragReady = true;
    // Taken once the set-up is done: a failure message above may take it away.
    SetCapture(Pager.PagerWindow);
}

static void ContinueBoxDrag(int x, int y)
{
    if (!Pager.BoxDragReady || Pager.PagerDC == NULL)
        return;
    BoxDragRecord &d = Pager.BoxDrag;
    HDC pagerDC = Pager.PagerDC;
    BitBlt(pagerDC, d.BoxLeft, d.BoxTop, d.BoxWidth, d.BoxHeight, d.UnderBoxDC, 0, 0, SRCCOPY);
    d.BoxLeft = (int)((unsigned)d.BoxLeft + (unsigned)x - (unsigned)d.LastMouseX);
    d.BoxTop = (int)((unsigned)d.BoxTop + (unsigned)y - (unsigned)d.LastMouseY);
    d.LastMouseX = x;
    d.LastMouseY = y;
    BitBlt(d.UnderBoxDC, 0, 0, d.BoxWidth, d.BoxHeight, pagerDC, d.BoxLeft, d.BoxTop, SRCCOPY);
    BitBlt(pagerDC, d.BoxLeft, d.BoxTop, d.BoxWidth, d.BoxHeight, d.BoxImageDC, 0, 0, SRCCOPY);
}

// The box's travel in screen pixels; nothing travels on an empty pager.
static int Travel(int pagerPixels, float scale)
{
    if (scale == 0.0f)
        return 0;
    return TruncateToInt((double)pagerPixels / (double)scale);
}

// A sticky window dropped anywhere stays on the screen: wholly inside it
// when it fits, else covering it.
static long long KeptOnScreen(long long at, long long size, long long screen)
{
    long long low = 0, high = screen - size;
    if (high < low) {
        low = high;
        high = 0;
    }
    return at < low ? low : (at > high ? high : at);
}

// The record of the dragged window, found by its handle: a scan
// during the drag may have moved it or dropped it.
static int DraggedRecord()
{
    return FindTabledWindow(Pager.BoxDrag.Window);
}

static void EndBoxDrag(int x, int y)
{
    FreeBoxDragObjects();
    Pager.BoxDragActive = false;
    ReleasePagerCapture();

    BoxDragRecord &d = Pager.BoxDrag;
    const DeskGeometryRecord &g = DeskGeometry;
    // The drop point, held within the client area, takes the picture along:
    // a release far outside the pager does not throw the window away.
    x = ClampInto(x, Pager.PagerClientRect.left, Pager.PagerClientRect.right);
    y = ClampInto(y, Pager.PagerClientRect.top, Pager.PagerClientRect.bottom);
    d.BoxLeft = (int)((unsigned)d.BoxLeft + (unsigned)x - (unsigned)d.LastMouseX);
    d.BoxTop = (int)((unsigned)d.BoxTop + (unsigned)y - (unsigned)d.LastMouseY);
    d.LastMouseX = x;
    d.LastMouseY = y;
    int dx = Travel(d.BoxLeft - d.StartLeft, Pager.ScaleX);
    int dy = Travel(d.BoxTop - d.StartTop, Pager.ScaleY);

    int index = DraggedRecord();
    if (index >= 0) {
        const WindowRecord &record = WindowTable.Records[index];
        const RECT &r = record.Rect;
        if (record.Sticky) {
            // Within the screen only; a maximized one stays as it is.
            long long left = r.left, top = r.top;
            if (record.Kind != WindowKind::Maximized) {
                left = KeptOnScreen((long long)r.left + dx, (long long)r.right - r.left, g.ScreenW);
                top = KeptOnScreen((long long)r.top + dy, (long long)r.bottom - r.top, g.ScreenH);
            }
            MoveDeskWindow(record.Handle, left, top, SWP_NOSIZE | SWP_NOZORDER);
        } else if (record.Kind == WindowKind::Maximized) {
            // Whole screens only, from the grabbed quadrant to the dropped one.
            Quadrant q = PagerPointToQuadrant(x, y);
            int left = (int)((unsigned)r.left +
                             (unsigned)(q.Column - d.StartQuadrant.Column) * (unsigned)g.ScreenW);
            int top = (int)((unsigned)r.top +
                            (unsigned)(q.Row - d.StartQuadrant.Row) * (unsigned)g.ScreenH);
            MoveDeskWindow(record.Handle, left, top, SWP_NOSIZE | SWP_NOZORDER);
        } else {
            MoveDeskWindow(d.Window, (int)((unsigned)r.left + (unsigned)dx),
                           (int)((unsigned)r.top + (unsigned)dy), SWP_NOSIZE | SWP_NOZORDER);
        }
    }

    NoteDraggedWindowActivated();
    RefreshPager(true);
    StartPagerTimer();
}

// The window stays where it is, raised but not activated; the repaint
// removes the picture.
static void CancelBoxDrag()
{
    FreeBoxDragObjects();
    Pager.BoxDragActive = false;
    ReleasePagerCapture();
    RefreshPager(true);
    StartPagerTimer();
}

void AbandonMouseActions()
{
    if (Pager.BoxDragActive) {
        FreeBoxDragObjects();
        Pager.BoxDragActive = false;
    }
    if (Pager.PagerMoveActive) {
        // The cursor is the class's: it would outlive this window.
        SetPagerCursor(IDC_ARROW);
        Pager.PagerMoveActive = false;
    }
    ReleasePagerCapture();
}
