// The pager window: its class, creation and destruction, visibility, timer,
// window procedure and the rebuild after a screen resolution change.
#include "pager.h"

#include "../settings/settings.h"

static void OnPagerDestroy();
static void OnPagerSize();
static LRESULT CALLBACK PagerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

PagerRecord Pager;
TooltipRecord Tooltip;
PaintObjectsRecord PaintObjects;

// Extents of stored rectangles may be anything the registry held; the
// subtraction is done unsigned, so it wraps within 32 bits and stays defined.
static int Extent(LONG low, LONG high)
{
    return (int)((unsigned)high - (unsigned)low);
}

bool RegisterPagerClass(HINSTANCE instance)
{
    Pager.Instance = instance;
    RegisterWheelMessage();
    WNDCLASSA wc = {};
    wc.style =
        CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = PagerWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = NULL;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(GRAY_BRUSH);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = PAGER_CLASS_NAME;
    return RegisterClassA(&wc) != 0;
}

static void CreatePagerWindow()
{
    DWORD style = WS_POPUP | WS_THICKFRAME;
    if (Settings.StartSeen)
        style |= WS_VISIBLE;
    const RECT &r = Settings.PagerRect;
    Pager.PagerWindow = CreateWindowExA(WS_EX_TOPMOST, PAGER_CLASS_NAME, "", style, r.left, r.top,
                                        Extent(r.left, r.right), Extent(r.top, r.bottom),
                                        Pager.Owner, NULL, Pager.Instance, NULL);
    ScanState.SkipWindow = Pager.PagerWindow;
    if (Pager.PagerWindow == NULL) {
        MessageBoxA(NULL, "Could not create VOV window.", "Error", MB_OK);
        return;
    }
    StartPagerTimer();
}

static void EnsurePagerWindow()
{
    if (Pager.PagerWindow != NULL)
        return;
    CreatePagerWindow();
    if (Pager.PagerWindow != NULL) {
        Pager.PagerDC = GetDC(Pager.PagerWindow);
        RecomputePagerGeometry();
    }
}

// The window goes, and with it its own DC; the gathering runs from WM_DESTROY
// and once more here.
static void DestroyPager()
{
    AbandonMouseActions();
    StopPagerTimer();
    if (Pager.PagerWindow != NULL)
        DestroyWindow(Pager.PagerWindow);
    Pager.PagerWindow = NULL;
    ScanState.SkipWindow = NULL;
    Pager.PagerDC = NULL;
    GatherAllWindows();
    Pager.PagerState = PagerNone;
}

void SetPagerState(int target)
{
    switch (target) {
    case PagerShown:
        EnsurePagerWindow();
        if (Pager.PagerWindow != NULL)
            ShowWindow(Pager.PagerWindow, SW_SHOW);
        Settings.StartSeen = 1;
        Pager.PagerState = PagerShown;
        RefreshPager(true);
        break;
    case PagerHidden:
        EnsurePagerWindow();
        if (Pager.PagerWindow != NULL)
            ShowWindow(Pager.PagerWindow, SW_HIDE);
        Settings.StartSeen = 0;
        Pager.PagerState = PagerHidden;
        break;
    case PagerNone:
        if (Pager.PagerState == PagerNone)
            break;
        if (Pager.PagerState == PagerShown) {
            // Hide first, but never create a window only to destroy it (a
            // pager whose creation failed has none).
            if (Pager.PagerWindow != NULL)
                ShowWindow(Pager.PagerWindow, SW_HIDE);
            Settings.StartSeen = 0;
            Pager.PagerState = PagerHidden;
        }
        DestroyPager();
        break;
    default:
        break;
    }
}

void StartPagerTimer()
{
    Pager.ScanTickCounter = 0;
    Pager.HoverTickCounter = 0;
    if (Pager.PagerWindow != NULL)
        SetTimer(Pager.PagerWindow, PagerTimerId, PagerTimerPeriod, NULL);
}

void StopPagerTimer()
{
    if (Pager.PagerWindow != NULL)
        KillTimer(Pager.PagerWindow, PagerTimerId);
}

static LRESULT CALLBACK PagerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Client coordinates are signed: a point left of or above the pager is negative.
    int x = (int)(short)LOWORD(lParam);
    int y = (int)(short)HIWORD(lParam);
    switch (message) {
    case WM_DESTROY:
        OnPagerDestroy();
        return 0;
    case WM_SIZE:
        OnPagerSize();
        return 0;
    case WM_PAINT:
        PaintPager(window);
        return 0;
    case WM_TIMER:
        OnPagerTimer(window, (UINT_PTR)wParam);
        return 0;
    case WM_MOUSEMOVE:
        OnPagerMouseMove(x, y);
        return 0;
    case WM_LBUTTONDOWN:
        OnPagerLButtonDown(x, y);
        return 0;
    case WM_LBUTTONUP:
        OnPagerLButtonUp(x, y);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnPagerLButtonDblClk(x, y);
        return 0;
    case WM_RBUTTONDOWN:
        OnPagerRButtonDown(x, y, (UINT)wParam);
        return 0;
    case WM_CAPTURECHANGED:
        OnPagerCaptureChanged((HWND)lParam);
        return 0;
    case WM_MOUSEWHEEL:  // x and y are screen coordinates here
        if (OnPagerWheel(GET_WHEEL_DELTA_WPARAM(wParam), x, y))
            return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        // The older wheel message has the whole delta in wParam.
        if (message != 0 && message == Wheel.RollMessage && OnPagerWheel((int)wParam, x, y))
            return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

static void OnPagerSize()
{
    // CreateWindowExA sends WM_SIZE before the handle is known; EnsurePagerWindow
    // computes the geometry right after.
    if (Pager.PagerWindow == NULL)
        return;
    GetWindowRect(Pager.PagerWindow, &Settings.PagerRect);
    RecomputePagerGeometry();
    RefreshPager(false);
}

static void OnPagerDestroy()
{
    GatherAllWindows();
}

void OnScreenResolutionChanged()
{
    AbandonMouseActions();
    StopPagerTimer();
    if (Pager.PagerWindow != NULL) {
        // Gathers with the old screen size, while PagerState holds its value.
        DestroyWindow(Pager.PagerWindow);
        Pager.PagerWindow = NULL;
        ScanState.SkipWindow = NULL;
        Pager.PagerDC = NULL;
    }

    RECT &r = Settings.PagerRect;
    int oldW = DeskGeometry.ScreenW, oldH = DeskGeometry.ScreenH;

    ReadScreenSize();

    // Same relative place, straight from pixels to pixels: a change there and
    // back returns the pager to its place. Without an old size the pixels stay.
    r.left = RescalePixel(r.left, oldW, DeskGeometry.ScreenW);
    r.right = RescalePixel(r.right, oldW, DeskGeometry.ScreenW);
    r.top = RescalePixel(r.top, oldH, DeskGeometry.ScreenH);
    r.bottom = RescalePixel(r.bottom, oldH, DeskGeometry.ScreenH);

    RecomputePagerGeometry();
    UpdateActiveCell();
    SetPagerState(PagerShown);
    RefreshPager(true);
    StartPagerTimer();
}
