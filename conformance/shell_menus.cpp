// Menus: item states and texts as read back after the changes the program
// makes, search by command inside submenus, destruction of submenus, and how
// a popup menu's choice reaches its owner.
#include <windows.h>

#include "check.h"

// Tests menus in two independent halves. The first builds a menu with a submenu, then reads
// states, changes them and reads them back, so its later checks rest on the changes made earlier.
// The second opens a popup menu that is worked by key messages queued beforehand. Its owner's
// window procedure records what arrives in statics that are reset before each case, and the test
// then compares the return value, the queued command and the recorded messages with a table.
enum { CmdFirst = 500, CmdSecond, CmdThird, CmdInner, CmdInnerLast };

// The tests address these items by position, so the order matters: 0 First, 1 separator, 2 Sub, 3
// Second, 4 Third. The submenu's handle goes back through sub, but once attached it belongs to
// menu and is not destroyed separately.
static HMENU BuildTree(HMENU *sub)
{
    HMENU menu = CreatePopupMenu();
    *sub = CreatePopupMenu();
    AppendMenuA(*sub, MF_STRING, CmdInner, "Inner");
    AppendMenuA(*sub, MF_STRING | MF_CHECKED, CmdInnerLast, "Inner last");
    AppendMenuA(menu, MF_STRING, CmdFirst, "First");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // With MF_POPUP the id argument carries the submenu's handle, so this item has no command id
    // of its own.
    AppendMenuA(menu, MF_STRING | MF_POPUP, (UINT_PTR)*sub, "Sub");
    AppendMenuA(menu, MF_STRING | MF_CHECKED | MF_GRAYED, CmdSecond, "Second");
    AppendMenuA(menu, MF_STRING | MF_DISABLED, CmdThird, "Third");
    return menu;
}

