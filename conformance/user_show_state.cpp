// The show state of another thread's top-level window read the cheap way:
// its style (WS_VISIBLE, WS_MINIMIZE, WS_MAXIMIZE), IsWindowVisible, IsIconic
// and IsZoomed agree with what GetWindowPlacement's show command says, for a
// window normal, maximized, minimized (also without activation), minimized
// after being maximized (it restores to maximized), restored from there,
// minimized after a restore from maximized, and hidden (whose placement says
// SW_SHOWNORMAL).
// Under Wine the windows belong to a second thread of this program, which
// runs its own message loop; over the layer they are made directly.
#include "check.h"

static const char *const ShownClass = "ConformanceShowState";

static LRESULT CALLBACK ShownProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(w, m, wp, lp);
}

static HWND MakeWindow()
{
    return CreateWindowExA(0, ShownClass, "Show state", WS_OVERLAPPEDWINDOW, 60, 50, 240, 160, NULL,
                           NULL, GetModuleHandleA(NULL), NULL);
}

enum { Windows = 8 };
static HWND Made[Windows];

#ifdef _WIN32
static HANDLE Ready = NULL;
static DWORD WindowThreadId = 0;

static DWORD WINAPI WindowThread(LPVOID)
{
    for (HWND &w : Made)
        w = MakeWindow();
    SetEvent(Ready);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

static HANDLE Thread = NULL;

static void MakeWindows()
{
    Ready = CreateEventA(NULL, TRUE, FALSE, NULL);
    Thread = CreateThread(NULL, 0, WindowThread, NULL, 0, &WindowThreadId);
    CHECK(WaitForSingleObject(Ready, 5000) == WAIT_OBJECT_0, "the window thread made its windows");
}

static void EndWindows()
{
    for (HWND w : Made)
        PostMessageA(w, WM_CLOSE, 0, 0);
    PostThreadMessageA(WindowThreadId, WM_QUIT, 0, 0);
    WaitForSingleObject(Thread, 5000);
    CloseHandle(Thread);
    CloseHandle(Ready);
}
#else
static void MakeWindows()
{
    for (HWND &w : Made)
        w = MakeWindow();
}

static void EndWindows()
{
    for (HWND w : Made)
        DestroyWindow(w);
}
#endif

enum { NoCommand = -1 };  // SW_HIDE is 0

struct ShowCase {
    const char *name;
    int commands[3];  // shown in turn; NoCommand after the last
    bool visible, iconic, zoomed;
    UINT showCmd;
};

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ShownProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = ShownClass;
    CHECK(RegisterClassA(&wc) != 0, "class registered");
    MakeWindows();

    const ShowCase cases[] = {
        {"normal", {SW_SHOWNORMAL, NoCommand, NoCommand}, true, false, false, SW_SHOWNORMAL},
        {"maximized",
         {SW_SHOWMAXIMIZED, NoCommand, NoCommand},
         true,
         false,
         true,
         SW_SHOWMAXIMIZED},
        {"minimized", {SW_SHOWNORMAL, SW_MINIMIZE, NoCommand}, true, true, false, SW_SHOWMINIMIZED},
        {"minimized, not activated",
         {SW_SHOWNORMAL, SW_SHOWMINNOACTIVE, NoCommand},
         true,
         true,
         false,
         SW_SHOWMINIMIZED},
        {"maximized, then minimized",
         {SW_SHOWMAXIMIZED, SW_MINIMIZE, NoCommand},
         true,
         true,
         false,
         SW_SHOWMINIMIZED},
        {"maximized, minimized, restored",
         {SW_SHOWMAXIMIZED, SW_MINIMIZE, SW_RESTORE},
         true,
         false,
         true,
         SW_SHOWMAXIMIZED},
        {"maximized, restored, minimized",
         {SW_SHOWMAXIMIZED, SW_RESTORE, SW_MINIMIZE},
         true,
         true,
         false,
         SW_SHOWMINIMIZED},
        {"hidden", {SW_SHOWNORMAL, SW_HIDE, NoCommand}, false, false, false, SW_SHOWNORMAL},
    };
    static_assert(sizeof(cases) / sizeof(cases[0]) == Windows, "one window a case");
    for (int i = 0; i < Windows; i++) {
        const ShowCase &c = cases[i];
        HWND w = Made[i];
        for (int command : c.commands)
            if (command != NoCommand)
                ShowWindow(w, command);
        const DWORD style = (DWORD)GetWindowLongA(w, GWL_STYLE);
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        CheckAt(__FILE__, __LINE__, GetWindowPlacement(w, &placement) != 0, "%s: placement read",
                c.name);
        CheckAt(__FILE__, __LINE__, placement.showCmd == c.showCmd, "%s: showCmd %u, expected %u",
                c.name, placement.showCmd, c.showCmd);
        CheckAt(__FILE__, __LINE__, ((style & WS_VISIBLE) != 0) == c.visible,
                "%s: WS_VISIBLE in style 0x%lx", c.name, (unsigned long)style);
        CheckAt(__FILE__, __LINE__, (IsWindowVisible(w) != 0) == c.visible, "%s: IsWindowVisible",
                c.name);
        CheckAt(__FILE__, __LINE__, ((style & WS_MINIMIZE) != 0) == c.iconic,
                "%s: WS_MINIMIZE in style 0x%lx", c.name, (unsigned long)style);
        CheckAt(__FILE__, __LINE__, (IsIconic(w) != 0) == c.iconic, "%s: IsIconic", c.name);
        CheckAt(__FILE__, __LINE__, ((style & WS_MAXIMIZE) != 0) == c.zoomed,
                "%s: WS_MAXIMIZE in style 0x%lx", c.name, (unsigned long)style);
        CheckAt(__FILE__, __LINE__, (IsZoomed(w) != 0) == c.zoomed, "%s: IsZoomed", c.name);
    }

    EndWindows();
    return CheckSummary("user_show_state");
}
