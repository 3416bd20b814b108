// Registered window messages and HWND_BROADCAST: the ids that
// RegisterWindowMessageA hands out, and which windows a broadcast reaches.
#include "check.h"

// Registers a message name, then broadcasts its id by posting and by sending to see which of three
// windows hear it. CheckIds must run before CheckBroadcast, as it stores the id in Probe. The
// window procedure counts arrivals in Heard and keeps the last wParam, at the index the window has
// in Windows. The counts are never reset, so the second broadcast expects totals of 2.
static UINT Probe = 0;
static int Heard[3];
static WPARAM HeardWParam[3];
static HWND Windows[3];

static LRESULT CALLBACK ProbeProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    // Until Probe is set it is 0, which is also the value of WM_NULL, hence the first test.
    if (Probe != 0 && m == Probe) {
        for (int i = 0; i < 3; ++i)
            if (Windows[i] == w) {
                ++Heard[i];
                HeardWParam[i] = wp;
            }
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

static void Drain()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

static void CheckIds()
{
    UINT taskbar = RegisterWindowMessageA("TaskbarCreated");
    CHECK(taskbar >= 0xC000 && taskbar <= 0xFFFF, "\"TaskbarCreated\" in 0xC000..0xFFFF: 0x%x",
          taskbar);
    CHECK_EQ(taskbar, RegisterWindowMessageA("TaskbarCreated"));
    // The names are atoms: case does not matter.
    CHECK_EQ(taskbar, RegisterWindowMessageA("TASKBARCREATED"));
    UINT other = RegisterWindowMessageA("OvConformance Broadcast Probe");
    CHECK(other >= 0xC000 && other <= 0xFFFF, "a new name in 0xC000..0xFFFF: 0x%x", other);
    CHECK(other != taskbar, "different names, different ids: 0x%x", other);
    CHECK_EQ(other, RegisterWindowMessageA("OvConformance Broadcast Probe"));
    Probe = other;
}

// Both ways reach the top-level windows, hidden ones too, and no child window.
static void CheckBroadcast()
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    Windows[0] = CreateWindowExA(0, "UserBroadcast", "Hidden", WS_OVERLAPPEDWINDOW, 10, 10, 100,
                                 100, NULL, NULL, instance, NULL);
    Windows[1] = CreateWindowExA(0, "UserBroadcast", "Shown", WS_POPUP | WS_VISIBLE, 150, 10, 100,
                                 100, NULL, NULL, instance, NULL);
    // A child of the shown window, so it is destroyed along with it.
    Windows[2] = CreateWindowExA(0, "UserBroadcast", "Child", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20,
                                 Windows[1], NULL, instance, NULL);
    CHECK(Windows[0] && Windows[1] && Windows[2], "windows created");
    Drain();

    CHECK(PostMessageA(HWND_BROADCAST, Probe, 7, 0), "PostMessageA to HWND_BROADCAST");
    // Posted messages arrive only when this thread dispatches them, so it polls for up to two
    // seconds. The unsigned subtraction stays right when the tick count wraps.
    DWORD start = GetTickCount();
    while ((Heard[0] == 0 || Heard[1] == 0) && GetTickCount() - start < 2000) {
        Drain();
        Sleep(10);
    }
    // One more pass picks up a duplicate or a message to the child that is still queued, before
    // the exact counts are checked.
    Drain();
    CHECK_EQ(1, Heard[0]);
    CHECK_EQ(1, Heard[1]);
    CHECK_EQ(0, Heard[2]);
    CHECK_EQ(7, HeardWParam[0]);

    // SendMessageA returns after the windows have handled the message, so nothing needs draining
    // here.
    SendMessageA(HWND_BROADCAST, Probe, 8, 0);
    CHECK_EQ(2, Heard[0]);
    CHECK_EQ(2, Heard[1]);
    CHECK_EQ(0, Heard[2]);
    CHECK_EQ(8, HeardWParam[1]);

    DestroyWindow(Windows[1]);
    DestroyWindow(Windows[0]);
}

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "UserBroadcast";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA");
    CheckIds();
    CheckBroadcast();
    return CheckSummary("user_broadcast");
}
