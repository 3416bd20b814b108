// The z-order EnumWindows reports, with the topmost band, HWND_TOP/BOTTOM/
// TOPMOST/NOTOPMOST and activation by SetWindowPos; FindWindowA's matching;
// GetWindowTextA and GetClassNameA with small buffers; what the window-reading
// calls give for a window destroyed meanwhile.
#include "check.h"

static HWND Ours[8];
static int OurCount = 0;
static char Order[64];
static int StopAfter = -1;
static int Delivered = 0;

static int Mutate = 0;
static HWND Made = NULL;
static HWND Make(DWORD exStyle, const char *title);

static BOOL CALLBACK Collect(HWND w, LPARAM)
{
    ++Delivered;
    if (Mutate && w == Ours[2]) {
        // At the top (topmost): 4 and 1 below it go, a new window comes.
        DestroyWindow(Ours[4]);
        DestroyWindow(Ours[1]);
        Made = Make(0, "Made during the enumeration");
    }
    for (int i = 0; i < OurCount; ++i) {
        if (Ours[i] == w) {
            size_t n = std::strlen(Order);
            Order[n] = char('0' + i);
            Order[n + 1] = 0;
        }
    }
    return Delivered != StopAfter;
}

// Our windows in z-order from the top, as digits.
static const char *ZOrder()
{
    Order[0] = 0;
    Delivered = 0;
    StopAfter = -1;
    EnumWindows(Collect, 0);
    return Order;
}

static HWND Make(DWORD exStyle, const char *title)
{
    return CreateWindowExA(exStyle, "UserZOrder", title, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, NULL,
                           NULL, GetModuleHandleA(NULL), NULL);
}

static void CheckZOrder()
{
    OurCount = 0;
    Ours[OurCount++] = Make(0, "Z0");
    Ours[OurCount++] = Make(0, "Z1");
    Ours[OurCount++] = Make(0, "Z2");
    Ours[OurCount++] = Make(WS_EX_TOPMOST, "Z3");
    Ours[OurCount++] = CreateWindowExA(0, "UserZOrder", "Hidden", WS_POPUP, 0, 0, 50, 50, NULL,
                                       NULL, GetModuleHandleA(NULL), NULL);
    // New windows go on top of their band; hidden windows are enumerated too.
    CHECK_STR("34210", ZOrder());
    struct Step {
        int window;
        HWND after;
        UINT flags;
        const char *order;
    };
    const UINT still = SWP_NOMOVE | SWP_NOSIZE;
    const Step steps[] = {
        {0, HWND_TOP, still, "30421"},  // activated too
        {1, HWND_TOP, still | SWP_NOACTIVATE, "31042"},
        {0, HWND_BOTTOM, still | SWP_NOACTIVATE, "31420"},
        {2, HWND_TOPMOST, still | SWP_NOACTIVATE, "23140"},
        {2, HWND_NOTOPMOST, still | SWP_NOACTIVATE, "32140"},
        {4, HWND_TOP, still | SWP_NOACTIVATE, "34210"},
        {1, NULL, still | SWP_NOZORDER | SWP_NOACTIVATE, "34210"},
        // Activation raises the window even with SWP_NOZORDER.
        {0, NULL, SWP_NOSIZE | SWP_NOZORDER, "30421"},
        {3, HWND_BOTTOM, still | SWP_NOACTIVATE, "04213"},  // no longer topmost
    };
    for (const Step &s : steps) {
        SetWindowPos(Ours[s.window], s.after, 5, 5, 0, 0, s.flags);
        CHECK(std::strcmp(ZOrder(), s.order) == 0, "after moving window %d: order %s, expected %s",
              s.window, Order, s.order);
    }
    CHECK(GetForegroundWindow() == Ours[0],
          "SetWindowPos without SWP_NOACTIVATE makes the foreground window");
    CHECK(!(GetWindowLongA(Ours[3], GWL_EXSTYLE) & WS_EX_TOPMOST), "HWND_BOTTOM ends topmost");
    SetWindowPos(Ours[2], HWND_TOPMOST, 0, 0, 0, 0, still | SWP_NOACTIVATE);
    CHECK((GetWindowLongA(Ours[2], GWL_EXSTYLE) & WS_EX_TOPMOST) != 0,
          "HWND_TOPMOST sets WS_EX_TOPMOST");

    // Windows destroyed by the callback are not delivered any more; windows it
    // makes are not delivered at all.
    Order[0] = 0;
    Delivered = 0;
    StopAfter = -1;
    Mutate = 1;
    EnumWindows(Collect, 0);
    Mutate = 0;
    CHECK_STR("203", Order);
    CHECK(Made != NULL && !IsWindow(Ours[4]) && !IsWindow(Ours[1]),
          "the callback made and destroyed windows");
    DestroyWindow(Made);
    Ours[1] = Make(0, "Z1 again");
    Ours[4] = Make(0, "Z4 again");

    // The callback's FALSE ends the enumeration at once.
    Order[0] = 0;
    Delivered = 0;
    StopAfter = 2;
    CHECK(!EnumWindows(Collect, 0), "a stopped enumeration returns FALSE");
    CHECK_EQ(2, Delivered);
    for (int i = 0; i < OurCount; ++i)
        DestroyWindow(Ours[i]);
    OurCount = 0;
}

