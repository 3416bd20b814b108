// State of the user part of the layer (windows, classes, the queue, the
// virtual clock, input). Shared by the user_*.cpp files only.
#pragma once

#include "internal.h"
#include "simwin_desktop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace simwin {
namespace user {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCSTR menuName = nullptr;
    std::vector<uint8_t> extra;
    int windows = 0;  // live windows of this class
    bool registered = true;
};

struct Window {
    HWND handle = nullptr;
    WindowClass *cls = nullptr;  // null for staged foreign windows
    std::string className;
    std::string title;  // the caption as the ANSI calls read it
    // Set through a wide call (SetWindowTextW, a staged wide caption): the
    // caption itself, of which `title` is the ANSI reading.
    bool wideCaption = false;
    std::u16string wideTitle;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // for WS_CHILD windows
    HWND owner = nullptr;   // for top-level windows
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0;  // child id or menu
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    std::vector<uint8_t> extra;
    // Outer rectangle: screen coordinates for top-level windows, the parent's
    // client coordinates for children.
    RECT rect = {0, 0, 0, 0};
    RECT normal = {0, 0, 0, 0};     // restored rectangle while minimized or maximized
    bool restoreMaximized = false;  // a minimized window that was maximized
    bool alive = true;
    bool destroying = false;
    bool staged = false;
    bool counted = false;   // made by CreateWindowExA
    bool needSize = false;  // overlapped windows get WM_SIZE/WM_MOVE at their first show
    int stagedShowCmd = SW_SHOWNORMAL;
    // A staged window's program: its process and its one thread. The
    // program's own windows belong to the program's (ProgramProcessId).
    DWORD processId = 0;
    DWORD threadId = 0;

    bool updatePending = false;
    RECT update = {0, 0, 0, 0};  // bounding rectangle of the update region, client coordinates
    bool erasePending = false;
    bool painting = false;  // inside BeginPaint/EndPaint
    RECT paintRect = {0, 0, 0, 0};

    Surface surface;
    std::vector<HWND> children;  // in creation order
};

// --- Classes (user_classes.cpp) -------------------------------------------------
std::vector<std::unique_ptr<WindowClass>> &Classes();
bool SameName(const std::string &a, const char *b);  // case-blind, b may be null
WindowClass *FindClass(LPCSTR name);                 // a name or MAKEINTATOM(atom)

// --- Windows and the z-order (user_windows.cpp) ------------------------------------
std::vector<std::unique_ptr<Window>> &AllWindows();  // every window ever made
bool IsTopLevel(const Window &w);
void ZRemove(HWND h);
size_t TopmostCount();
bool AtTopOfBand(HWND h);
void ZInsertTop(HWND h);
void ZInsertBottom(HWND h);
void ZInsertAfter(HWND h, HWND after);
void SendDestroy(HWND h);
void FinishDestroy(HWND h);
// `reused`: a dead window's handle the new window takes over.
HWND NewWindow(std::unique_ptr<Window> w, HWND reused = nullptr);
void CopyText(const std::string &text, LPSTR buffer, int maxCount, int *copied);
HWND TopLevelOf(HWND h);
Window *Live(HWND handle);  // null unless alive
Window *Any(HWND handle);   // alive or destroyed, null if never made
// Live, unless a test made `operation` fail for this read (simwin::FailNext).
Window *Readable(HWND handle, Op operation);
std::vector<HWND> &ZOrder();    // top-level, alive, from the top
bool Visible(const Window &w);  // with every ancestor visible
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefaultText(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void KillWindowTimers(HWND window);  // user_messages.cpp
void PurgeMessages(HWND window);     // user_messages.cpp

void ForgetProcessWindows();  // EndProcess
void ForgetProcessQueue();    // EndProcess, user_messages.cpp

// --- Placement (user_placement.cpp) -------------------------------------------------
struct Insets {
    int left, top, right, bottom;
};
LONG ClampCoordinate(long long v);
Insets FrameInsets(DWORD style, DWORD exStyle);
Insets InsetsOf(const Window &w);
void ResizeSurface(Window &w);
LPARAM PointParam(int x, int y);
POINT MoveOrigin(const Window &w);
void SendSize(Window &w);
void SendMove(Window &w);
void InvalidateAll(Window &w, bool erase);
void EraseNow(HWND h);
BOOL PositionWindow(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags);
RECT MinimizedRect();
RECT MaximizedRect(const Window &w);
void ChangeState(Window &w, DWORD newState, bool activate);
// SetWindowPos itself, for the queued moves of another thread's window.
BOOL PositionNow(HWND window, HWND after, int x, int y, int cx, int cy, UINT flags);
void DefaultPosChanged(HWND window, const WINDOWPOS *pos);
POINT ClientOrigin(const Window &w);  // screen coordinates
RECT ClientRectOf(const Window &w);   // client coordinates, (0,0)-(w,h)
RECT ScreenRectOf(const Window &w);   // outer rectangle in screen coordinates

// --- Activation and focus (user_focus.cpp) ---------------------------------------------
extern HWND activeWindow;
extern HWND focusWindow;
void Activate(HWND window, bool raise);
void ActivateNext(HWND leaving);
HWND Active();
HWND MoveFocus(HWND window);
HWND Focus();

// --- The control side (user_control.cpp) -------------------------------------------------
extern std::function<void(int, HWND)> enumerationHook;
void Record(HWND h, int x, int y, UINT flags);  // a move, for WindowMoves()

// --- Windows whose thread does not answer (user_hung.cpp) ---------------------------
// A staged window's queued moves that are due, made now; Live does it.
void LandDueMoves(HWND window);
// A move of a window whose thread does not answer: queued, or waited for. True
// when the call is done with; false when the caller makes the move now.
bool QueueOrWait(HWND window, HWND after, int x, int y, int cx, int cy, UINT flags);
void ForgetHungWindow(HWND window);  // DestroyStagedWindow
// A call that waits for the window's thread (SetWindowPlacement): the
// clock moves on until it answers, and the moves queued to it land first.
void AwaitWindowThread(HWND window);
void RunDueCallbacks();             // message retrieval
bool NextCallbackAt(uint64_t *at);  // false when none is waiting
void ForgetCallbacks();             // EndProcess

// --- The screen (user_metrics.cpp) -------------------------------------------------
int ScreenWidth();
int ScreenHeight();
RECT WorkArea();

// --- Time and the queue (user_messages.cpp) ----------------------------------------------
uint64_t Clock();  // monotonic virtual milliseconds
void SetLastErrorValue(DWORD error);
void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
[[noreturn]] void Fatal(const char *format, ...);

// --- The system (user_kernel.cpp) ----------------------------------------------------
bool Windows95();                 // simwin::SetWindows95
bool PlacementAcrossProcesses();  // simwin::SetPlacementAcrossProcesses

// --- Processes (kernel_process.cpp) ------------------------------------------------------
DWORD ProgramThreadId();
DWORD NewStagedProcessId();  // a process of its own for each staged window
void ForgetProcessFilter();  // EndProcess: the next process has installed none

// --- Named mutexes (kernel_mutex.cpp) ---------------------------------------------------
void ForgetProcessMutexes();  // EndProcess: the program's handles close

// --- Input (user_input.cpp) ----------------------------------------------------------
POINT Cursor();
void ForgetInputWindow(HWND window);

// --- Hotkeys and the keyboard (user_hotkeys.cpp) ----------------------------------------------
// The combinations of a destroyed window are free again; everyOne: all the
// program's (the end of its process).
void ForgetHotkeys(HWND window, bool everyOne);

}  // namespace user
}  // namespace simwin
