// The pager: the always-on-top map of the grid, its 100 ms tick, its painting
// and colours, its mouse handling and box dragging, and the title tooltip.
#pragma once

#include <windows.h>

#include "../desk/desk.h"

enum PagerStateValue { PagerNone = 0, PagerShown = 1, PagerHidden = 2 };

enum {
    PagerTimerId = 1527,     // any nonzero id (zero names no timer): the pager's only timer
    PagerTimerPeriod = 100,  // ms
    ScanPeriodTicks = 5,
    HoverPeriodTicks = 1,
};

// Messages among the program's own windows, in the range Windows leaves to
// applications (WM_APP up).
enum {
    PagerRestoreMessage = WM_APP + 1,  // to the pager: undo a maximize or minimize from outside
    PagerLostMessage = WM_APP + 2,     // to its owner: the window was destroyed, make it again
};

#define PAGER_CLASS_NAME "ostrelVOVClass"
#define TOOLTIP_CLASS_NAME "TTWindowClass"

struct BoxDragRecord {
    int Index = 0;  // WindowTable record being dragged
    HWND Window = nullptr;
    Quadrant StartQuadrant = {0, 0};  // quadrant under the press
    int BoxLeft = 0, BoxTop = 0;      // where the box picture is now
    int BoxWidth = 0, BoxHeight = 0;
    int StartLeft = 0, StartTop = 0;  // where it was at the press
    int LastMouseX = 0, LastMouseY = 0;
    HDC BoxImageDC = nullptr;  // the picture of the box
    HDC UnderBoxDC = nullptr;  // the pager pixels under the picture
    HBITMAP BoxImageBitmap = nullptr;
    HBITMAP UnderBoxBitmap = nullptr;
};

struct PagerRecord {
    HINSTANCE Instance = nullptr;  // module of the pager's classes, from their registration
    HWND Owner = nullptr;          // owns the pager window; set by the shell
    int PagerState = PagerNone;    // a PagerStateValue
    HWND PagerWindow = nullptr;
    HDC PagerDC = nullptr;         // the class's own DC, never released
    PAINTSTRUCT PaintStruct = {};  // shared by every WM_PAINT

    // The layout: the virtual area in miniature.
    RECT PagerClientRect = {0, 0, 0, 0};  // pager client rectangle
    int PagerClientW = 0, PagerClientH = 0;
    float ScaleX = 0, ScaleY = 0;        // pager pixels per screen pixel
    int CellW = 0, CellH = 0;            // one cell of the pager
    RECT ActiveCellRect = {0, 0, 0, 0};  // active quadrant's cell, pager pixels

    // The tick.
    int ScanTickCounter = 0;
    int HoverTickCounter = 0;
    POINT CursorPos = {0, 0};      // cursor at the latest tick, screen coordinates
    POINT PrevCursorPos = {0, 0};  // cursor at the tick before
    DWORD LastTickTime = 0;        // GetMessageTime of the timer message the latest tick ran for
    bool TickedYet = false;        // this window's timer has run a tick
    HWND LastForeground = nullptr;
    // Following: the managed windows at the latest tick, and what holds back
    // the next foreground change.
    HWND FollowKnown[MaxTabledWindows] = {};
    int FollowKnownCount = 0;
    int FollowHoldTicks = 0;    // a managed window went away lately
    HWND FollowSkip = nullptr;  // the window the latest box drag dropped: not
                                // followed until another window has been the
                                // foreground one

    // Its window's end and what may not open twice.
    bool Destroying = false;         // the pager is destroying its own window
    bool OwnerEnding = false;        // the owner is going (Quit): the pager's end is no loss
    bool CreateFailureOpen = false;  // "Could not create VOV window." is up
    bool ColorDialogOpen = false;    // a colour dialog is up
    HWND ColorDialog = nullptr;      // its window, from its WM_INITDIALOG

    // The mouse.
    bool PagerMoveActive = false;
    POINT PagerMoveAnchor = {0, 0};  // client point where the move began
    POINT LastMousePos = {0, 0};     // latest mouse move, client coordinates
    bool BoxDragActive = false;
    bool BoxDragReady = false;   // the drag's DCs and bitmaps are all set up
    unsigned BoxDragSerial = 0;  // drags begun; tells a set-up resumed after a
                                 // nested loop whether the drag is still its own
    BoxDragRecord BoxDrag;
};

