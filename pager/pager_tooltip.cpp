// The window-title tooltip: after the cursor has hovered over the pager for a
// while, the caption of the window whose box is under the mouse.
#include "pager.h"

#include "../settings/settings.h"

static void ShowTitleForBoxUnderMouse();
static void ShowTitleTooltip(HWND window);

enum { TitleBufferSize = 50 };  // 49 characters (UTF-16 units) and the NUL

bool RegisterTooltipClass()
{
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW;
    // Nothing to paint but the white background: the text is drawn once.
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = Pager.Instance;
    wc.hIcon = NULL;
    wc.hCursor = NULL;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = TOOLTIP_CLASS_NAME;
    return RegisterClassA(&wc) != 0;
}

void TooltipHoverTick()
{
    // The client area inside the sizing frame, one pixel further left and up.
    const RECT &pager = Settings.PagerRect;
    long long left = (long long)pager.left + GetSystemMetrics(SM_CXFRAME) - 1;
    long long right = left + Pager.PagerClientW - 1;
    long long top = (long long)pager.top + GetSystemMetrics(SM_CYFRAME) - 1;
    long long bottom = top + Pager.PagerClientH - 1;

    if (Settings.ToolTipsOn == 0)
        return;
    if (Pager.PagerState != PagerShown)
        return;
    const POINT &c = Pager.CursorPos;
    if (c.x < left || c.x > right || c.y < top || c.y > bottom)
        return;

    // While a title is up, or asked for and its failure message still open,
    // the countdown holds and no second tooltip is made.
    if (Tooltip.TooltipShown)
        return;
    if (Tooltip.TooltipCountdown <= 0) {
        ShowTitleForBoxUnderMouse();
        // A delay below one tick would test on every tick, or never again.
        Tooltip.TooltipCountdown = Settings.ToolTipDelay < 1 ? 1 : Settings.ToolTipDelay;
    } else {
        Tooltip.TooltipCountdown -= 1;
    }
}

static void ShowTitleForBoxUnderMouse()
{
    const DeskGeometryRecord &g = DeskGeometry;
    long long ox = (long long)g.ActiveQuadrant.Column * g.ScreenW;
    long long oy = (long long)g.ActiveQuadrant.Row * g.ScreenH;
    const POINT &m = Pager.LastMousePos;
    for (int i = 0; i < WindowTable.Count; i++) {
        const WindowRecord &record = WindowTable.Records[i];
        int left = ScaleToPager(ox + record.Rect.left, Pager.ScaleX);
        int right = ScaleToPager(ox + record.Rect.right, Pager.ScaleX);
        int top = ScaleToPager(oy + record.Rect.top, Pager.ScaleY);
        int bottom = ScaleToPager(oy + record.Rect.bottom, Pager.ScaleY);
        if (left <= m.x && m.x <= right && top <= m.y && m.y <= bottom) {
            Tooltip.TooltipShown = true;
            ShowTitleTooltip(record.Handle);
            return;
        }
    }
}

RECT PlaceTitleTooltip(RECT pagerRect, SIZE textExtent, int screenW, int screenH)
{
    // At most the screen's size (a caption wider than that is cut at the
    // right) and always wholly on it.
    long long width = (long long)textExtent.cx + 8;
    long long height = (long long)textExtent.cy + 4;
    if (width > screenW)
        width = screenW;
    if (height > screenH)
        height = screenH;
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;
    long long pagerWidth = (long long)pagerRect.right - pagerRect.left;
    long long x = pagerRect.left + pagerWidth / 2 - width / 2;
    if (x + width > screenW)
        x = (long long)screenW - width;
    if (x < 0)
        x = 0;
    // Under the pager; above it when there is no room below.
    long long y = pagerRect.bottom;
    if (y + height > screenH)
        y = (long long)pagerRect.top - height;
    if (y + height > screenH)
        y = (long long)screenH - height;
    if (y < 0)
        y = 0;
    RECT place;
    place.left = (LONG)x;
    place.top = (LONG)y;
    place.right = (LONG)(x + width);
    place.bottom = (LONG)(y + height);
    return place;
}

static void ShowTitleTooltip(HWND window)
{
    const RECT &pager = Settings.PagerRect;
    // A first place only; the real one is set before the window is shown.
    Tooltip.TooltipWindow =
        CreateWindowExA(0, TOOLTIP_CLASS_NAME, "", WS_POPUP | WS_BORDER, pager.left,
                        pager.bottom + 5, (int)((unsigned)pager.right - (unsigned)pager.left), 15,
                        Pager.PagerWindow, NULL, Pager.Instance, NULL);
    if (Tooltip.TooltipWindow == NULL) {
        // "Tool tipe" is misspelt on purpose: the message's text as it is known.
        MessageBoxA(NULL, "Could not create Tool tipe window.", "Error", MB_OK);
        return;
    }
    HWND tip = Tooltip.TooltipWindow;

    HDC dc = GetDC(tip);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));

    // The caption as it is now, not the table's shortened copy: in UTF-16
    // where the system has it, so that any script shows, else in ANSI.
    bool wide = WideCaptionsAvailable();
    char title[TitleBufferSize] = {};
    WCHAR wideTitle[TitleBufferSize] = {};
    int length = 0;
    SIZE extent = {0, 0};
    if (wide) {
        length = ReadWideCaption(window, wideTitle, TitleBufferSize);
        GetTextExtentPoint32W(dc, wideTitle, length, &extent);
    } else {
        GetWindowTextA(window, title, TitleBufferSize);
        title[TitleBufferSize - 1] = '\0';
        length = lstrlenA(title);
        GetTextExtentPoint32A(dc, title, length, &extent);
    }
    RECT place = PlaceTitleTooltip(pager, extent, DeskGeometry.ScreenW, DeskGeometry.ScreenH);
    SetWindowPos(tip, NULL, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER);
    ShowWindow(tip, SW_SHOW);
    if (wide)
        TextOutW(dc, 4, 0, wideTitle, length);
    else
        TextOutA(dc, 4, 0, title, length);
    ReleaseDC(tip, dc);
}

void HideTitleTooltip()
{
    if (Tooltip.TooltipWindow != NULL)
        DestroyWindow(Tooltip.TooltipWindow);
    Tooltip.TooltipWindow = NULL;
    Tooltip.TooltipShown = false;
}
