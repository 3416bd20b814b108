// Control interface, part 1: the desktop model, windows, virtual time, input,
// message boxes, failure injection and leak counts. For tests only.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace simwin {

// --- The screen ----------------------------------------------------------
// Takes effect at once, also while the program runs (SM_CXSCREEN follows).
void SetScreenSize(int width, int height);
// What SPI_GETWORKAREA reports and maximized windows fill (grown by their
// frame), kept inside the screen; as if app bars took the rest. Until the
// next SetScreenSize, which brings back the default: all but a 20-pixel
// taskbar at the bottom. Windows maximized before keep their rectangle.
void SetWorkArea(const RECT &area);
void SetColorDepth(int bitsPerPixel);  // GetDeviceCaps(BITSPIXEL)
void SetCursorPosition(int x, int y);  // clamped to the screen, like SetCursorPos
POINT CursorPosition();
void SetForeground(HWND window);           // what GetForegroundWindow returns
void SetScreenSaverRunning(bool running);  // SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING)
// Windows 95 instead of an NT-family system (the default, as Wine reports
// itself): GetVersion has its high bit set and GetWindowTextW is the stub
// that fails (0, ERROR_CALL_NOT_IMPLEMENTED, the buffer untouched).
// TextOutW and GetTextExtentPoint32W work on both, as on Windows 95.
void SetWindows95(bool windows95);
// Window placement of another process's (a staged) window as Windows
// documents it: GetWindowPlacement reads its restore position and
// SetWindowPlacement sets it. The default is Wine 8's: the present
// rectangle is reported as the normal one and SetWindowPlacement fails.
void SetPlacementAcrossProcesses(bool works);

// --- Foreign top-level windows -------------------------------------------
struct WindowSpec {
    std::string title;
    std::string className = "SimStagedWindow";
    RECT rect = {100, 100, 300, 250};  // screen coordinates, outer rectangle
    int showCmd = SW_SHOWNORMAL;       // as GetWindowPlacement reports it
    bool visible = true;
    std::u16string wideTitle = {};  // when not empty, the caption instead of `title`
    DWORD processId = 0;            // its program's process; 0: a process of its own
    HWND handle = nullptr;          // a destroyed window's handle, used again; null: a new one
};

// Staged windows go on top of the z-order of non-topmost windows. A showCmd
// of SW_HIDE stages it hidden, whatever `visible` says.
HWND StageWindow(const WindowSpec &window);
void DestroyStagedWindow(HWND window);
// Caption as raw bytes of any value; it need not end with a NUL.
void SetCaptionBytes(HWND window, const std::vector<char> &bytes);
// Caption in UTF-16, of any units (lone surrogates too); the ANSI calls read
// each unit as its Windows-1252 byte or '?'.
void SetCaptionWide(HWND window, const std::u16string &caption);
RECT WindowRectOf(HWND window);  // GetWindowRect without the API
// The restore position as the window's own program reads it (for a window in
// its normal state, its rectangle).
RECT NormalRectOf(HWND window);
std::vector<HWND> TopLevelWindows();  // z-order from the top, all of them
// Called by EnumWindows after it has delivered window number `index`
// (0-based) to the callback; the hook may create or destroy windows.
void SetEnumerationHook(std::function<void(int index, HWND window)> hook);
// Counts and the latest flags of SetWindowPos calls per window.
struct MoveRecord {
    HWND window;
    int x, y;
    UINT flags;
};
const std::vector<MoveRecord> &WindowMoves();
void ClearWindowMoves();

// --- Staged windows whose thread does not answer ---------------------------
// The window's thread handles nothing until GetTickCount reaches `until`. A
// plain SetWindowPos (MoveWindow, BringWindowToTop) on it waits for it: the
// clock moves on to `until` before the move is made. One with
// SWP_ASYNCWINDOWPOS returns at once and is left queued: the queued moves
// land at `until`, in order; GetWindowRect shows the old place until then.
// SendMessageCallbackA's callback comes after them, at the caller's next
// message retrieval from `until` on (for a staged window that answers, at the
// next one). A later call replaces `until`; the queue stays.
void HangWindow(HWND window, DWORD until);
// A staged window whose program keeps it where it is: every move of it, made
// at once or queued, changes no position (size and z-order still change).
void RefuseMoves(HWND window, bool refuse);

