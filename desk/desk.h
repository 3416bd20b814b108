// The desk engine: grid geometry, the table of managed windows and its scan,
// switching between quadrants, gathering, and motion switching.
#pragma once

#include <windows.h>

// One virtual screen, zero-based; (0,0) is the top-left one.
struct Quadrant {
    int Column;
    int Row;
};

struct DeskGeometryRecord {
    int ScreenW = 0, ScreenH = 0;          // physical screen, pixels
    int Rows = 0, Columns = 0;             // grid in force for this run (1 to 3)
    Quadrant ActiveQuadrant = {0, 0};      // the quadrant on the screen
    Quadrant PreviousQuadrant = {0, 0};    // the active one before the latest switch
    int VirtualW = 0, VirtualH = 0;        // whole virtual area, pixels
    RECT PagerClientRect = {0, 0, 0, 0};   // pager client rectangle
    int PagerClientW = 0, PagerClientH = 0;
    float ScaleX = 0, ScaleY = 0;          // pager pixels per screen pixel
    int CellW = 0, CellH = 0;              // one cell of the pager
    RECT ActiveCellRect = {0, 0, 0, 0};    // active quadrant's cell, pager pixels
    RECT MotionInnerRect = {0, 0, 0, 0};   // inside this the cursor is off the edges
};

extern DeskGeometryRecord DeskGeometry;

void RecomputePagerGeometry();
void UpdateActiveCell();
Quadrant PagerPointToQuadrant(int X, int Y);
POINT PagerPointToScreenOffset(int X, int Y);

// The window table.
enum WindowKind { Normal = 0, Maximized = 3 };

enum { MaxTabledWindows = 75 };

struct WindowRecord {
    HWND Handle;
    int Kind;          // a WindowKind
    char Title[36];    // at most 33 characters and the NUL
    RECT Rect;         // screen coordinates at the time of the scan
};

struct WindowTableRecord {
    WindowRecord Records[MaxTabledWindows] = {};  // z-order from the top
    int Count = 0;
    int PreviousCount = 0;                        // Count when the latest scan began
};

struct RescueListRecord {
    int Count = 0;
    WindowRecord Entries[MaxTabledWindows] = {};
};

struct ScanStateRecord {
    int ScanChanged = 0;                    // a record differs from its slot's old one
    int EmptyReported = 0;                  // an empty table has been reported once
    RECT VirtualBounds = {0, 0, 0, 0};      // virtual area grown by 32 pixels
    int ScreenSaverTitleSeen = 0;           // a shown window titled like a screen saver; the pager clears it
};

extern WindowTableRecord WindowTable;
extern RescueListRecord RescueList;
extern ScanStateRecord ScanState;
// Windows still off-area after the latest rescue, with the rectangle it left
// them at: found there again, they are not waited for or rescued again
// (gathering tries them once more).
extern RescueListRecord UnrescuedList;

int ScanWindows(int Nested);
void RescueOffAreaWindows();
POINT VisibleScreenPosition(const WindowRecord &record);

// Moves of the managed windows (moves.cpp). None waits for the window's
// own thread: the move is queued for it and lands when it gets to it; until
// the window has answered, the scan counts it at its target.
enum { MaxOutstandingMoves = 2 * MaxTabledWindows };

struct OutstandingMoveRecord {
    HWND Handle;
    POINT Target;          // top-left corner it was sent to
    DWORD WaitingSince;    // GetTickCount of the first move it has not answered
    unsigned Serial;       // of the latest move, sent with the WM_NULL after it
};

struct OutstandingMovesRecord {
    OutstandingMoveRecord Entries[MaxOutstandingMoves] = {};
    int Count = 0;
    int NotResponding = 0;      // as of the latest scan
    unsigned NextSerial = 0;
};

extern OutstandingMovesRecord OutstandingMoves;
// Called by a scan when the number of windows not responding has changed;
// set by the shell, which shows it in the tray tip.
extern void (*NotRespondingChanged)(int Count);

void MoveDeskWindow(HWND Window, long long X, long long Y, UINT Flags);
void RaiseDeskWindow(HWND Window);
void AtOutstandingTarget(HWND Window, RECT *Rect);
void SettleOutstandingMoves();
int NotRespondingCount();

// Switching and gathering.
void SwitchToQuadrant(Quadrant Target);
void MoveAllWindows();
void GatherAllWindows();

// Motion switching.
struct MotionStateRecord {
    int MotionDwellCountdown = 0;   // ticks still to pass at the edge
    int MotionMoveCount = 0;        // ticks of this dwell in which the cursor moved
};

extern MotionStateRecord MotionState;

void MotionSwitchTick();
void MotionSwitchAtEdge();
// The quadrant one step (-1 or +1, 0 for none) from the active one along
// each axis, by the rule of motion switching: past the grid's border the far
// side when wrapping is on and there is one. 0 when there is nowhere to go.
int NeighbourOfActive(int StepColumn, int StepRow, Quadrant *Target);

// Switching by number and carrying a window along (carry.cpp).
// Quadrant `Number` (1 upward), counted row by row from the top left; 0 when
// the grid has no such quadrant.
int NumberedQuadrant(int Number, Quadrant *Target);
// Switches to Target taking Window along: a managed window that may be
// carried goes to the same place within Target as within its own quadrant,
// in one move straight there (none when it is on the screen already), and
// the switch does not move it. For any other window the switch happens
// alone. Returns 1 when the window was carried.
int CarryWindowToQuadrant(HWND Window, Quadrant Target);
