// The settings store: the one record of every value that survives a restart,
// its defaults, and its persistence in the current user's registry.
#pragma once

#include <windows.h>

// Every persisted value. The initialisers are the values before loading; the
// custom colours, which no default operation sets, keep theirs as defaults.
struct SettingsRecord {
    RECT PagerRect = {0, 0, 0, 0};  // pager's outer rectangle, screen pixels
    COLORREF BackgroundColor = 0;   // pager background
    COLORREF GridColor = 0;         // grid lines
    COLORREF BoxColor = 0;          // inside of a window's box
    COLORREF OutlineColor = 0;      // frame of a window's box
    COLORREF AQBackColor = 0;       // cell of the active quadrant
    COLORREF AQLineColor = 0;       // outline of the active quadrant
    int AQLineType = 0;             // pen style of that outline: 0 solid, 1 dash, 2 dot
    COLORREF CustomColors[16] = {   // custom colours of the colour dialog
        0xFFFFFF, 0xEFEFEF, 0xDFDFDF, 0xCFCFCF, 0xBFBFBF, 0xAFAFAF, 0x9F9F9F, 0x8F8F8F,
        0x7F7F7F, 0x6F6F6F, 0x5F5F5F, 0x4F4F4F, 0x3F3F3F, 0x2F2F2F, 0x1F1F1F, 0x0F0F0F};
    int Version = 0;         // layout number; stored and loaded only
    int AQSSensitivity = 0;  // motion-switching dwell, in ticks
    int AQSOn = 1;           // motion switching on
    int ToolTipsOn = 1;      // window titles over boxes on
    int ToolTipDelay = 8;    // hover ticks before a title is shown
    int Rows = 0;            // grid rows chosen for the next start
    int Columns = 0;         // grid columns chosen for the next start
    int StartSeen = 0;       // the pager is meant to be visible
    int SwitchToActive = 0;  // follow the foreground window
    int AlwaysOnTop = 0;     // stored and loaded only
    int Wrapping = 1;        // motion switching wraps around the grid
    int HotkeysOn = 1;       // the Ctrl+Alt switching keys are registered
};

extern SettingsRecord Settings;

// The screen the stored pager place is relative to: set by the desk when it
// reads the screen, before loading, saving or converting.
struct SettingsDisplayRecord {
    int ScreenW = 0, ScreenH = 0;  // pixels; 0 not yet read
};

extern SettingsDisplayRecord SettingsDisplay;

// Where the settings and the sticky classes' subkey live in the registry.
#define SETTINGS_KEY_PATH "SOFTWARE\\Ostrel Inc.\\Ostrel Virtual Window Manager"
#define STICKY_KEY_PATH SETTINGS_KEY_PATH "\\Sticky"
#define SESSION_KEY_PATH SETTINGS_KEY_PATH "\\Session"

// The 39 stored values, in the order a save writes them (settings.cpp).
enum class SettingsGroup {
    PagerPlace,     // the pager's edges, stored in 1/2048 of the screen
    Colours,        // set by ApplyDefaultColours
    CustomColours,  // the colour dialog's; no default operation sets them
    General,        // set by ApplyDefaultSettings
};

enum class StoredAs {
    EdgeX,
    EdgeY,   // a pixel field stored relative to the screen's width or height
    Colour,  // 0x00BBGGRR; a stored value with a high byte is no colour
    Number,  // a number from Low to High
};

struct SettingsValue {
    const char *Name;  // the registry value's name
    SettingsGroup Group;
    StoredAs Kind;
    LONG *Edge;         // the field of an edge
    COLORREF *Colour;   // the field of a colour
    int *Number;        // the field of a number
    long long Default;  // what the group's default sets; relative for an edge
    int Low, High;      // a number's range; out of it the default stays
    bool Raise;         // one below Low is raised to it instead
};

enum { SettingsValueCount = 39 };
extern const SettingsValue SettingsValues[SettingsValueCount];

void ApplyDefaultPagerRect();
void ApplyDefaultColours();
void ApplyDefaultSettings();