struct TooltipRecord {
    HWND TooltipWindow = nullptr;
    bool TooltipShown = false;  // a box was hit and its title asked for
    int TooltipCountdown = 8;   // hovering ticks left before the next hit test
};

// The six drawing objects made from the colours.
struct PaintObjectsRecord {
    HBRUSH BackgroundBrush = nullptr;
    HBRUSH BoxBrush = nullptr;
    HBRUSH OutlineBrush = nullptr;
    HBRUSH ActiveQuadrantBrush = nullptr;
    HPEN GridPen = nullptr;
    HPEN ActiveQuadrantPen = nullptr;
};

extern PagerRecord Pager;
extern TooltipRecord Tooltip;
extern PaintObjectsRecord PaintObjects;

// The layout (pager_layout.cpp).
void RecomputePagerGeometry();
void UpdateActiveCell();
Quadrant PagerPointToQuadrant(int X, int Y);
POINT PagerPointToScreenOffset(int X, int Y);

// Lifecycle.
// Also the module the pager's windows and the tooltip's class belong to.
bool RegisterPagerClass(HINSTANCE instance);
void SetPagerState(int target);
void StartPagerTimer();
void StopPagerTimer();
void OnScreenResolutionChanged();
// Undoes what another program did to the pager's window: maximized or
// minimized, it is restored, shown or hidden as it was; wholly off the
// screen, it comes back just inside. Every tick calls it.
void KeepPagerInPlace();

// The tick. Only the pager's own timer ticks.
void OnPagerTimer(HWND window, UINT_PTR timerId);

// Painting and colours.
void CreatePaintObjects();
void DeletePaintObjects();
void RefreshPager(bool rescan);
void PaintPager(HWND window);
void DrawGrid();
// Every box but the one of table index `skip` (NoBox: all of them).
void DrawBoxes(int skip);
// A sticky window's box: a second outline inside the frame.
void DrawStickyMark(HDC dc, const RECT &box);
void OnBackgroundColor();
void OnBoxColor();
void OnGridColor();
void OnOutlineColor();
void OnActiveBackgroundColor();
void OnActiveGridlineColor();
void SetGridlineStyle(int style);

// Mouse and box dragging.
void OnPagerLButtonDown(int x, int y);
void OnPagerLButtonDblClk(int x, int y);
// keys: the mouse message's wParam; with MK_SHIFT a press on a box makes its
// window sticky or normal again.
void OnPagerRButtonDown(int x, int y, UINT keys = 0);
void OnPagerMouseMove(int x, int y);
void OnPagerLButtonUp(int x, int y);
// The mouse was taken from the pager (newCapture: the window that has it now).
void OnPagerCaptureChanged(HWND newCapture);
// The table index of the topmost box under a pager point, or NoBox.
enum { NoBox = -1 };
int HitTestBox(POINT p);
// The pager is going away: a box drag or a pager move still under way ends
// where it is, and the drag's DCs and bitmaps go with it.
void AbandonMouseActions();

// A float truncated toward zero, held within 32 bits (converting a value
// beyond them would be undefined).
int TruncateToInt(double value);
// A coordinate scaled into the pager: the product in floating point, truncated.
int ScaleToPager(long long value, float scale);

// The title tooltip.
// Where a tooltip with a caption of the given text extent goes: its outer
// rectangle in screen coordinates, under the pager or else above it.
RECT PlaceTitleTooltip(RECT pagerRect, SIZE textExtent, int screenW, int screenH);
bool RegisterTooltipClass();
void TooltipHoverTick();
void HideTitleTooltip();

// The wheel over the pager (pager_wheel.cpp).
struct WheelRecord {
    UINT RollMessage = 0;  // "MSWHEEL_ROLLMSG", the first wheel mice's message
    int Remainder = 0;     // turned since the latest step, less than one step
};

extern WheelRecord Wheel;

void RegisterWheelMessage();
// The quadrant `forward` steps on from `from` in reading order (row by row
// from the top left; negative: back), round past either end with `wrap`,
// else stopping at the end.
Quadrant WheelTarget(Quadrant from, int columns, int rows, long long forward, bool wrap);
// The wheel turned by `delta` (WHEEL_DELTA a notch, positive away from the
// user) with the mouse at a screen point: false when it is not over the pager.
bool OnPagerWheel(long long delta, int screenX, int screenY);
