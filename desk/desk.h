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
    int ScreenW = 0, ScreenH = 0;         // physical screen, pixels
    int Rows = 0, Columns = 0;            // grid in force for this run (1 to 3)
    Quadrant ActiveQuadrant = {0, 0};     // the quadrant on the screen
    Quadrant PreviousQuadrant = {0, 0};   // the active one before the latest switch
    int VirtualW = 0, VirtualH = 0;       // whole virtual area, pixels
    RECT MotionInnerRect = {0, 0, 0, 0};  // inside this the cursor is off the edges
};

extern DeskGeometryRecord DeskGeometry;

// The one place the screen is read.
SIZE CurrentScreenSize();
// The screen's width differs from the one in force.
bool ScreenSizeChanged();
// The screen as it is now comes into force, with what follows from it: the
// virtual area, the edges of motion switching, and the size the stored
// pager place is relative to.
void ReadScreenSize();
// The grid in force for this run, and the virtual area it makes.
void UseGridSize(int Columns, int Rows);

// The window table.
// Maximized is 3 because it is the showCmd it comes from, SW_SHOWMAXIMIZED.
enum class WindowKind { Normal = 0, Maximized = 3 };

enum { MaxTabledWindows = 75 };

struct WindowRecord {
    HWND Handle;
    WindowKind Kind;
    char Title[36];       // at most 33 characters and the NUL, as the ANSI calls read it
    WCHAR WideTitle[36];  // the same in UTF-16 where captions are read so, else empty
    RECT Rect;            // screen coordinates at the time of the scan
    bool Sticky;          // of a sticky class: no switch, gathering or carrying moves it
};

struct WindowTableRecord {
    WindowRecord Records[MaxTabledWindows] = {};  // z-order from the top
    int Count = 0;
    int PreviousCount = 0;  // Count when the latest scan began
};

struct RescueListRecord {
    int Count = 0;
    WindowRecord Entries[MaxTabledWindows] = {};
};

struct ScanStateRecord {
    HWND SkipWindow = nullptr;          // never managed: the pager's own window, set by it
    bool ScanChanged = false;           // a record differs from its slot's old one
    bool EmptyReported = false;         // an empty table has been reported once
    RECT VirtualBounds = {0, 0, 0, 0};  // virtual area grown by 32 pixels
    int ScreenSaverTitleSeen = 0;  // a shown window titled like a screen saver; the pager clears it
    bool RescanDue = false;        // a switch moved the table in place; the next tick scans
    int WideCaptions = -1;         // see WideCaptionsAvailable; -1 until the first look
    int RescueInScan = 0;  // within a scan that rescues: 1, and 1 more for each window rescued
};

// What the scan has read of the windows it met: the class, which cannot
// change for a handle, and the ANSI caption beside the UTF-16 reading it was
// taken with. Kept for the windows met by the latest scan only.
enum {
    MaxKnownWindows = 2 * MaxTabledWindows,  // the tabled ones and as many left out
    KnownWideUnits = 68,    // 33 ANSI bytes come from at most 66 units (a pair may read as one '?')
    KnownClassChars = 256,  // the longest class name there is
};

struct KnownWindowRecord {
    HWND Handle;
    unsigned LastScan;  // the number of the latest scan that met it
    bool TitleKnown;
    bool WideKnown;  // WideTitle holds the UTF-16 reading
    bool ClassKnown;
    WCHAR WideTitle[KnownWideUnits];  // the UTF-16 reading Title was read beside
    char Title[36];
    char ClassName[KnownClassChars + 1];
};

struct KnownWindowsRecord {
    unsigned Scan = 0;  // the number of the scan under way
    int Count = 0;
    KnownWindowRecord Entries[MaxKnownWindows] = {};
};

extern WindowTableRecord WindowTable;
extern RescueListRecord RescueList;
extern ScanStateRecord ScanState;
extern KnownWindowsRecord KnownWindows;

// A scan returns the number of windows tabled when the table changed or is
// newly empty, and ScanNothingChanged otherwise. Windows found outside the
// whole virtual area are rescued at once: their moves are queued, nothing
// waits for them, and they count at their targets until they answer; one
// found outside again is rescued again. A nested scan only lists them in
// the RescueList.
enum { ScanNothingChanged = -1 };
enum ScanDepth : bool { ScanFromTop = false, ScanNested = true };
int ScanWindows(bool Nested = ScanFromTop);
// Captions are read and drawn in UTF-16 where the system has the wide calls
// (the NT family, Wine); on Windows 95, whose GetWindowTextW is a stub, in
// ANSI. Decided once, at the first call.
bool WideCaptionsAvailable();
// A window's caption in UTF-16 into Size units with the NUL; a surrogate
// pair that does not fit whole is left out. Its length in units.
int ReadWideCaption(HWND Window, WCHAR *Text, int Size);
POINT VisibleScreenPosition(const WindowRecord &record);

// Moves of the managed windows (moves.cpp). None waits for the window's
// own thread: the move is queued for it and lands when it gets to it; until
// the window has answered, the scan counts it at its target.
enum { MaxOutstandingMoves = 2 * MaxTabledWindows };

struct OutstandingMoveRecord {
    HWND Handle;
    POINT Target;           // top-left corner it was sent to
    DWORD WaitingSince;     // GetTickCount of the first move it has not answered
    unsigned Serial;        // of the latest move
    unsigned ProbedSerial;  // of the latest move a WM_NULL has followed; 0 for none
    POINT Origin;           // where it stood before its first outstanding move
    bool HasOrigin;         // Origin is known (a switch's move)
    int Moves;              // outstanding moves of a known origin: 1, or 2 for more
};