static void TestStates()
{
    HMENU sub;
    HMENU menu = BuildTree(&sub);
    CHECK_EQ(5, GetMenuItemCount(menu));
    // id is a command or a zero-based position, depending on flags.
    struct Case {
        UINT id, flags, state;
    };
    // For an item that opens a submenu, GetMenuState puts the submenu's item count in the high
    // byte: two inner items give 2 << 8, or 0x200, beside MF_POPUP. An item that does not exist
    // gives -1, as for position 5 here, one past the last.
    static const Case states[] = {
        {CmdFirst, MF_BYCOMMAND, MF_STRING},
        {1, MF_BYPOSITION, MF_SEPARATOR | MF_GRAYED | MF_DISABLED},  // measured under Wine
        {2, MF_BYPOSITION, MF_POPUP | (2 << 8)},
        {CmdSecond, MF_BYCOMMAND, MF_CHECKED | MF_GRAYED},
        {CmdThird, MF_BYCOMMAND, MF_DISABLED},
        {CmdInner, MF_BYCOMMAND, MF_STRING},  // found inside the submenu
        {CmdInnerLast, MF_BYCOMMAND, MF_CHECKED},
        {4242, MF_BYCOMMAND, (UINT)-1},
        {5, MF_BYPOSITION, (UINT)-1},
    };
    for (const Case &c : states)
        CHECK(GetMenuState(menu, c.id, c.flags) == c.state,
              "GetMenuState(%u, 0x%x) = 0x%x, expected 0x%x", c.id, c.flags,
              GetMenuState(menu, c.id, c.flags), c.state);

    CHECK_EQ(CmdFirst, GetMenuItemID(menu, 0));
    // The separator was appended with id 0, while an item with a submenu and a position past the
    // end both give -1.
    CHECK_EQ(0, GetMenuItemID(menu, 1));
    CHECK_EQ(-1, (int)GetMenuItemID(menu, 2));
    CHECK_EQ(-1, (int)GetMenuItemID(menu, 9));
    CHECK(GetSubMenu(menu, 2) == sub, "GetSubMenu");
    CHECK(GetSubMenu(menu, 0) == nullptr, "GetSubMenu of a plain item");

    // Check marks and graying by command, also inside the submenu; each call
    // returns the state before it.
    CHECK_EQ(MF_UNCHECKED, CheckMenuItem(menu, CmdFirst, MF_BYCOMMAND | MF_CHECKED));
    // The mark set by the call above is the previous state here.
    CHECK_EQ(MF_CHECKED, CheckMenuItem(menu, CmdFirst, MF_BYCOMMAND | MF_CHECKED));
    CHECK_EQ(MF_CHECKED, CheckMenuItem(menu, CmdInnerLast, MF_BYCOMMAND | MF_UNCHECKED));
    CHECK_EQ(-1, (int)CheckMenuItem(menu, 4242, MF_BYCOMMAND | MF_CHECKED));
    // Enabling clears the graying and leaves the check mark alone, so CmdSecond reads back as
    // MF_CHECKED below.
    CHECK_EQ(MF_GRAYED, EnableMenuItem(menu, CmdSecond, MF_BYCOMMAND | MF_ENABLED));
    CHECK_EQ(MF_ENABLED, EnableMenuItem(menu, CmdInner, MF_BYCOMMAND | MF_GRAYED));
    // The new setting replaces the old one instead of adding to it: MF_DISABLED becomes MF_GRAYED
    // alone, as the later read shows.
    CHECK_EQ(MF_DISABLED, EnableMenuItem(menu, CmdThird, MF_BYCOMMAND | MF_GRAYED));
    CHECK_EQ(-1, EnableMenuItem(menu, 4242, MF_BYCOMMAND | MF_GRAYED));
    CHECK_EQ(MF_CHECKED, GetMenuState(menu, CmdFirst, MF_BYCOMMAND));
    CHECK_EQ(MF_CHECKED, GetMenuState(menu, CmdSecond, MF_BYCOMMAND));
    CHECK_EQ(MF_GRAYED, GetMenuState(menu, CmdInner, MF_BYCOMMAND));
    CHECK_EQ(MF_GRAYED, GetMenuState(menu, CmdThird, MF_BYCOMMAND));
    CHECK_EQ(0, GetMenuState(menu, CmdInnerLast, MF_BYCOMMAND));

    // ModifyMenuA replaces the whole item: text, check mark and graying.
    CHECK(ModifyMenuA(menu, CmdInner, MF_BYCOMMAND | MF_STRING | MF_CHECKED, CmdInner, "Renamed"),
          "ModifyMenuA by command in a submenu");
    // CmdInner was grayed above, and the graying is gone because the new flags do not include it.
    CHECK_EQ(MF_CHECKED, GetMenuState(menu, CmdInner, MF_BYCOMMAND));
    CHECK(ModifyMenuA(menu, CmdSecond, MF_BYCOMMAND | MF_STRING, CmdSecond, "Second again"),
          "ModifyMenuA");
    CHECK_EQ(0, GetMenuState(menu, CmdSecond, MF_BYCOMMAND));
    CHECK(ModifyMenuA(menu, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED, CmdFirst, "Primo"),
          "ModifyMenuA by position");
    // The check mark set earlier on CmdFirst is dropped in the same way.
    CHECK_EQ(MF_GRAYED, GetMenuState(menu, CmdFirst, MF_BYCOMMAND));
    CHECK(!ModifyMenuA(menu, 4242, MF_BYCOMMAND | MF_STRING, 4242, "x"),
          "ModifyMenuA of a missing item");

    char text[32];
    // The result is the text's length without the terminating zero: 7 for "Renamed".
    CHECK_EQ(7, GetMenuStringA(menu, CmdInner, text, sizeof text, MF_BYCOMMAND));
    CHECK_STR("Renamed", text);
    // Too small a buffer: the text is cut, and every byte of it is written.
    WINE_DIFFERS("GetMenuStringA fills all of too small a buffer, with no terminating zero");
    CHECK_EQ(3, GetMenuStringA(menu, CmdInner, text, 4, MF_BYCOMMAND));
    // The comparison and the message both stop at four characters, since no zero need follow them
    // within the size passed.
    CHECK(std::strncmp(text, "Rena", 4) == 0, "cut text %.4s", text);
    CHECK_EQ(5, GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION));
    CHECK_STR("Primo", text);
    CHECK_EQ(3, GetMenuStringA(menu, 2, text, sizeof text, MF_BYPOSITION));
    CHECK_STR("Sub", text);
    // Without a buffer the call reports the length needed, 12 for "Second again".
    CHECK_EQ(12, GetMenuStringA(menu, CmdSecond, nullptr, 0, MF_BYCOMMAND));
    CHECK_EQ(0, GetMenuStringA(menu, 1, text, sizeof text, MF_BYPOSITION));
    CHECK_EQ(0, GetMenuStringA(menu, 4242, text, sizeof text, MF_BYCOMMAND));

    // Destroying the menu destroys the attached submenu with it.
    CHECK(IsMenu(sub), "submenu alive");
    CHECK(DestroyMenu(menu), "DestroyMenu");
    CHECK(!IsMenu(menu), "menu gone");
    CHECK(!IsMenu(sub), "submenu gone with it");
    // The stale handle is used on purpose here and below: both calls must report failure.
    CHECK_EQ(-1, GetMenuItemCount(menu));
    CHECK(!DestroyMenu(menu), "a second DestroyMenu fails");
}

// --- Popup tracking ---------------------------------------------------------------

static MessageLog OwnerLog;
// True just while TrackPopupMenu runs, so that messages from creating, activating or destroying
// the owner stay out of the log.
static bool InsideTrack;
// Must stay 0: a choice is posted to the queue, not sent while the menu is up.
static int CommandsWhileTracking;

// Called from the menu's own message loop inside TrackPopupMenu. It records and then passes the
// message on, so the default handling is the same with or without the log.
static LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && InsideTrack)
        ++CommandsWhileTracking;
    // The cursor's messages depend on where the pointer happens to be.
    if (InsideTrack && message != WM_TIMER && message != WM_SETCURSOR && message != WM_NCHITTEST &&
        message != WM_MOUSEMOVE)
        LogMessage(&OwnerLog, window, message);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Ends a menu that would otherwise wait for a user forever.
