// A captionless, topmost popup with a sizing frame and no system menu, as the
// pager is. Alt+F4 typed while it is the foreground window reaches it as
// WM_SYSKEYDOWN, whose default handling posts it WM_SYSCOMMAND SC_CLOSE;
// that one's default handling sends WM_CLOSE, and a window that handles
// WM_CLOSE itself stays. ShowWindow(SW_MAXIMIZE or SW_MINIMIZE) called by
// another thread changes it on its own thread: WM_SIZE says so
// (SIZE_MAXIMIZED, SIZE_MINIMIZED), also for a hidden one, which it shows;
// SW_RESTORE gives back its rectangle.
// Under Wine the other thread is a second thread of this program; over the
// layer the call is made directly.
#include "check.h"

static HWND Popup = NULL;
static int Depth = 0;  // the popup's procedure running now

struct Heard {
    UINT message;
    WPARAM wParam;
    int depth;  // 0: dispatched from the loop, 1: sent while a message was handled
};
static Heard Log[64];
static int LogCount = 0;

static void Note(UINT message, WPARAM wParam)
{
    if (LogCount < 64)
        Log[LogCount++] = {message, wParam, Depth};
}

static LRESULT CALLBACK PopupProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    switch (m) {
    case WM_SYSKEYDOWN:
    case WM_SYSCOMMAND:
    case WM_SIZE:
        Note(m, m == WM_SYSCOMMAND ? (wp & 0xFFF0) : wp);
        break;
    case WM_CLOSE:
        Note(m, 0);
        return 0;  // it stays
    default:
        break;
    }
    ++Depth;
    LRESULT r = DefWindowProcA(w, m, wp, lp);
    --Depth;
    return r;
}

static int Find(UINT message, WPARAM wParam)
{
    for (int i = 0; i < LogCount; ++i)
        if (Log[i].message == message && Log[i].wParam == wParam)
            return i;
    return -1;
}

static void Key(WORD vk, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    CHECK_EQ(1, SendInput(1, &input, sizeof input));
}

#ifdef _WIN32

static DWORD WINAPI ShowFromThere(LPVOID command)
{
    ShowWindow(Popup, (int)(INT_PTR)command);
    return 0;
}

// The call waits for this thread's loop, which runs meanwhile.
static void ShowFromAnotherThread(int command)
{
    HANDLE thread = CreateThread(NULL, 0, ShowFromThere, (LPVOID)(INT_PTR)command, 0, NULL);
    DWORD start = GetTickCount();
    while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT && GetTickCount() - start < 5000) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(1, &thread, FALSE, 50, QS_ALLINPUT);
    }
    CHECK(WaitForSingleObject(thread, 0) == WAIT_OBJECT_0, "the other thread's call returned");
    CloseHandle(thread);
    PumpFor(100);
}
#else
#include "../simwin/control/simwin_desktop.h"

static void ShowFromAnotherThread(int command)
{
    ShowWindow(Popup, command);
    PumpFor(100);
}
#endif

static RECT RectOf(HWND w)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(w, &r);
    return r;
}