// SetWindowPos without SWP_NOACTIVATE activates hidden and minimized windows
// too; a minimized window stays active; a hidden one hands the foreground to
// the next visible window, minimized or not.
// Whether `upper` comes before `lower` in the z-order. Windows of other
// processes (the Wine desktop's own) may sit anywhere above ours, so only the
// relative order of our windows is checked.
static bool IsAbove(HWND upper, HWND lower)
{
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == lower)
            return true;
    return false;
}

static void CheckActivation()
{
    HWND a = Make(0, "A");
    HWND hidden = CreateWindowExA(0, "UserZOrder", "B", WS_POPUP, 0, 0, 50, 50, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CHECK(GetForegroundWindow() == a, "the raised window is the foreground window");
    SetWindowPos(hidden, NULL, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CHECK(GetForegroundWindow() == hidden,
          "a hidden window moved without SWP_NOACTIVATE is activated");
    CHECK(IsAbove(hidden, a), "and raised above the window that was on top");
    CHECK(!IsWindowVisible(hidden), "but stays hidden");
    HWND c = Make(0, "C");
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CHECK(GetForegroundWindow() == c, "C is the foreground window");
    ShowWindow(c, SW_MINIMIZE);
    CHECK(GetForegroundWindow() == c, "a minimized window stays the foreground window");
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CHECK(GetForegroundWindow() == a, "A is the foreground window");
    SetWindowPos(c, NULL, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CHECK(GetForegroundWindow() == c,
          "a minimized window moved without SWP_NOACTIVATE is activated");
    CHECK(IsIconic(c), "and stays minimized");
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(a, SW_HIDE);
    CHECK(GetForegroundWindow() == c,
          "hiding hands the foreground to the next visible window, here minimized");
    DestroyWindow(c);
    DestroyWindow(hidden);
    DestroyWindow(a);
}

// A window owned by a topmost window is made topmost, on top of the band.
static void CheckOwnedByTopmost()
{
    OurCount = 0;
    Ours[OurCount++] = CreateWindowExA(0, "UserZOrder", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50,
                                       NULL, NULL, GetModuleHandleA(NULL), NULL);
    Ours[OurCount++] =
        CreateWindowExA(WS_EX_TOPMOST, "UserZOrder", "Pager", WS_POPUP | WS_THICKFRAME | WS_VISIBLE,
                        0, 0, 50, 50, Ours[0], NULL, GetModuleHandleA(NULL), NULL);
    Ours[OurCount++] = Make(0, "Other");
    Ours[OurCount++] = CreateWindowExA(0, "UserZOrder", "Tooltip", WS_POPUP | WS_BORDER, 0, 0, 50,
                                       50, Ours[1], NULL, GetModuleHandleA(NULL), NULL);
    CHECK((GetWindowLongA(Ours[3], GWL_EXSTYLE) & WS_EX_TOPMOST) != 0,
          "owned by a topmost window: topmost");
    CHECK((GetWindowLongA(Ours[1], GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, "the owner is topmost");
    CHECK_STR("3120", ZOrder());
    DestroyWindow(Ours[0]);
    CHECK(!IsWindow(Ours[1]) && !IsWindow(Ours[3]), "owned windows go with their owner");
    DestroyWindow(Ours[2]);
    OurCount = 0;
}

static void CheckFindWindow()
{
    HWND w = Make(0, "Hello World");
    struct Case {
        const char *className;
        const char *title;
        bool found;
    };
    // Whole names, without regard to case; null matches anything.
    static const Case cases[] = {
        {"UserZOrder", "Hello World", true},
        {"userzorder", NULL, true},
        {NULL, "hello world", true},
        {NULL, "Hello", false},
        {"UserZ", NULL, false},
        {"UserZOrder", "", false},
        {"UserZOrder", "Hello World!", false},
    };
    for (const Case &c : cases)
        CHECK((FindWindowA(c.className, c.title) == w) == c.found, "FindWindowA(%s, %s)",
              c.className ? c.className : "NULL", c.title ? c.title : "NULL");
    SetWindowTextA(w, "");
    CHECK(FindWindowA("UserZOrder", "") == w, "an empty title matches \"\"");
    DestroyWindow(w);
    CHECK(FindWindowA("UserZOrder", NULL) == NULL, "a destroyed window is not found");
}

static void CheckTruncation()
{
    HWND w = Make(0, "Hello World");
    struct Case {
        int max;
        int text;  // GetWindowTextA's result
        const char *textOut;
        int name;  // GetClassNameA's result
        const char *nameOut;
    };
    // The count includes the NUL; 0 leaves the buffer alone.
    static const Case cases[] = {
        {0, 0, "xxxx", 0, "xxxx"},
        {1, 0, "", 0, ""},
        {2, 1, "H", 1, "U"},
        {5, 4, "Hell", 4, "User"},
        {11, 10, "Hello Worl", 10, "UserZOrder"},
        {12, 11, "Hello World", 10, "UserZOrder"},
        {100, 11, "Hello World", 10, "UserZOrder"},
    };
    for (const Case &c : cases) {
        char buffer[128];
        std::memset(buffer, 'x', sizeof buffer);
        buffer[4] = 0;
        if (c.max > 4)
            buffer[127] = 0;
        int n = GetWindowTextA(w, buffer, c.max);
        CHECK(n == c.text, "GetWindowTextA(%d) returned %d", c.max, n);
        CHECK(std::strcmp(buffer, c.textOut) == 0, "GetWindowTextA(%d) gave \"%s\"", c.max, buffer);
        std::memset(buffer, 'x', sizeof buffer);
        buffer[4] = 0;
        if (c.max > 4)
            buffer[127] = 0;
        n = GetClassNameA(w, buffer, c.max);
        CHECK(n == c.name, "GetClassNameA(%d) returned %d", c.max, n);
        CHECK(std::strcmp(buffer, c.nameOut) == 0, "GetClassNameA(%d) gave \"%s\"", c.max, buffer);
    }
    CHECK_EQ(11, GetWindowTextLengthA(w));
    DestroyWindow(w);
}

// A handle kept after its window went, as a window table keeps it.
static void CheckDestroyedWindow()
{
    HWND w = Make(0, "Gone");
    DestroyWindow(w);
    struct Case {
        const char *call;
        int result;
        DWORD error;
        const char *buffer;  // what a text call leaves in "xxxx"
    };
    static const Case cases[] = {
        {"GetWindowTextA", 0, ERROR_INVALID_WINDOW_HANDLE, ""},
        {"GetClassNameA", 0, ERROR_INVALID_PARAMETER, "xxxx"},  // as Wine reports it
        {"GetWindowPlacement", 0, ERROR_INVALID_WINDOW_HANDLE, NULL},
        {"GetWindowRect", 0, ERROR_INVALID_WINDOW_HANDLE, NULL},
        {"IsWindowVisible", 0, ERROR_INVALID_WINDOW_HANDLE, NULL},
    };
    for (const Case &c : cases) {
        char buffer[16] = "xxxx";
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        RECT rect = {1, 2, 3, 4};
        int result = -1;
        SetLastError(0xBEEF);
        if (std::strcmp(c.call, "GetWindowTextA") == 0)
            result = GetWindowTextA(w, buffer, sizeof buffer);
        else if (std::strcmp(c.call, "GetClassNameA") == 0)
            result = GetClassNameA(w, buffer, sizeof buffer);
        else if (std::strcmp(c.call, "GetWindowPlacement") == 0)
            result = GetWindowPlacement(w, &placement);
        else if (std::strcmp(c.call, "GetWindowRect") == 0)
            result = GetWindowRect(w, &rect);
        else
            result = IsWindowVisible(w);
        DWORD error = GetLastError();
        CHECK(result == c.result, "%s of a destroyed window returned %d", c.call, result);
        CHECK(error == c.error, "%s of a destroyed window: last error %lu", c.call,
              (unsigned long)error);
        if (c.buffer)
            CHECK(std::strcmp(buffer, c.buffer) == 0, "%s of a destroyed window left \"%s\"",
                  c.call, buffer);
    }
}

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "UserZOrder";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA");
    CheckZOrder();
    CheckActivation();
    CheckOwnedByTopmost();
    CheckFindWindow();
    CheckTruncation();
    CheckDestroyedWindow();
    return CheckSummary("user_zorder");
}