// The pager's place in 1/2048 of the screen and back; 2048 is the screen's
// right or bottom edge. Stored values round up, loaded ones down, so a
// pixel comes back as it went.
int PixelToRelativeX(int p);
int PixelToRelativeY(int p);
int RelativeToPixelX(int r);
int RelativeToPixelY(int r);
// A coordinate on a screen of size `from` at the same relative place on one
// of size `to`, to the nearest pixel.
int RescalePixel(int p, int from, int to);

// The pager's rectangle becomes w x h at (x, y), moved just inside a screen
// of screenW x screenH where it lies partly or wholly off it.
void SetPagerRectInside(long long x, long long y, long long w, long long h, long long screenW,
                        long long screenH);

// A grid dimension as the geometry may use it: 1 to 3, anything else is 2.
int SaneGridSize(int n);
// A / B rounded toward minus infinity (B not 0): -1 .. -B is -1.
long long FloorDivide(long long A, long long B);

void LoadSettings();
void SaveSettings();

// The window classes whose windows are sticky (stay on the screen at every
// switch), kept in the "Sticky" subkey: one REG_DWORD 1 per class, named by
// it. Class names compare without regard to case, as the system's do.
enum {
    MaxStickyClasses = 64,
    StickyClassChars = 256,          // the longest class name there is
    MaxStickyValuesExamined = 1024,  // of a subkey filled by someone else
};

struct StickyClassesRecord {
    char Names[MaxStickyClasses][StickyClassChars + 1] = {};
    int Count = 0;
    // What the subkey holds as far as this run knows: loaded or last saved.
    char Stored[MaxStickyClasses][StickyClassChars + 1] = {};
    int StoredCount = 0;
};

extern StickyClassesRecord StickyClasses;

int FindStickyClass(const char *name);
// False when the set is full or the name cannot be a class name.
bool AddStickyClass(const char *name);
void RemoveStickyClass(const char *name);
void LoadStickyClasses();
// Into the opened "Sticky" subkey.
void SaveStickyClasses(HKEY key);

// The manager's state while it runs, kept in the "Session" subkey as it
// changes, so that a start after a kill or a crash can take it over: a mark
// that it runs, the active quadrant, the grid and the screen it was measured
// on (REG_DWORD each), and the windows it has moved ("Windows", REG_BINARY:
// per window four little-endian DWORDs, handle, process id, column, row).
// The desk fills the record; this side only stores and reads it.
enum { MaxSessionWindows = 1024 };

struct SessionWindowRecord {
    DWORD Handle;       // the window handle's 32 bits
    DWORD ProcessId;    // of the window's program: a handle used again is another window
    DWORD Column, Row;  // the quadrant it was put in
};

struct SessionRecord {
    DWORD Running = 0;  // 1 while the manager runs; 0 after a clean end
    DWORD ActiveColumn = 0, ActiveRow = 0;
    DWORD Columns = 0, Rows = 0;
    DWORD ScreenWidth = 0, ScreenHeight = 0;
    int WindowCount = 0;
    SessionWindowRecord Windows[MaxSessionWindows] = {};
    // Of StoredSession only: the values known to be in the subkey as they
    // are here (bit n for the n-th DWORD above, in that order), and "Windows".
    unsigned KnownValues = 0;
    bool WindowsKnown = false;
};

// KnownValues with every DWORD value known.
enum { SessionValuesAllKnown = (1 << 7) - 1 };

// What the desk has now.
extern SessionRecord Session;
// What the subkey holds as far as this run knows: read at start, then what
// was written.
extern SessionRecord StoredSession;

// Reads the subkey into StoredSession. It is outside input: a value that is
// not a 4-byte REG_DWORD reads as 0, a "Windows" that is not REG_BINARY or
// not whole records, or holds more than MaxSessionWindows, as no windows.
void LoadSession();
// Writes the values of Session that differ from StoredSession, each once;
// nothing at all when none does.
void StoreSession();
// "Running" 0, written at once and from any thread, as the process ends
// after a crash; nothing else is read or written.
void ClearSessionMark();
