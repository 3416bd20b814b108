// Painting the pager, the drawing objects made from the colours, and the
// colour commands.
#include "pager.h"

#include <commdlg.h>

#include "../settings/settings.h"

static void DrawBox(RECT rect, bool sticky);

int TruncateToInt(double value)
{
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return (int)(-2147483647 - 1);
    return (int)value;
}

int ScaleToPager(long long value, float scale)
{
    // Double holds the product of a 32-bit value and a float scale exactly
    // enough, the same on every compiler.
    return TruncateToInt((double)value * (double)scale);
}

void CreatePaintObjects()
{
    PaintObjects.BackgroundBrush = CreateSolidBrush(Settings.BackgroundColor);
    PaintObjects.BoxBrush = CreateSolidBrush(Settings.BoxColor);
    PaintObjects.OutlineBrush = CreateSolidBrush(Settings.OutlineColor);
    PaintObjects.ActiveQuadrantBrush = CreateSolidBrush(Settings.AQBackColor);
    PaintObjects.ActiveQuadrantPen = CreatePen(Settings.AQLineType, 1, Settings.AQLineColor);
    PaintObjects.GridPen = CreatePen(PS_SOLID, 1, Settings.GridColor);
}

static void DeleteOnce(HGDIOBJ *object)
{
    if (*object != NULL) {
        DeleteObject(*object);
        *object = NULL;
    }
}

void DeletePaintObjects()
{
    // A shutdown may run twice (end of session, then Quit): the second deletes nothing.
    DeleteOnce((HGDIOBJ *)&PaintObjects.BackgroundBrush);
    DeleteOnce((HGDIOBJ *)&PaintObjects.BoxBrush);
    DeleteOnce((HGDIOBJ *)&PaintObjects.OutlineBrush);
    DeleteOnce((HGDIOBJ *)&PaintObjects.ActiveQuadrantBrush);
    DeleteOnce((HGDIOBJ *)&PaintObjects.ActiveQuadrantPen);
    DeleteOnce((HGDIOBJ *)&PaintObjects.GridPen);
}

void RefreshPager(bool rescan)
{
    if (rescan == 1)
        ScanWindows();
    // A null window would invalidate every window of the desktop.
    if (Pager.PagerState == PagerShown && Pager.PagerWindow != NULL)
        InvalidateRect(Pager.PagerWindow, NULL, TRUE);
}

void PaintPager(HWND window)
{
    BeginPaint(window, &Pager.PaintStruct);
    // The background is the class brush's, erased by the system.
    if (Pager.PagerState == PagerShown && Pager.PagerDC != NULL) {
        FillRect(Pager.PagerDC, &Pager.ActiveCellRect, PaintObjects.ActiveQuadrantBrush);
        DrawBoxes(NoBox);
        DrawGrid();
    }
    EndPaint(window, &Pager.PaintStruct);
}

static void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, NULL);
    LineTo(dc, x2, y2);
}

void DrawGrid()
{
    HDC dc = Pager.PagerDC;
    const DeskGeometryRecord &g = DeskGeometry;
    SelectObject(dc, PaintObjects.GridPen);
    if (g.Columns > 0 && g.Rows > 0) {
        int w = Pager.PagerClientW / g.Columns;
        int h = Pager.PagerClientH / g.Rows;
        for (int k = 1; k <= g.Columns - 1; k++)
            Line(dc, k * w, 0, k * w, Pager.PagerClientH);
        for (int k = 1; k <= g.Rows - 1; k++)
            Line(dc, 0, k * h, Pager.PagerClientW, k * h);
    }

    // Left selected, so the pen can only be replaced after GridPen takes its place.
    SelectObject(dc, PaintObjects.ActiveQuadrantPen);
    const RECT &a = Pager.ActiveCellRect;
    // Sides on the pager's border are left to the frame.
    if (g.ActiveQuadrant.Column != 0)
        Line(dc, a.left, a.top, a.left, a.bottom);
    if (g.ActiveQuadrant.Column != g.Columns - 1)
        Line(dc, a.right, a.top, a.right, a.bottom);
    if (g.ActiveQuadrant.Row != 0)
        Line(dc, a.left, a.top, a.right, a.top);
    if (g.ActiveQuadrant.Row != g.Rows - 1)
        Line(dc, a.left, a.bottom, a.right, a.bottom);
}

void DrawBoxes(int skip)
{
    long long ox = (long long)DeskGeometry.ActiveQuadrant.Column * DeskGeometry.ScreenW;
    long long oy = (long long)DeskGeometry.ActiveQuadrant.Row * DeskGeometry.ScreenH;
    // From the bottom of the z-order up, so the topmost window ends on top.
    for (int i = WindowTable.Count - 1; i >= 0; i--) {
        if (i == skip)
            continue;
        const RECT &r = WindowTable.Records[i].Rect;
        RECT shifted;
        shifted.left = (LONG)(r.left + ox);
        shifted.top = (LONG)(r.top + oy);
        shifted.right = (LONG)(r.right + ox);
        shifted.bottom = (LONG)(r.bottom + oy);
        DrawBox(shifted, WindowTable.Records[i].Sticky);
    }
}

