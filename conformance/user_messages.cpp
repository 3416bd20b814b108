// Message order of window creation, showing, hiding, state changes and
// destruction, owned windows going before their owner, the WM_CLOSE default,
// and calls on destroyed handles.
#include "check.h"

// LogProc appends to this, Start empties it, and the sequence checks compare it with the expected
// tables.
static MessageLog Log;
// Nonzero only from Start to the end of the call under test, so that draining, setup and cleanup
// leave no entries in Log.
static int Logging = 0;

// The messages whose order the program relies on; the rest (non-client,
// activation, focus) varies with the window manager and is left out.
static bool Interesting(UINT m)
{
    // A message added here turns up in each logged sequence where the window receives it, so the
    // expected tables must change with this list.
    switch (m) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_SIZE:
    case WM_MOVE:
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_CLOSE:
    case WM_QUERYOPEN:
        return true;
    default:
        return false;
    }
}

static LRESULT CALLBACK LogProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    // Logged before DefWindowProcA runs, because default processing sends further messages from
    // inside: WM_WINDOWPOSCHANGED brings WM_MOVE and WM_SIZE, WM_CLOSE brings WM_DESTROY. Logging
    // afterwards would put the inner messages ahead of their cause.
    if (Logging && Interesting(m))
        LogMessage(&Log, w, m);
    return DefWindowProcA(w, m, wp, lp);
}

// The number in an ExpectedMessage is an index into this table. The checks with several steps put
// NULL after the last slot they use.
static HWND Windows[8];

// CreateWindowExA logs under "the window being created": slot 0.
static LRESULT CALLBACK CreateProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    // The handle is needed before CreateWindowExA returns it, since the creation messages are
    // already being logged. This happens for each window of the class, so a later creation
    // overwrites slot 0.
    if (m == WM_NCCREATE)
        Windows[0] = w;
    return LogProc(w, m, wp, lp);
}

static void Start()
{
    Log.count = 0;
    Logging = 1;
}