// --- Processes -----------------------------------------------------------------
// GetWindowThreadProcessId: the program's windows belong to its process and
// thread; a staged window to the process of its WindowSpec, with a thread of
// its own. A new process of the program (after EndProcess) has a new id.
DWORD ProgramProcessId();
// The handle now names a window of another program (a handle used again).
void SetWindowProcess(HWND window, DWORD processId);
// An exception no handler of the program took: the filter that
// SetUnhandledExceptionFilter installed is called with that code, on the
// caller's stack, as the system calls it; returns what it returned, or
// EXCEPTION_CONTINUE_SEARCH (0) when none is installed.
LONG RaiseUnhandledException(DWORD code);
// TerminateProcess of the program's own process has been called, with this
// exit code. The process is not ended by it: the test ends it (EndProcess).
bool ProcessTerminated(UINT *exitCode = nullptr);

// --- Virtual time ----------------------------------------------------------
// GetTickCount reads this clock; Sleep advances it without dispatching.
DWORD Now();
// Runs the thread's message loop in virtual time for `ms`: posted messages,
// due timers and scheduled actions, in time order. Usable from a test body
// and from inside a modal responder (the nested loop keeps going).
void Advance(DWORD ms);
// Dispatches what is due now, without moving the clock.
void Pump();
// Runs `action` inside the message loop once the clock reaches `at`.
void ScheduleAt(DWORD at, std::function<void()> action);
void ScheduleAfter(DWORD delay, std::function<void()> action);
// A GetMessageA that would have to wait past this virtual time aborts the test
// with a message instead of running forever (default: one virtual hour).
void SetTimeLimit(DWORD at);

// --- Message log -------------------------------------------------------------
// Every message that reaches a window procedure of the program, in the order
// it arrives; a message sent while one is handled comes after that one. How:
// Sent - SendMessageA, also the layer's own sends (WM_CREATE, WM_ACTIVATE,
// UpdateWindow's WM_PAINT ...); Posted - a posted or input message handed on
// by DispatchMessageA; Dispatched - a WM_TIMER or WM_PAINT that the queue made
// up when it was read (a TIMERPROC's WM_TIMER too, under the timer's window),
// or a MSG the program built itself. Staged windows have no procedure here and
// log nothing. lParam is kept as passed: pointers in it are not valid later.
enum class Delivery { Sent, Posted, Dispatched };
struct LoggedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Delivery how;
    DWORD time;  // Now() when it arrived
    int depth;   // window procedures already running under it; 0 from the loop or the test
};
void StartMessageLog();  // clears the log and records from now on
void StopMessageLog();   // the entries stay for reading
const std::vector<LoggedMessage> &MessageLog();
std::vector<LoggedMessage> MessagesTo(HWND window);  // the entries of one window, in order

// --- Input (queued like real input; cursor moved to the point) -----------
void MouseMove(HWND window, int clientX, int clientY);
void MouseButton(HWND window, UINT message, int clientX, int clientY);  // WM_LBUTTONDOWN, ...
// A left press that Win32 would turn into WM_LBUTTONDBLCLK (CS_DBLCLKS, within
// the double-click time and distance of the previous press) becomes one.
void LeftClick(HWND window, int clientX, int clientY);  // down + up
void KeyPress(HWND window, int virtualKey);             // WM_KEYDOWN/UP
// A turn of the wheel (delta in WHEEL_DELTA units, positive away from the
// user) with the mouse at a client point of `window`: WM_MOUSEWHEEL goes to
// that window (the capture window if there is one), as Wine sends it to the
// window under the mouse; wParam holds the delta and the buttons held,
// lParam the point in screen coordinates.
void MouseWheel(HWND window, int clientX, int clientY, int delta);
// Shift or Ctrl held down (VK_SHIFT, VK_CONTROL): the mouse messages posted
// meanwhile carry MK_SHIFT or MK_CONTROL.
void HoldKey(int virtualKey, bool down);