struct OutstandingMovesRecord {
    OutstandingMoveRecord Entries[MaxOutstandingMoves] = {};
    int Count = 0;
    int NotResponding = 0;  // as of the latest scan
    unsigned NextSerial = 0;
};

extern OutstandingMovesRecord OutstandingMoves;

// Both note the window in the ledger.
void MoveDeskWindow(HWND Window, long long X, long long Y, UINT Flags);
void QueueDeskWindowMove(HWND Window, const RECT &From, long long X, long long Y, UINT Flags);
void ProbeOutstandingMoves();
void RaiseDeskWindow(HWND Window);
void AtOutstandingTarget(HWND Window, RECT *Rect);
// The top-left corner a window's moves still on their way end at; false
// when none is. Reads the records only: safe from another thread.
bool OutstandingTarget(HWND Window, POINT *Target);
void SettleOutstandingMoves();
int NotRespondingCount();

// Sticky windows (sticky.cpp): their class is in the sticky set, read by
// the scan into each record.
bool IsStickyWindow(HWND Window);
// Index of the window in the table, or -1 when it is not managed.
int FindTabledWindow(HWND Window);
// Makes the window's class sticky, or normal again, and rescans; a window
// that has become sticky and is off the screen is brought onto it.
void ToggleStickyWindow(HWND Window);
// Where a sticky window stands on the screen: its own place when it is on
// the screen (the point 32 pixels in from its top-left corner, or the centre
// of a maximized one, lies on it); moved just far enough when it is partly
// on it; its place within its own quadrant when it is wholly off it.
POINT StickyScreenPosition(const WindowRecord &Record);

// What the desk tells the layers above, through functions they set; a hook
// left null is not called.
struct DeskHooksRecord {
    // After every switch, with the quadrant now on the screen; set at start-up.
    // It stores the session (StoreDeskSession) before the message loop takes
    // the next input, as the switch does itself when it is not set.
    void (*Switched)(Quadrant Active) = nullptr;
    // After a scan in which the number of windows not responding changed;
    // set while the tray icon is there, which shows it in its tip.
    void (*NotRespondingChanged)(int Count) = nullptr;
};

extern DeskHooksRecord DeskHooks;

// Switching and gathering. Gathering brings every tabled window and every
// window of the ledger onto the screen, and empties the ledger of them.
void SwitchToQuadrant(Quadrant Target);
void GatherAllWindows();
// Quadrant (0,0) becomes the active one, where a gathering has put every
// window.
void ResetActiveQuadrant();

// The ledger of moved windows (ledger.cpp): every window that a move of the
// desk has put somewhere, with the quadrant it was put in, whatever happens
// to it later (hidden, minimized, renamed, pushed below the 75th), until it
// is destroyed or a gathering has brought it onto the screen. A handle goes
// with its window's process, so a handle that another program's window has
// got since is not taken for it.
enum { MaxLedgerWindows = 1024 };  // many times the table: windows leave it in many ways

struct LedgerEntry {
    HWND Handle;
    DWORD ProcessId;
    Quadrant Placed;  // holding its reference point after the latest move
    bool Kept;        // the latest gathering could not bring it onto the screen
};

struct WindowLedgerRecord {
    LedgerEntry Entries[MaxLedgerWindows] = {};
    int Count = 0;
};

extern WindowLedgerRecord WindowLedger;

void NoteMovedWindow(HWND Window, long long X, long long Y);
int FindLedgerEntry(HWND Window);
// Entries of windows that no longer exist go; called after a scan, whose
// tabled windows are known to exist.
void ForgetDestroyedWindows();
// Gathering's part for the ledger: restore positions first, frames after
// the table's own.
void PlaceLedgerRestorePositions();
void GatherLedgerWindows();
void ForgetGatheredWindows();

// The session (ledger.cpp): the active quadrant, the grid, the screen and
// the ledger, kept in the registry as they change while the manager runs.
// What changed since the latest write is written.
void StoreDeskSession();
// At start-up, once the screen and the grid are in force: after an end
// that was not clean, with the same grid and screen, the quadrant it was in
// comes back as the active one, where its windows still are (true); the
// ledger's windows that still exist are taken over either way.
bool TakeOverDeskSession();
// Running (from start-up until a clean end), or ended cleanly.
void SetDeskSessionRunning(bool Running);
// From any thread, the desk's records read only: every tabled and ledger
// window that is not minimized onto the screen with moves queued for its own
// thread; nothing waits for one.
void GatherAfterCrash();

// Motion switching.
struct MotionStateRecord {
    int MotionDwellCountdown = 0;  // ticks still to pass at the edge
    int MotionMoveCount = 0;       // ticks of this dwell in which the cursor moved
};

extern MotionStateRecord MotionState;

// One tick of motion switching with the cursor at this tick and the one
// before, in screen coordinates; true when it switched.
bool MotionSwitchTick(POINT Cursor, POINT PrevCursor);
// The quadrant one step (-1 or +1, 0 for none) from the active one along
// each axis, by the rule of motion switching: past the grid's border the far
// side when wrapping is on and there is one. False when there is nowhere to go.
bool NeighbourOfActive(int StepColumn, int StepRow, Quadrant *Target);

// Switching by number and carrying a window along (carry.cpp).
// Quadrant `Number` (1 upward), counted row by row from the top left; false
// when the grid has no such quadrant.
bool NumberedQuadrant(int Number, Quadrant *Target);
// Switches to Target taking Window along: a managed window that may be
// carried goes to the same place within Target as within its own quadrant,
// in one move straight there (none when it is on the screen already), and
// the switch does not move it. For any other window the switch happens
// alone. True when the window was carried.
bool CarryWindowToQuadrant(HWND Window, Quadrant Target);