static void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD)
{
    // The menu's loop dispatches the timer message, so this runs on the thread that shows the
    // menu, the one whose menu EndMenu closes.
    EndMenu();
}

struct Choice {
    const char *name;
    UINT flags;
    // Unused entries are zero and are skipped when the keys are posted.
    WPARAM keys[4];
    // With TPM_RETURNCMD this is the chosen command id, or 0 for none.
    BOOL result;     // what TrackPopupMenu returns
    WPARAM command;  // the WM_COMMAND that waits in the queue afterwards, 0 none
    int highlights;  // WM_MENUSELECT of the keys that move the highlight
};

static void TestTracking()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ShellMenuOwner";
    RegisterClassA(&wc);
    // Hidden, like the program's main window.
    HWND owner = CreateWindowExA(0, "ShellMenuOwner", "owner", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, CmdFirst, "First");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, CmdSecond, "Second");

    WINE_DIFFERS("TrackPopupMenu without TPM_RETURNCMD returns TRUE when the menu is cancelled");
    // In the second case the first VK_DOWN highlights First, the next skips the separator to
    // Second, and VK_RETURN chooses it: two highlights, then command 501.
    static const Choice choices[] = {
        {"first", TPM_BOTTOMALIGN | TPM_RIGHTALIGN, {VK_DOWN, VK_RETURN}, TRUE, CmdFirst, 1},
        {"over the separator",
         TPM_BOTTOMALIGN | TPM_RIGHTALIGN,
         {VK_DOWN, VK_DOWN, VK_RETURN},
         TRUE,
         CmdSecond,
         2},
        {"return the id", TPM_RETURNCMD, {VK_DOWN, VK_DOWN, VK_RETURN}, CmdSecond, 0, 2},
        // Cancelled: still TRUE without TPM_RETURNCMD.
        {"escape", TPM_BOTTOMALIGN | TPM_RIGHTALIGN, {VK_ESCAPE}, TRUE, 0, 0},
        {"escape, return the id", TPM_RETURNCMD, {VK_ESCAPE}, 0, 0, 0},
    };
    for (const Choice &c : choices) {
        // The keys are queued before the menu opens because TrackPopupMenu does not return until
        // it has closed.
        for (WPARAM key : c.keys)
            if (key)
                PostMessageA(owner, WM_KEYDOWN, key, 0);
        // A timer without a window gets a new id from the system, which KillTimer needs later.
        UINT_PTR timer = SetTimer(nullptr, 0, 3000, Watchdog);
        OwnerLog.count = 0;
        CommandsWhileTracking = 0;
        SetForegroundWindow(owner);
        InsideTrack = true;
        BOOL result = TrackPopupMenu(menu, c.flags, 300, 200, 0, owner, nullptr);
        InsideTrack = false;
        KillTimer(nullptr, timer);
        CHECK(result == c.result, "%s: TrackPopupMenu returned %d", c.name, result);
        CHECK(CommandsWhileTracking == 0, "%s: WM_COMMAND was sent during tracking", c.name);
        MSG msg;
        // Removing the command here keeps it from being taken for the next case's result.
        bool queued = PeekMessageA(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE) != 0;
        CHECK(queued == (c.command != 0), "%s: WM_COMMAND queued %d", c.name, queued);
        if (queued && c.command) {
            CHECK_EQ(c.command, msg.wParam);
            // A menu's WM_COMMAND has lParam 0, where a control would pass its window handle.
            CHECK_EQ(0, msg.lParam);
        }
        // What the owner hears while the menu is up.
        MessageLog expected = {};
        HWND windows[8] = {owner};
        // The expected order is the opening messages, one WM_MENUSELECT per highlight, then the
        // closing ones. The WM_MENUSELECT among the latter comes from the menu closing, so
        // highlights does not count it. The longest case makes 3 + 2 + 3 = 8 entries, within the
        // 16 of sequence.
        const UINT opening[] = {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP};
        const UINT closing[] = {WM_UNINITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP};
        for (UINT m : opening)
            LogMessage(&expected, owner, m);
        for (int i = 0; i < c.highlights; ++i)
            LogMessage(&expected, owner, WM_MENUSELECT);
        for (UINT m : closing)
            LogMessage(&expected, owner, m);
        ExpectedMessage sequence[16];
        for (int i = 0; i < expected.count; ++i)
            sequence[i] = ExpectedMessage{0, expected.messages[i]};
        CheckSequenceAt(__FILE__, __LINE__, c.name, &OwnerLog, sequence, expected.count, windows);
        // Empties the queue so that a key left unread cannot steer the next case's menu.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    CHECK(!TrackPopupMenu((HMENU)(UINT_PTR)0x4242, 0, 0, 0, 0, owner, nullptr), "an invalid menu");
    // The menu is attached to no window, so destroying the owner would not free it.
    DestroyMenu(menu);
    DestroyWindow(owner);
}

int main()
{
    TestStates();
    TestTracking();
    return CheckSummary("shell_menus");
}
