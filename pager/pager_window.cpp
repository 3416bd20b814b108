// The pager window: its class, creation and destruction, visibility, timer,
// window procedure and the rebuild after a screen resolution change.
#include "pager.h"

#include "../settings/settings.h"

static void OnPagerDestroy(HWND window);
static void OnPagerSize(UINT kind);
static void OnPagerClose();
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
    // While the failure message of an earlier try is up, nothing is tried
    // again: each try would open another message over it.
    if (Pager.CreateFailureOpen)
        return;
    DWORD style = WS_POPUP | WS_THICKFRAME;
    if (Settings.StartSeen)
        style |= WS_VISIBLE;
    const RECT &r = Settings.PagerRect;
    Pager.PagerWindow = CreateWindowExA(WS_EX_TOPMOST, PAGER_CLASS_NAME, "", style, r.left, r.top,
                                        Extent(r.left, r.right), Extent(r.top, r.bottom),
                                        Pager.Owner, NULL, Pager.Instance, NULL);
    ScanState.SkipWindow = Pager.PagerWindow;
    Pager.TickedYet = false;
    if (Pager.PagerWindow == NULL) {
        Pager.CreateFailureOpen = true;
        MessageBoxA(NULL, "Could not create VOV window.", "Error", MB_OK);
        Pager.CreateFailureOpen = false;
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
    if (Pager.PagerWindow != NULL) {
        Pager.Destroying = true;
        DestroyWindow(Pager.PagerWindow);
        Pager.Destroying = false;
    }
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

// The timer's messages come a period apart. One that comes sooner than half
// a period after the latest tick's was posted by another program (it
// carries the time of its posting) and runs no tick: a burst of them would
// run a whole tick each.
static bool TimerMessageIsDue(UINT_PTR id)
{
    if (id != PagerTimerId)
        return false;
    DWORD at = (DWORD)GetMessageTime();
    if (Pager.TickedYet && (int)(at - Pager.LastTickTime) < PagerTimerPeriod / 2)
        return false;
    Pager.TickedYet = true;
    Pager.LastTickTime = at;
    return true;
}

static LRESULT CALLBACK PagerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Client coordinates are signed: a point left of or above the pager is negative.
    int x = (int)(short)LOWORD(lParam);
    int y = (int)(short)HIWORD(lParam);
    switch (message) {
    case WM_DESTROY:
        OnPagerDestroy(window);
        return 0;
    case WM_CLOSE:
        OnPagerClose();
        return 0;
    case WM_SYSCOMMAND:
        // Alt+F4 comes as SC_CLOSE. Maximized or minimized the pager would
        // cover the screen or be lost: it keeps its place and size.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            OnPagerClose();
            return 0;
        case SC_MAXIMIZE:
        case SC_MINIMIZE:
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
        }
    case WM_SIZE:
        OnPagerSize((UINT)wParam);
        return 0;
    case PagerRestoreMessage:
        KeepPagerInPlace();
        return 0;
    case WM_PAINT:
        PaintPager(window);
        return 0;
    case WM_TIMER:
        if (TimerMessageIsDue((UINT_PTR)wParam))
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

static void OnPagerSize(UINT kind)
{
    // CreateWindowExA sends WM_SIZE before the handle is known; EnsurePagerWindow
    // computes the geometry right after.
    if (Pager.PagerWindow == NULL)
        return;
    // Maximized or minimized by another program (ShowWindow reaches no
    // WM_SYSCOMMAND): undone once this change is over, and that rectangle
    // is never the pager's.
    if (kind == SIZE_MAXIMIZED || kind == SIZE_MINIMIZED || IsZoomed(Pager.PagerWindow) ||
        IsIconic(Pager.PagerWindow)) {
        PostMessageA(Pager.PagerWindow, PagerRestoreMessage, 0, 0);
        return;
    }
    GetWindowRect(Pager.PagerWindow, &Settings.PagerRect);
    RecomputePagerGeometry();
    RefreshPager(false);
}

// Alt+F4, SC_CLOSE and WM_CLOSE hide the pager as a click on the tray icon
// does; a click there shows it again.
static void OnPagerClose()
{
    if (Pager.PagerState == PagerShown)
        SetPagerState(PagerHidden);
}

static void OnPagerDestroy(HWND window)
{
    GatherAllWindows();
    if (Pager.Destroying || Pager.OwnerEnding || window != Pager.PagerWindow)
        return;
    // Destroyed by something else. Every window is on the screen now, which
    // becomes (0,0); the owner makes the pager again once this destruction
    // is over, in the state it was in (its timer went with it).
    AbandonMouseActions();
    Pager.PagerWindow = NULL;
    ScanState.SkipWindow = NULL;
    Pager.PagerDC = NULL;
    // The tooltip was the pager's and went first.
    Tooltip.TooltipWindow = NULL;
    Tooltip.TooltipShown = false;
    // The pager's cell follows, and through the switch hook the tray picture.
    ResetActiveQuadrant();
    UpdateActiveCell();
    if (DeskHooks.Switched != NULL)
        DeskHooks.Switched(DeskGeometry.ActiveQuadrant);
    PostMessageA(Pager.Owner, PagerLostMessage, 0, 0);
}

// A pager that another program maximized or minimized is restored to its
// own rectangle, shown or hidden as it was; one moved wholly off the screen
// comes back just inside it at its size, as a stored one does at start-up.
void KeepPagerInPlace()
{
    HWND pager = Pager.PagerWindow;
    if (pager == NULL)
        return;
    if (IsZoomed(pager) || IsIconic(pager)) {
        // A pager minimized from maximized is restored to maximized first.
        for (int i = 0; i < 2 && (IsZoomed(pager) || IsIconic(pager)); i++)
            ShowWindow(pager, SW_RESTORE);
        if (Pager.PagerState != PagerShown)
            ShowWindow(pager, SW_HIDE);
        return;
    }
    // A move begun on the pager keeps the pointer, and so the pager, on the screen.
    if (Pager.PagerMoveActive)
        return;
    RECT r = {0, 0, 0, 0};
    if (!GetWindowRect(pager, &r))
        return;
    long long screenW = DeskGeometry.ScreenW, screenH = DeskGeometry.ScreenH;
    if (screenW <= 0 || screenH <= 0)
        return;
    if (r.right > 0 && r.left < screenW && r.bottom > 0 && r.top < screenH)
        return;
    SetPagerRectInside(r.left, r.top, (long long)r.right - r.left, (long long)r.bottom - r.top,
                       screenW, screenH);
    const RECT &inside = Settings.PagerRect;
    SetWindowPos(pager, NULL, inside.left, inside.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnScreenResolutionChanged()
{
    AbandonMouseActions();
    StopPagerTimer();
    if (Pager.PagerWindow != NULL) {
        // Gathers with the old screen size, while PagerState holds its value.
        Pager.Destroying = true;
        DestroyWindow(Pager.PagerWindow);
        Pager.Destroying = false;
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