static void Drain()
{
    MSG msg;
    // Takes the messages of all this thread's windows until none is left. WM_PAINT ends too,
    // because DefWindowProcA validates the window.
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

static HWND Make(DWORD exStyle, DWORD style, HWND owner)
{
    return CreateWindowExA(exStyle, "UserMessages", "Window", style, 50, 60, 200, 150, owner, NULL,
                           GetModuleHandleA(NULL), NULL);
}

static void CheckCreation()
{
    struct Case {
        const char *name;
        DWORD style;
        const ExpectedMessage *expected;
        // A pointer to the table does not carry its length, so this must equal the number of
        // entries in expected.
        int count;
    };
    // Popups get WM_SIZE and WM_MOVE inside CreateWindowExA; overlapped
    // windows only when they are first shown.
    static const ExpectedMessage popupHidden[] = {
        {0, WM_NCCREATE}, {0, WM_CREATE}, {0, WM_SIZE}, {0, WM_MOVE}};
    static const ExpectedMessage popupVisible[] = {{0, WM_NCCREATE},
                                                   {0, WM_CREATE},
                                                   {0, WM_SIZE},
                                                   {0, WM_MOVE},
                                                   {0, WM_SHOWWINDOW},
                                                   {0, WM_WINDOWPOSCHANGING},
                                                   {0, WM_WINDOWPOSCHANGED}};
    static const ExpectedMessage overlappedHidden[] = {{0, WM_NCCREATE}, {0, WM_CREATE}};
    // The same seven messages as popupVisible, but WM_SIZE and WM_MOVE come last, out of the
    // handling of WM_WINDOWPOSCHANGED.
    static const ExpectedMessage overlappedVisible[] = {
        {0, WM_NCCREATE},         {0, WM_CREATE}, {0, WM_SHOWWINDOW}, {0, WM_WINDOWPOSCHANGING},
        {0, WM_WINDOWPOSCHANGED}, {0, WM_SIZE},   {0, WM_MOVE}};
    static const ExpectedMessage destroyHidden[] = {{0, WM_DESTROY}, {0, WM_NCDESTROY}};
    // DestroyWindow first hides a visible window, which gives the position pair but no
    // WM_SHOWWINDOW.
    static const ExpectedMessage destroyVisible[] = {
        {0, WM_WINDOWPOSCHANGING}, {0, WM_WINDOWPOSCHANGED}, {0, WM_DESTROY}, {0, WM_NCDESTROY}};
    static const Case cases[] = {
        {"popup hidden", WS_POPUP, popupHidden, 4},
        {"popup visible", WS_POPUP | WS_VISIBLE, popupVisible, 7},
        {"popup sizing frame visible", WS_POPUP | WS_THICKFRAME | WS_VISIBLE, popupVisible, 7},
        {"overlapped hidden", WS_OVERLAPPEDWINDOW, overlappedHidden, 2},
        {"overlapped visible", WS_OVERLAPPEDWINDOW | WS_VISIBLE, overlappedVisible, 7},
    };
    for (const Case &c : cases) {
        // Cleared so that the handle of the previous case cannot pass for the one CreateProc has
        // to store now.
        Windows[0] = NULL;
        Start();
        HWND w = Make(0, c.style, NULL);
        Logging = 0;
        CHECK(w != NULL && w == Windows[0], "%s: created", c.name);
        CheckSequenceAt(__FILE__, __LINE__, c.name, &Log, c.expected, c.count, Windows);
        Drain();
        Start();
        DestroyWindow(w);
        Logging = 0;
        // Nothing shows or hides the window after creation, so the creation style still tells
        // whether it is visible.
        if (c.style & WS_VISIBLE)
            CHECK_SEQUENCE(c.name, &Log, destroyVisible, Windows);
        else
            CHECK_SEQUENCE(c.name, &Log, destroyHidden, Windows);
        Windows[0] = NULL;
    }
}

static void CheckShowAndState()
{
    // Created without WS_VISIBLE, so the first step below really is the first time it is shown.
    HWND w = Make(0, WS_OVERLAPPEDWINDOW, NULL);
    Windows[0] = w;
    Windows[1] = NULL;
    Drain();
    // WM_SIZE and WM_MOVE were held back at creation and come with this first show only; the show
    // after a hide has just the first three.
    static const ExpectedMessage firstShow[] = {{0, WM_SHOWWINDOW},
                                                {0, WM_WINDOWPOSCHANGING},
                                                {0, WM_WINDOWPOSCHANGED},
                                                {0, WM_SIZE},
                                                {0, WM_MOVE}};
    static const ExpectedMessage hide[] = {
        {0, WM_SHOWWINDOW}, {0, WM_WINDOWPOSCHANGING}, {0, WM_WINDOWPOSCHANGED}};
    static const ExpectedMessage show[] = {
        {0, WM_SHOWWINDOW}, {0, WM_WINDOWPOSCHANGING}, {0, WM_WINDOWPOSCHANGED}};
    // An array needs at least one element. The steps that expect silence pass a count of 0, so
    // this entry is not an expected message.
    static const ExpectedMessage nothing[] = {{0, 0}};
    static const ExpectedMessage minimize[] = {
        {0, WM_WINDOWPOSCHANGING}, {0, WM_WINDOWPOSCHANGED}, {0, WM_MOVE}, {0, WM_SIZE}};
    // The minimize sequence with WM_QUERYOPEN in front, which asks an iconic window whether it may
    // open.
    static const ExpectedMessage restoreIconic[] = {{0, WM_QUERYOPEN},
                                                    {0, WM_WINDOWPOSCHANGING},
                                                    {0, WM_WINDOWPOSCHANGED},
                                                    {0, WM_MOVE},
                                                    {0, WM_SIZE}};
    // Serves both directions: maximizing and restoring from maximized change position and size
    // alike.
    static const ExpectedMessage maximize[] = {
        {0, WM_WINDOWPOSCHANGING}, {0, WM_WINDOWPOSCHANGED}, {0, WM_MOVE}, {0, WM_SIZE}};
    static const ExpectedMessage move[] = {
        {0, WM_WINDOWPOSCHANGING}, {0, WM_WINDOWPOSCHANGED}, {0, WM_MOVE}};
    static const ExpectedMessage moveAndSize[] = {
        {0, WM_WINDOWPOSCHANGING}, {0, WM_WINDOWPOSCHANGED}, {0, WM_MOVE}, {0, WM_SIZE}};
    static const ExpectedMessage unchanged[] = {{0, WM_WINDOWPOSCHANGING}};

    struct Step {
        const char *name;
        int command;    // ShowWindow command, or -1 for a move
        BOOL returned;  // ShowWindow: visible before
        const ExpectedMessage *expected;
        int count;
    };
    // The order matters, as each step starts from the state the one before left. SW_HIDE returns
    // TRUE after a show, and the second SW_HIDE returns FALSE. A minimized window still counts as
    // visible, so the second SW_MINIMIZE returns TRUE.
    static const Step steps[] = {
        {"first SW_SHOW", SW_SHOW, FALSE, firstShow, 5},
        {"SW_SHOW again", SW_SHOW, TRUE, nothing, 0},
        {"SW_HIDE", SW_HIDE, TRUE, hide, 3},
        {"SW_HIDE again", SW_HIDE, FALSE, nothing, 0},
        {"SW_SHOW after hide", SW_SHOW, FALSE, show, 3},
        {"SW_MINIMIZE", SW_MINIMIZE, TRUE, minimize, 4},
        {"SW_MINIMIZE again", SW_MINIMIZE, TRUE, nothing, 0},
        {"SW_RESTORE from minimized", SW_RESTORE, TRUE, restoreIconic, 5},
        {"SW_MAXIMIZE", SW_MAXIMIZE, TRUE, maximize, 4},
        {"SW_RESTORE from maximized", SW_RESTORE, TRUE, maximize, 4},
    };
    for (const Step &s : steps) {
        Start();
        BOOL r = ShowWindow(w, s.command);
        Logging = 0;
        CHECK(r == s.returned, "%s: ShowWindow returned %d, expected %d", s.name, r, s.returned);
        CheckSequenceAt(__FILE__, __LINE__, s.name, &Log, s.expected, s.count, Windows);
        Drain();
    }

    // SetWindowPos shows and hides without WM_SHOWWINDOW.
    static const ExpectedMessage posOnly[] = {{0, WM_WINDOWPOSCHANGING}, {0, WM_WINDOWPOSCHANGED}};
    Start();
    // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; only the
    // visibility changes.
    SetWindowPos(w, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    Logging = 0;
    CHECK_SEQUENCE("SWP_HIDEWINDOW", &Log, posOnly, Windows);
    CHECK(!IsWindowVisible(w), "SWP_HIDEWINDOW hides");
    Start();
    SetWindowPos(w, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    Logging = 0;
    CHECK_SEQUENCE("SWP_SHOWWINDOW", &Log, posOnly, Windows);
    CHECK(IsWindowVisible(w), "SWP_SHOWWINDOW shows");
    Drain();
    Start();
    SetWindowPos(w, NULL, 2000, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Logging = 0;
    CHECK_SEQUENCE("move", &Log, move, Windows);
    Start();
    // The window goes from (2000, 100) to (10, 10) and from 200 x 150 to 300 x 300, so both
    // WM_MOVE and WM_SIZE are due.
    MoveWindow(w, 10, 10, 300, 300, TRUE);
    Logging = 0;
    CHECK_SEQUENCE("move and size", &Log, moveAndSize, Windows);
    Start();
    // MoveWindow has just put the window at (10, 10), so nothing changes: WM_WINDOWPOSCHANGING is
    // still sent, but no WM_WINDOWPOSCHANGED follows.
    SetWindowPos(w, NULL, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Logging = 0;
    CHECK_SEQUENCE("move to where it is", &Log, unchanged, Windows);
    // An iconic window is not moved (Wine keeps it where minimized windows go).
    ShowWindow(w, SW_MINIMIZE);
    Start();
    // SWP_NOACTIVATE: whether Wine's activation of an iconic window sends a
    // second WM_WINDOWPOSCHANGED depends on X focus timing.
    SetWindowPos(w, NULL, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Logging = 0;
    CHECK_SEQUENCE("move while minimized", &Log, unchanged, Windows);
    DestroyWindow(w);
    Drain();
}

static void CheckOwnedBeforeOwner()
{
    // A chain of three, owner, owned and ownedByOwned, plus a child inside the first. Of the
    // top-level windows only owned is visible, so it alone gets position messages on destruction.
    HWND owner = Make(0, WS_OVERLAPPEDWINDOW, NULL);
    HWND owned = Make(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, owner);
    HWND ownedByOwned = Make(0, WS_POPUP, owned);
    HWND child = CreateWindowExA(0, "UserMessages", "Child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                 owner, NULL, GetModuleHandleA(NULL), NULL);
    Drain();
    // The slots are filled only after all four windows exist, because CreateProc put each new
    // handle in slot 0, the child's last.
    Windows[0] = owner;
    Windows[1] = owned;
    Windows[2] = ownedByOwned;
    Windows[3] = child;
    Windows[4] = NULL;
    CHECK(GetWindow(owned, GW_OWNER) == owner, "GW_OWNER of the owned popup");
    CHECK(GetWindow(ownedByOwned, GW_OWNER) == owned, "GW_OWNER of the popup owned by a popup");
    CHECK(GetWindow(owner, GW_OWNER) == NULL, "an unowned window has no owner");
    CHECK(GetParent(owned) == owner, "GetParent of an owned popup is its owner");
    CHECK(GetParent(child) == owner, "GetParent of a child is its parent");
    // The visible owned popup is hidden first; the owner's children get
    // WM_DESTROY after the owner and WM_NCDESTROY before it.
    static const ExpectedMessage expected[] = {
        {1, WM_WINDOWPOSCHANGING}, {1, WM_WINDOWPOSCHANGED}, {2, WM_DESTROY}, {2, WM_NCDESTROY},
        {1, WM_DESTROY},           {1, WM_NCDESTROY},        {0, WM_DESTROY}, {3, WM_DESTROY},
        {3, WM_NCDESTROY},         {0, WM_NCDESTROY}};
    // The expected order, by slot: 1 is hidden, 2 is destroyed completely, then 1. After that 0
    // gets WM_DESTROY, its child 3 gets both messages, and 0 ends with WM_NCDESTROY.
    Start();
    CHECK(DestroyWindow(owner), "DestroyWindow of the owner");
    Logging = 0;
    CHECK_SEQUENCE("owner destruction", &Log, expected, Windows);
    for (int i = 0; i < 4; ++i)
        CHECK(!IsWindow(Windows[i]), "window %d destroyed", i);
    Windows[0] = NULL;
}

static void CheckCloseAndDeadHandles()
{
    HWND w = Make(0, WS_POPUP, NULL);
    Windows[0] = w;
    Windows[1] = NULL;
    // A message posted to a window that is then destroyed is never retrieved.
    PostMessageA(w, WM_USER, 0, 0);
    static const ExpectedMessage close[] = {{0, WM_CLOSE}, {0, WM_DESTROY}, {0, WM_NCDESTROY}};
    Start();
    // Sent rather than posted, so the window procedure has run and DefWindowProcA has destroyed
    // the window by the time this returns. The popup is hidden, so no position messages come
    // before WM_DESTROY.
    SendMessageA(w, WM_CLOSE, 0, 0);
    Logging = 0;
    CHECK_SEQUENCE("WM_CLOSE default", &Log, close, Windows);
    CHECK(!IsWindow(w), "WM_CLOSE destroyed the window");
    MSG msg;
    // There must be no Drain between the PostMessageA above and this call: it would remove WM_USER
    // itself, and the check would prove nothing.
    CHECK(!PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE), "the destroyed window's messages are gone");
    CHECK_EQ(0, SetTimer(w, 1, 100, NULL));

    // Starts non-empty, so that finding "" afterwards shows that GetWindowTextA wrote a terminator
    // even though it failed.
    char text[8] = "abc";
    RECT r = {1, 2, 3, 4};
    // Cleared so that an error code left by an earlier call cannot satisfy the check after
    // GetWindowTextA.
    SetLastError(0);
    CHECK_EQ(0, GetWindowTextA(w, text, sizeof text));
    CHECK_EQ(ERROR_INVALID_WINDOW_HANDLE, GetLastError());
    CHECK_STR("", text);
    CHECK_EQ(FALSE, ShowWindow(w, SW_SHOW));
    CHECK_EQ(FALSE, SetWindowPos(w, NULL, 0, 0, 0, 0, SWP_NOSIZE));
    CHECK_EQ(FALSE, GetWindowRect(w, &r));
    CHECK_EQ(FALSE, DestroyWindow(w));
    CHECK_EQ(FALSE, PostMessageA(w, WM_USER, 0, 0));
    CHECK_EQ(0, SendMessageA(w, WM_USER, 0, 0));
    Windows[0] = NULL;
}

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CreateProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "UserMessages";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA");
    // CheckCreation sets slot 0 alone and finds the other slots still NULL because it runs first;
    // CheckOwnedBeforeOwner leaves dead handles in slots 1 to 3.
    CheckCreation();
    CheckShowAndState();
    CheckOwnedBeforeOwner();
    CheckCloseAndDeadHandles();
    return CheckSummary("user_messages");
}
