// Mouse capture: what SetCapture and ReleaseCapture return, and the
// WM_CAPTURECHANGED each sends to the window losing the mouse (lParam: the
// window that has it now), sent before the call returns; a message box takes
// the mouse from the active window (WM_CANCELMODE, whose default releases
// it). The pager's drags end on this message.
#include "check.h"

struct CaptureNote {
    HWND window;
    HWND lParam;
    HWND captureThen;  // GetCapture() inside the handler
};

static CaptureNote Notes[16];
static int NoteCount = 0;
static int CancelModes = 0;

static LRESULT CALLBACK CaptureProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_CAPTURECHANGED && NoteCount < 16)
        Notes[NoteCount++] = {w, (HWND)lp, GetCapture()};
    if (m == WM_CANCELMODE)
        ++CancelModes;
    return DefWindowProcA(w, m, wp, lp);
}

// Closes the message box of this thread, where one is open.
static void CALLBACK CloseMessageBox(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = FindWindowA("#32770", NULL);
    if (box)
        PostMessageA(box, WM_COMMAND, IDOK, 0);
}

static void Drain()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

static HWND Make(int x)
{
    return CreateWindowExA(0, "UserCapture", "Capture", WS_POPUP | WS_VISIBLE, x, 40, 120, 90, NULL,
                           NULL, GetModuleHandleA(NULL), NULL);
}

static void ExpectNote(int i, HWND window, HWND lParam, HWND captureThen)
{
    CHECK(i < NoteCount, "note %d of %d", i, NoteCount);
    if (i >= NoteCount)
        return;
    CHECK(Notes[i].window == window, "note %d: to the window losing the mouse", i);
    CHECK(Notes[i].lParam == lParam, "note %d: lParam %p, expected %p", i, (void *)Notes[i].lParam,
          (void *)lParam);
    CHECK(Notes[i].captureThen == captureThen,
          "note %d: GetCapture() %p in the handler, expected %p", i, (void *)Notes[i].captureThen,
          (void *)captureThen);
}

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CaptureProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.lpszClassName = "UserCapture";
    RegisterClassA(&wc);
    HWND a = Make(40), b = Make(300);
    Drain();
    CHECK(GetCapture() == NULL, "no capture at first");

    // Taking the mouse when nobody has it: nothing is sent.
    NoteCount = 0;
    CHECK(SetCapture(a) == NULL, "SetCapture returns the previous capture window, none");
    CHECK(GetCapture() == a, "a has the mouse");
    CHECK_EQ(0, NoteCount);

    // Taken again by the same window: it hears of it, naming itself.
    NoteCount = 0;
    CHECK(SetCapture(a) == a, "SetCapture(a) again returns a");
    CHECK_EQ(1, NoteCount);
    ExpectNote(0, a, a, a);

    // Another window takes it: the loser hears of it at once, naming the taker.
    NoteCount = 0;
    CHECK(SetCapture(b) == a, "SetCapture(b) returns a");
    CHECK_EQ(1, NoteCount);
    ExpectNote(0, a, b, b);
    CHECK(GetCapture() == b, "b has the mouse");

    // Released: the loser hears of it with lParam 0.
    NoteCount = 0;
    CHECK(ReleaseCapture(), "ReleaseCapture succeeds");
    CHECK_EQ(1, NoteCount);
    ExpectNote(0, b, NULL, NULL);
    CHECK(GetCapture() == NULL, "nobody has the mouse");

    // Releasing again sends nothing.
    NoteCount = 0;
    ReleaseCapture();
    Drain();
    CHECK_EQ(0, NoteCount);

    // A message box while the active window has the mouse.
    SetForegroundWindow(a);
    Drain();
    CHECK(GetActiveWindow() == a, "a is the active window");
    SetCapture(a);
    NoteCount = 0;
    CancelModes = 0;
    UINT_PTR closer = SetTimer(NULL, 0, 300, CloseMessageBox);
    MessageBoxA(NULL, "Capture", "Error", MB_OK);
    KillTimer(NULL, closer);
    CHECK_EQ(1, CancelModes);
    CHECK_EQ(1, NoteCount);
    ExpectNote(0, a, NULL, NULL);
    CHECK(GetCapture() == NULL, "nobody has the mouse after the message box");

    DestroyWindow(a);
    DestroyWindow(b);
    Drain();
    return CheckSummary("user_capture");
}