// One more frame, 2 pixels in, with the outline brush; a box too small to
// show it keeps the plain look.
void DrawStickyMark(HDC dc, const RECT &box)
{
    if ((long long)box.right - box.left < 6 || (long long)box.bottom - box.top < 6)
        return;
    RECT inner = {box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
    FrameRect(dc, &inner, PaintObjects.OutlineBrush);
}

static void DrawBox(RECT rect, bool sticky)
{
    RECT box;
    box.left = ScaleToPager(rect.left, Pager.ScaleX);
    box.right = ScaleToPager(rect.right, Pager.ScaleX);
    box.top = ScaleToPager(rect.top, Pager.ScaleY);
    box.bottom = ScaleToPager(rect.bottom, Pager.ScaleY);
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    FillRect(Pager.PagerDC, &box, PaintObjects.BoxBrush);
    FrameRect(Pager.PagerDC, &box, PaintObjects.OutlineBrush);
    if (sticky)
        DrawStickyMark(Pager.PagerDC, box);
}

// The dialog's window, for a command that comes while it is up.
static UINT_PTR CALLBACK ColourDialogHook(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return 0;
    Pager.ColorDialog = dialog;
    return TRUE;  // the dialog sets the focus as usual
}

// One colour dialog at a time: a colour command that comes while one is up
// (its loop dispatches the main window's messages) brings it to the front
// instead of opening another inside it.
static bool ColourDialogUp()
{
    if (!Pager.ColorDialogOpen)
        return false;
    HWND dialog = Pager.ColorDialog;
    if (dialog != NULL && IsWindow(dialog)) {
        SetForegroundWindow(dialog);
        BringWindowToTop(dialog);
    }
    return true;
}

static COLORREF ChooseColour(COLORREF initial)
{
    CHOOSECOLORA choose = {};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = Pager.PagerWindow;
    choose.rgbResult = initial;
    choose.lpCustColors = Settings.CustomColors;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
    choose.lpfnHook = ColourDialogHook;
    Pager.ColorDialogOpen = true;
    Pager.ColorDialog = NULL;
    BOOL chosen = ChooseColorA(&choose);
    Pager.ColorDialogOpen = false;
    Pager.ColorDialog = NULL;
    return chosen ? choose.rgbResult : initial;
}

// The brush is made anew also after Cancel, from the unchanged colour.
static void ReplaceBrush(COLORREF colour, HBRUSH *brush)
{
    if (*brush != NULL)
        DeleteObject(*brush);
    *brush = CreateSolidBrush(colour);
}

static void ChooseIntoBrush(COLORREF *colour, HBRUSH *brush)
{
    *colour = ChooseColour(*colour);
    ReplaceBrush(*colour, brush);
}

void OnBackgroundColor()
{
    if (Pager.PagerWindow == NULL || ColourDialogUp())
        return;
    Settings.BackgroundColor = ChooseColour(Settings.BackgroundColor);
    // The brush is the class's and outlives its windows: a pager turned off
    // while the dialog was open leaves no window to install a new one through,
    // so the old brush must stay for the next pager.
    if (Pager.PagerWindow == NULL)
        return;
    ReplaceBrush(Settings.BackgroundColor, &PaintObjects.BackgroundBrush);
    SetClassLongA(Pager.PagerWindow, GCL_HBRBACKGROUND,
                  (LONG)(LONG_PTR)PaintObjects.BackgroundBrush);
    RefreshPager(false);
}

void OnBoxColor()
{
    if (Pager.PagerWindow == NULL || ColourDialogUp())
        return;
    ChooseIntoBrush(&Settings.BoxColor, &PaintObjects.BoxBrush);
    RefreshPager(false);
}

void OnGridColor()
{
    if (Pager.PagerWindow == NULL || ColourDialogUp())
        return;
    Settings.GridColor = ChooseColour(Settings.GridColor);
    // GridPen stays selected after a gridline change until the next paint; a
    // selected pen must not be deleted.
    if (Pager.PagerDC != NULL)
        SelectObject(Pager.PagerDC, PaintObjects.ActiveQuadrantPen);
    DeleteObject(PaintObjects.GridPen);
    PaintObjects.GridPen = CreatePen(PS_SOLID, 1, Settings.GridColor);
    RefreshPager(false);
}

void OnOutlineColor()
{
    if (Pager.PagerWindow == NULL || ColourDialogUp())
        return;
    ChooseIntoBrush(&Settings.OutlineColor, &PaintObjects.OutlineBrush);
    RefreshPager(false);
}

void OnActiveBackgroundColor()
{
    if (Pager.PagerWindow == NULL || ColourDialogUp())
        return;
    ChooseIntoBrush(&Settings.AQBackColor, &PaintObjects.ActiveQuadrantBrush);
    RefreshPager(false);
}

// ActiveQuadrantPen stays selected after every paint: GridPen takes its place
// before it is deleted.
static void RemakeActiveQuadrantPen()
{
    if (Pager.PagerDC != NULL)
        SelectObject(Pager.PagerDC, PaintObjects.GridPen);
    DeleteObject(PaintObjects.ActiveQuadrantPen);
    PaintObjects.ActiveQuadrantPen = CreatePen(Settings.AQLineType, 1, Settings.AQLineColor);
}

void OnActiveGridlineColor()
{
    if (Pager.PagerWindow == NULL || ColourDialogUp())
        return;
    Settings.AQLineColor = ChooseColour(Settings.AQLineColor);
    RemakeActiveQuadrantPen();
    RefreshPager(false);
}

void SetGridlineStyle(int style)
{
    Settings.AQLineType = style;
    RemakeActiveQuadrantPen();
    RefreshPager(false);
}