static bool SameRect(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct StateCase {
    const char *name;
    int command;
    WPARAM sizeKind;
    bool visibleBefore;
};

// From the other thread the state changes and WM_SIZE tells; SW_RESTORE
// brings the rectangle back, SW_HIDE the hidden state.
static void CheckStateChange(const StateCase &c, const RECT &home)
{
    ShowWindow(Popup, c.visibleBefore ? SW_SHOWNOACTIVATE : SW_HIDE);
    PumpFor(50);
    LogCount = 0;
    ShowFromAnotherThread(c.command);
    CheckAt(__FILE__, __LINE__, Find(WM_SIZE, c.sizeKind) >= 0, "%s: no WM_SIZE %u", c.name,
            (unsigned)c.sizeKind);
    bool zoomed = IsZoomed(Popup) != 0, iconic = IsIconic(Popup) != 0;
    CheckAt(__FILE__, __LINE__, c.command == SW_MAXIMIZE ? zoomed : iconic,
            "%s: zoomed %d, iconic %d", c.name, zoomed, iconic);
    CheckAt(__FILE__, __LINE__, IsWindowVisible(Popup) != 0, "%s: not visible", c.name);
    CheckAt(__FILE__, __LINE__, !SameRect(RectOf(Popup), home), "%s: the rectangle stayed", c.name);

    LogCount = 0;
    ShowWindow(Popup, SW_RESTORE);
    PumpFor(50);
    RECT back = RectOf(Popup);
    CheckAt(__FILE__, __LINE__, SameRect(back, home), "%s: restored to (%ld,%ld)-(%ld,%ld)", c.name,
            (long)back.left, (long)back.top, (long)back.right, (long)back.bottom);
    CheckAt(__FILE__, __LINE__, Find(WM_SIZE, SIZE_RESTORED) >= 0, "%s: no WM_SIZE restored",
            c.name);
    CheckAt(__FILE__, __LINE__, !IsZoomed(Popup) && !IsIconic(Popup), "%s: still %s", c.name,
            IsZoomed(Popup) ? "zoomed" : "iconic");
    if (!c.visibleBefore) {
        ShowWindow(Popup, SW_HIDE);
        CheckAt(__FILE__, __LINE__, !IsWindowVisible(Popup), "%s: not hidden again", c.name);
        CheckAt(__FILE__, __LINE__, SameRect(RectOf(Popup), home), "%s: hidden elsewhere", c.name);
    }
}

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PopupProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "UserPopupFrame";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA");
    Popup = CreateWindowExA(WS_EX_TOPMOST, "UserPopupFrame", "", WS_POPUP | WS_THICKFRAME, 100, 100,
                            166, 126, NULL, NULL, wc.hInstance, NULL);
    CHECK(Popup != NULL, "the popup is made");
    if (!Popup)
        return CheckSummary("user_popup_frame");
    ShowWindow(Popup, SW_SHOW);
    SetForegroundWindow(Popup);
    PumpFor(200);
    const RECT home = RectOf(Popup);

    // Alt+F4 typed.
    CHECK(GetForegroundWindow() == Popup, "the popup is the foreground window");
    LogCount = 0;
    Key(VK_MENU, false);
    Key(VK_F4, false);
    Key(VK_F4, true);
    Key(VK_MENU, true);
    PumpFor(300);
    int key = Find(WM_SYSKEYDOWN, VK_F4);
    int close = Find(WM_SYSCOMMAND, SC_CLOSE);
    int asked = Find(WM_CLOSE, 0);
    CHECK(key >= 0, "WM_SYSKEYDOWN VK_F4 reached the popup");
    CHECK(close > key, "WM_SYSCOMMAND SC_CLOSE followed it (at %d, the key at %d)", close, key);
    CHECK(close < 0 || Log[close].depth == 0,
          "SC_CLOSE is posted, not sent inside the key's handling");
    CHECK(asked > close && Log[asked].depth == 1, "SC_CLOSE's default handling sent WM_CLOSE");
    CHECK(IsWindow(Popup) && IsWindowVisible(Popup), "the popup is still there and shown");

    // SC_CLOSE sent by another program.
    LogCount = 0;
    SendMessageA(Popup, WM_SYSCOMMAND, SC_CLOSE, 0);
    CHECK(Find(WM_CLOSE, 0) >= 0, "SC_CLOSE sends WM_CLOSE");
    CHECK(IsWindow(Popup), "the popup is still there");

    static const StateCase cases[] = {
        {"maximized", SW_MAXIMIZE, SIZE_MAXIMIZED, true},
        {"minimized", SW_MINIMIZE, SIZE_MINIMIZED, true},
        {"maximized while hidden", SW_MAXIMIZE, SIZE_MAXIMIZED, false},
        {"minimized while hidden", SW_MINIMIZE, SIZE_MINIMIZED, false},
    };
    for (const StateCase &c : cases)
        CheckStateChange(c, home);

    DestroyWindow(Popup);
    return CheckSummary("user_popup_frame");
}