// --- Registered hotkeys ------------------------------------------------------
// The program's RegisterHotKey registrations, in the order they were made
// (modifiers without MOD_NOREPEAT).
struct HotkeyRecord {
    HWND window;
    int id;
    UINT modifiers;
    UINT virtualKey;
};
std::vector<HotkeyRecord> ProgramHotkeys();
// The user presses the combination: WM_HOTKEY (wParam the id, lParam
// MAKELPARAM(modifiers, virtualKey)) is posted to the program's window that
// registered it. False when the program has not (none has, or another
// program holds it). SendInput of the keys does the same.
bool PressHotkey(UINT modifiers, UINT virtualKey);
// Another program holds the combination: the program's RegisterHotKey of it
// fails with ERROR_HOTKEY_ALREADY_REGISTERED until it is released. Nothing
// happens when the program has it already.
void HoldHotkey(UINT modifiers, UINT virtualKey);
void ReleaseHeldHotkey(UINT modifiers, UINT virtualKey);

// --- Other programs ----------------------------------------------------------
// Another process holds a mutex of this name (CreateMutexA of it then says
// ERROR_ALREADY_EXISTS) until it is released.
void HoldNamedMutex(const std::string &name);
void ReleaseNamedMutex(const std::string &name);
// The names of the mutexes the program's handles keep open, sorted.
std::vector<std::string> ProgramMutexes();
// What the program posted to staged windows (other programs' windows), in order.
struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
const std::vector<PostedMessage> &PostedToStaged();

// --- Message boxes ---------------------------------------------------------
struct MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    DWORD shownAt;
};
const std::vector<MessageBoxRecord> &MessageBoxes();
void ClearMessageBoxes();
// Called while the box is open; may Advance() (ticks go on) and returns the
// button pressed. Default: IDOK at once.
void SetMessageBoxResponder(std::function<int(const MessageBoxRecord &)> responder);

// --- Failure injection -----------------------------------------------------
// Makes the next `count` calls of an operation fail; with a class name, only
// calls for that class (the registered name, as RegisterClassA was given it).
// The window reads GetWindowTextA, GetWindowTextW, GetClassNameA, GetWindowPlacement,
// GetWindowRect, IsWindowVisible and GetWindowLongA (also with the class of
// the window) fail as for a window destroyed meanwhile: 0, the dead window's
// last error and buffer. The layer's own reads (hit testing, WindowRectOf)
// leave them be.
enum class Op {
    RegisterClassA,
    CreateWindowExA,
    SelectObject,
    RegCreateKeyExA,
    RegOpenKeyExA,
    RegSetValueExA,
    Shell_NotifyIconA,
    ChooseColorA,
    DialogBoxParamA,
    TrackPopupMenu,
    GetWindowTextA,
    GetWindowTextW,
    GetClassNameA,
    GetWindowPlacement,
    GetWindowRect,
    IsWindowVisible,
    GetWindowLongA,
    CreateMutexA,  // null, ERROR_INVALID_HANDLE: the name is another kind of object's
};
void FailNext(Op operation, int count = 1);
void FailNext(Op operation, const std::string &className, int count = 1);
// For tables of names: "<operation>" or "<operation>:<class name>", the
// operation spelt as its Op; a name that is no Op aborts the test program.
void FailNextNamed(const std::string &name, int count = 1);
// Used by the layer itself: the class form first, then the plain one.
bool ShouldFail(Op operation);
bool ShouldFail(Op operation, const std::string &className);
// How often the program called each of the window reads above (a failed
// call counts too; the layer's own reads do not), since ClearReadCounts or
// the desktop's reset.
int ReadCount(Op operation);
void ClearReadCounts();
void CountRead(Op operation);  // used by the layer itself

// --- The program's process ----------------------------------------------------
// What the end of the program's process takes with it, so a test can start
// the program again: its windows (gone without messages), window classes,
// timers, queued messages, a pending WM_QUIT, focus and capture, its
// exception filter and its process id; the shell drops its tray icons. The screen,
// the staged windows, the clock and the other parts' state stay.
void EndProcess();
// Everything back as a new test process finds it: no windows (staged ones
// too), classes, timers, queue or scheduled actions; the clock, screen,
// cursor, keys and time limit at their start; an empty registry, tray,
// menus, dialogs and message boxes; no pending failures, hooks or
// responders; empty logs and counts. Stock objects, icons loaded from the
// program's resources and registered messages stay, as the system's do;
// handles are never reused.
void ResetDesktop();

// --- Leak counts -----------------------------------------------------------
int LiveWindowCount();     // windows created with CreateWindowExA, alive
int LiveGdiObjectCount();  // pens, brushes, bitmaps, fonts not stock
int LiveDcCount();         // memory DCs and DCs from GetDC not released

}  // namespace simwin
