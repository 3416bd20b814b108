// The shell part of the simulated layer, where the conformance programs
// cannot reach: the control interface (staging, blocking, responders, tray
// clicks) and the decoding of the program's own icons and dialogs.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "simwin.h"

namespace {

// Written in mixed case on purpose: some tests name the same key in other spellings and must still
// reach it.
const char *const Key = "Software\\Shell Test\\Settings";

DWORD QueryDword(HKEY key, const char *name, LONG *status)
{
    // The start value makes untouched bytes visible: whatever the query does not write still reads
    // as part of 0xDEADBEEF. It is returned even when the query fails, so that callers can check
    // this too.
    DWORD value = 0xDEADBEEF, size = 4;
    *status =
        RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE *>(&value), &size);
    return value;
}

// Creates the key if it is missing, so it can be used for staged and for new keys. The caller
// closes the handle; after a failure it is null and the test is already marked as failed.
HKEY OpenKey(const char *path, DWORD *disposition = nullptr)
{
    HKEY key = nullptr;
    DWORD d = 0;
    // The class parameter of RegCreateKeyExA is a pointer to non-const char, so a string literal
    // cannot be passed directly.
    char noClass[] = "";
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, noClass, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &d),
              ERROR_SUCCESS);
    if (disposition)
        *disposition = d;
    return key;
}

// --- Registry ------------------------------------------------------------------

TEST(SimwinRegistry, StagedValuesOfAnyTypeReadAsTheProgramReadsThem)
{
    // The query copies stored bytes as they are, whatever the type, into a little-endian DWORD. So
    // the big-endian 7 reads as 0x07000000. Two bytes {9, 0} replace only the low half and give
    // 0xDEAD0009. Eight bytes do not fit into four: the answer is ERROR_MORE_DATA and nothing is
    // written. An empty value succeeds and writes nothing either.
    const struct {
        const char *name;
        DWORD type;
        std::vector<uint8_t> bytes;
        LONG status;
        // What the caller's variable holds after the call, including bytes that were not written.
        DWORD value;
    } cases[] = {
        {"Dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}, ERROR_SUCCESS, 0x12345678},
        {"BinaryFour", REG_BINARY, {1, 2, 3, 4}, ERROR_SUCCESS, 0x04030201},
        {"BigEndian", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 7}, ERROR_SUCCESS, 0x07000000},
        {"Eight", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}, ERROR_MORE_DATA, 0xDEADBEEF},
        {"Short", REG_DWORD, {9, 0}, ERROR_SUCCESS, 0xDEAD0009},
        {"Empty", REG_BINARY, {}, ERROR_SUCCESS, 0xDEADBEEF},
    };
    for (const auto &c : cases)
        simwin::RegStage(HKEY_CURRENT_USER, Key, c.name, c.type, c.bytes);
    HKEY key = OpenKey(Key);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LONG status;
        DWORD value = QueryDword(key, c.name, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(value, c.value);
    }
    LONG status;
    // A missing value has its own error, unlike the empty one above, which is found and succeeds.
    QueryDword(key, "Absent", &status);
    EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

// The complete list of names is compared, so the key must hold no values when this test starts.
TEST(SimwinRegistry, WritesAreSeenByTheControlInCreationOrder)
{
    HKEY key = OpenKey(Key);
    // Creation order differs here from alphabetical order, which would put alpha first and Zulu
    // last, so a sorted list would be noticed.
    const char *names[] = {"Zulu", "alpha", "Mike"};
    for (DWORD i = 0; i < 3; ++i)
        RegSetValueExA(key, names[i], 0, REG_DWORD, reinterpret_cast<BYTE *>(&i), 4);
    DWORD again = 9;
    // Value names ignore case, so this overwrites Zulu. It adds no fourth name, and the entry
    // keeps its place and its first spelling.
    RegSetValueExA(key, "ZULU", 0, REG_DWORD, reinterpret_cast<BYTE *>(&again), 4);
    RegCloseKey(key);
    EXPECT_EQ(simwin::RegValueNames(HKEY_CURRENT_USER, "software\\shell test\\SETTINGS"),
              (std::vector<std::string>{"Zulu", "alpha", "Mike"}));
    DWORD type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(simwin::RegRead(HKEY_CURRENT_USER, Key, "zulu", &type, &data));
    EXPECT_EQ(type, DWORD(REG_DWORD));
    // The 9 of the second write as four little-endian bytes; the first write had stored 0 there.
    EXPECT_EQ(data, (std::vector<uint8_t>{9, 0, 0, 0}));
    EXPECT_FALSE(simwin::RegRead(HKEY_CURRENT_USER, Key, "November", &type, &data));
    // The parent was never created by name; it came into being on the way to Key.
    EXPECT_TRUE(simwin::RegKeyExists(HKEY_CURRENT_USER, "Software\\Shell Test"));
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_LOCAL_MACHINE, Key));
}

TEST(SimwinRegistry, DeletedTreeIsGoneAndItsOpenHandlesSaySo)
{
    DWORD disposition = 0;
    // REG_CREATED_NEW_KEY shows that the key did not exist before. The handle is kept open across
    // the deletion below.
    HKEY inner = OpenKey("Software\\Shell Test\\Settings\\Inner", &disposition);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    simwin::RegDeleteTree(HKEY_CURRENT_USER, "Software\\Shell Test");
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, Key));
    DWORD one = 1;
    // The handle outlives its key: writing through it reports ERROR_KEY_DELETED, not an invalid
    // handle.
    EXPECT_EQ(RegSetValueExA(inner, "Late", 0, REG_DWORD, reinterpret_cast<BYTE *>(&one), 4),
              ERROR_KEY_DELETED);
    // A handle to a deleted key still has to be closed, and that works once. The second close
    // finds no such handle.
    EXPECT_EQ(RegCloseKey(inner), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(inner), ERROR_INVALID_HANDLE);
    // The same path can be made again, as a new key that brings back no old values.
    HKEY again = OpenKey(Key, &disposition);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    EXPECT_TRUE(simwin::RegValueNames(HKEY_CURRENT_USER, Key).empty());
    RegCloseKey(again);
}

TEST(SimwinRegistry, BlockedKeyAndInjectedFailureRefuseCreateAndOpen)
{
    // Makes sure the key exists, so that the refusals below come from the block and not from a
    // missing key.
    simwin::RegStageDword(HKEY_CURRENT_USER, Key, "Version", 250);
    simwin::RegBlockKey(HKEY_CURRENT_USER, "SOFTWARE\\shell test\\settings");
    HKEY key = nullptr;
    char noClass[] = "";
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, Key, 0, noClass, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, Key, 0, KEY_READ, &key), ERROR_ACCESS_DENIED);
    // Reached step by step from a parent it is refused as well.
    HKEY parent = OpenKey("Software\\Shell Test");
    // The block belongs to the key and not to the path string used to reach it. The parent still
    // opens, and a missing sibling gives ERROR_FILE_NOT_FOUND, not ERROR_ACCESS_DENIED.
    EXPECT_EQ(RegOpenKeyExA(parent, "Settings", 0, KEY_READ, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExA(parent, "Other", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    RegCloseKey(parent);

    // Only the next create fails, and it must not leave a key behind. OpenKey then makes the same
    // key with the same function and expects success.
    simwin::FailNext(simwin::Op::RegCreateKeyExA);
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Free", 0, noClass, 0, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_ACCESS_DENIED);
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, "Software\\Free"));
    HKEY free = OpenKey("Software\\Free");
    RegCloseKey(free);
}

// --- Resources -------------------------------------------------------------------

const uint32_t Cyan = 0xFF00FFFF, Teal = 0xFF008080, Black = 0xFF000000, Navy = 0xFF000080,
               Grey = 0xFFC0C0C0, White = 0xFFFFFFFF;

// The colour has alpha in the top byte and blue in the lowest, the opposite order of red and blue
// to a COLORREF: Navy is 0xFF000080 here.
struct PixelCase {
    int x, y;
    uint32_t argb;  // 0: transparent
};

// Takes the caller's file and line so that a failure points to the icon's entry in the test and
// not into this helper. A failing ASSERT leaves only the helper, so the remaining icons are still
// checked.
void ExpectPixels(int id, int size, const std::vector<PixelCase> &pixels, const char *file,
                  int line)
{
    SCOPED_TRACE(testing::Message() << "icon " << id << ", from " << file << ":" << line);
    HICON icon = LoadIconA(simwin::ProgramInstance(), MAKEINTRESOURCEA(id));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(simwin::IconResourceId(icon), id);
    simwin::IconImage image = simwin::IconPixels(icon);
    // The sizes are asserted before any pixel is read, because the coordinates below are meant for
    // a picture of exactly this size.
    ASSERT_EQ(image.width, size);
    ASSERT_EQ(image.height, size);
    for (const PixelCase &p : pixels) {
        SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
        uint32_t got = image.At(p.x, p.y);
        // For a transparent pixel only the alpha counts; its colour bits may be anything.
        if (p.argb == 0)
            EXPECT_EQ(got >> 24, 0u);
        else
            EXPECT_EQ(got, p.argb);
    }
}

// Icon rows are stored from the bottom up, so a decoder can easily turn the picture over. White at
// the top and left against black at the bottom and right of icon 2 would show that, as would the
// marked cells in opposite corners of icons 28 and 25.
TEST(SimwinResources, ProgramIconsDecodeToTheirPictures)
{
    // The application icon: bevel, navy and grey frames, a cyan square cut in four.
    ExpectPixels(2, 32,
                 {{5, 0, White},
                  {0, 5, White},
                  {5, 31, Black},
                  {31, 5, Black},
                  {1, 1, Navy},
                  {2, 2, Grey},
                  {8, 8, Cyan},
                  {16, 8, Black},
                  {8, 15, Black},
                  {24, 24, Cyan}},
                 __FILE__, __LINE__);
    // 2 x 2, top-left cell marked (id 28) and bottom-right (id 25).
    ExpectPixels(
        28, 16,
        {{0, 0, Black}, {3, 3, Teal}, {11, 3, Cyan}, {8, 3, Black}, {3, 7, Black}, {11, 11, Cyan}},
        __FILE__, __LINE__);
    // The counterpart of icon 28: here teal is at the bottom right and cyan at the top left.
    ExpectPixels(25, 16, {{3, 3, Cyan}, {11, 11, Teal}}, __FILE__, __LINE__);
    // 1 x 3: the box covers rows 4 to 11 only; outside it is transparent.
    ExpectPixels(24, 16, {{7, 0, 0}, {7, 15, 0}, {2, 7, Teal}, {7, 7, Cyan}, {0, 4, Black}},
                 __FILE__, __LINE__);
    // The turned-off picture: one teal cell in a black frame.
    ExpectPixels(301, 16, {{0, 0, Black}, {15, 15, Black}, {7, 7, Teal}, {1, 14, Teal}}, __FILE__,
                 __LINE__);
}

TEST(SimwinResources, IconsAreSharedPerIdAndStockOnesStable)
{
    HINSTANCE instance = simwin::ProgramInstance();
    // Loading an id twice gives the same handle, so callers share it and comparing handles is
    // enough to compare icons.
    EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(7)), LoadIconA(instance, MAKEINTRESOURCEA(7)));
    EXPECT_NE(LoadIconA(instance, MAKEINTRESOURCEA(7)), LoadIconA(instance, MAKEINTRESOURCEA(8)));
    EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(38)), nullptr);
    // A name of the form "#7" means the numeric id 7 and must lead to the same shared icon.
    EXPECT_EQ(LoadIconA(instance, "#7"), LoadIconA(instance, MAKEINTRESOURCEA(7)));
    HICON stock = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), stock);
    EXPECT_EQ(simwin::IconPixels(stock).width, 32);
    // Id 2 is an icon of the program, but a null instance asks for the system's icons, and the
    // program's are not searched then.
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(2)), nullptr);
}

// The IDC_ constants are numeric ids packed into a pointer, and CursorId gives that number back.
TEST(SimwinResources, CursorsTellWhichTheyAre)
{
    const struct {
        LPCSTR id;
        int number;
    } cursors[] = {{IDC_ARROW, 32512},
                   {IDC_SIZE, 32640},
                   {IDC_SIZEALL, 32646},
                   {IDC_SIZENWSE, 32642},
                   {IDC_IBEAM, 32513}};
    for (const auto &c : cursors) {
        SCOPED_TRACE(c.number);
        HCURSOR cursor = LoadCursorA(nullptr, c.id);
        ASSERT_NE(cursor, nullptr);
        // System cursors are shared: a second load gives the same handle.
        EXPECT_EQ(LoadCursorA(nullptr, c.id), cursor);
        EXPECT_EQ(simwin::CursorId(cursor), c.number);
    }
    // IDI_APPLICATION has the same number as IDC_ARROW, 32512, so this also shows that an icon
    // handle is not taken for a cursor.
    EXPECT_EQ(simwin::CursorId(LoadIconA(nullptr, IDI_APPLICATION)), 0);
    // The system cursors are found only with a null instance.
    EXPECT_EQ(LoadCursorA(simwin::ProgramInstance(), IDC_ARROW), nullptr);
}

// --- Windows for the tray, menus and dialogs --------------------------------------

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Filled by LoggingProc and OkOnlyProc and shared by the tests below, so a test clears it right
// before the step whose messages it counts.
std::vector<Received> Log;

LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Leaves out the messages that creating, painting and activating a window bring along, so that
    // exact counts of log entries are possible.
    if (message == WM_COMMAND || message >= WM_APP)
        Log.push_back({message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

// The window stays hidden and serves as owner and message target. The result of RegisterClassA is
// not checked, so a call that finds the class already registered goes on to create its window.
HWND MakeWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = LoggingProc;
    wc.hInstance = simwin::ProgramInstance();
    wc.lpszClassName = "ShellTestWindow";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "ShellTestWindow", "test", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                           simwin::ProgramInstance(), nullptr);
}

// A complete record for one icon; tests then change single fields. The window and the id together
// name the icon in later calls.
NOTIFYICONDATAA TrayRecord(HWND window, UINT id, const char *tip)
{
    NOTIFYICONDATAA data = {};
    // Shell_NotifyIconA tells the versions of this structure apart by the size given here. In the
    // first version the tip has room for 64 characters.
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = id;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_APP + 6;
    data.hIcon = LoadIconA(simwin::ProgramInstance(), MAKEINTRESOURCEA(2));
    // Copies at most what fits and ends the text with a zero, however long the tip is.
    lstrcpynA(data.szTip, tip, sizeof data.szTip);
    return data;
}

// --- Tray --------------------------------------------------------------------------

TEST(SimwinTray, IconsAreKeptPerWindowAndIdWithOnlyTheFlaggedFieldsChanged)
{
    HWND window = MakeWindow();
    NOTIFYICONDATAA first = TrayRecord(window, 666, "First");
    NOTIFYICONDATAA second = TrayRecord(window, 667, std::string(80, 'x').c_str());
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &first));
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &second));
    // The pair of window and id is already there, so a second add is refused; changes go through
    // NIM_MODIFY.
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &first));
    // Only the icon is flagged now, so the tip written below must be ignored although it is in the
    // record.
    first.uFlags = NIF_ICON;
    first.hIcon = LoadIconA(simwin::ProgramInstance(), MAKEINTRESOURCEA(301));
    lstrcpyA(first.szTip, "Not applied");
    ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &first));
    std::vector<simwin::TrayIcon> icons = simwin::TrayIcons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(simwin::IconResourceId(icons[0].icon), 301);
    EXPECT_EQ(icons[0].tip, "First");
    EXPECT_EQ(icons[0].callbackMessage, UINT(WM_APP + 6));
    // 63 of the 80 characters are left: the 64 of the first version include the closing zero.
    EXPECT_EQ(icons[1].tip, std::string(63, 'x'));
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &second));
    EXPECT_EQ(simwin::TrayIcons().size(), 1u);
}

TEST(SimwinTray, RefusedCallsLeaveNoIcon)
{
    HWND window = MakeWindow();
    NOTIFYICONDATAA data = TrayRecord(window, 1, "tip");
    // A size that belongs to no version of the structure, so the call is refused.
    data.cbSize = 40;
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &data));
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    // The size is correct again by now, so this refusal comes from the injected failure alone. It
    // is used up by one call, and the same record is accepted at the end.
    simwin::FailNext(simwin::Op::Shell_NotifyIconA);
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &data));
    EXPECT_TRUE(simwin::TrayIcons().empty());
    EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
}

TEST(SimwinTray, ClickSendsTheCallbackWithIdAndMouseMessage)
{
    HWND window = MakeWindow();
    NOTIFYICONDATAA data = TrayRecord(window, 666, "tip");
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    Log.clear();
    simwin::ClickTrayIcon(666, WM_RBUTTONDOWN);
    ASSERT_EQ(Log.size(), 1u);  // sent: there before ClickTrayIcon returns
    EXPECT_EQ(Log[0].message, UINT(WM_APP + 6));
    EXPECT_EQ(Log[0].wParam, WPARAM(666));
    EXPECT_EQ(Log[0].lParam, LPARAM(WM_RBUTTONDOWN));
    // No icon has the id 667, so nothing is sent and the log stays as it was.
    simwin::ClickTrayIcon(667, WM_LBUTTONDOWN);
    EXPECT_EQ(Log.size(), 1u);
}

// --- Menus -------------------------------------------------------------------------

HMENU MenuWithSubmenu(HMENU *sub)
{
    // The submenu belongs to the menu once it is appended, so destroying the menu destroys both.
    // The caller gets its handle through sub only to compare and inspect it.
    HMENU menu = CreatePopupMenu();
    *sub = CreatePopupMenu();
    AppendMenuA(*sub, MF_STRING | MF_CHECKED, 20, "Inner");
    AppendMenuA(menu, MF_STRING, 10, "Plain");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 11, "Grayed");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // With MF_POPUP the id parameter carries the handle of the submenu.
    AppendMenuA(menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(*sub), "Sub");
    return menu;
}

TEST(SimwinMenus, ItemsAndLiveMenusAsTheControlSeesThem)
{
    int before = simwin::LiveMenuCount();
    HMENU sub;
    HMENU menu = MenuWithSubmenu(&sub);
    // The submenu counts as a menu of its own, hence two.
    EXPECT_EQ(simwin::LiveMenuCount(), before + 2);
    std::vector<simwin::MenuItem> items = simwin::MenuItems(menu);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].id, 10u);
    EXPECT_EQ(items[0].text, "Plain");
    EXPECT_TRUE(items[1].grayed);
    EXPECT_TRUE(items[2].separator);
    EXPECT_EQ(items[3].submenu, sub);
    EXPECT_EQ(items[3].text, "Sub");
    EXPECT_TRUE(simwin::MenuItems(sub)[0].checked);
    // Modifying the submenu item into a plain one destroys the submenu.
    ASSERT_TRUE(ModifyMenuA(menu, 3, MF_BYPOSITION | MF_STRING, 12, "No longer a submenu"));
    EXPECT_FALSE(simwin::IsLiveMenu(sub));
    DestroyMenu(menu);
    // Back at the start: the submenu went with ModifyMenuA, the menu with DestroyMenu.
    EXPECT_EQ(simwin::LiveMenuCount(), before);
}

// Without TPM_RETURNCMD the result is TRUE whatever was chosen, and the choice arrives as a posted
// WM_COMMAND. With the flag the result is the id itself, 10, or 0 after a cancel, and nothing is
// posted. A grayed or unknown id counts as no choice.
TEST(SimwinMenus, ResponderChoosesAndTheCommandIsPosted)
{
    HWND owner = MakeWindow();
    HMENU sub;
    HMENU menu = MenuWithSubmenu(&sub);
    const struct {
        const char *name;
        // What the responder returns: the id of the item picked, 0 to cancel.
        UINT choice;
        UINT flags;
        BOOL result;
        int posted;  // the WM_COMMAND id that arrives, 0 none
    } cases[] = {
        {"plain item", 10, TPM_BOTTOMALIGN | TPM_RIGHTALIGN, TRUE, 10},
        {"item in the submenu", 20, 0, TRUE, 20},
        {"cancel", 0, 0, TRUE, 0},
        {"grayed item", 11, 0, TRUE, 0},
        {"unknown id", 99, 0, TRUE, 0},
        {"returned, not posted", 10, TPM_RETURNCMD, 10, 0},
        {"cancel with TPM_RETURNCMD", 0, TPM_RETURNCMD, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Stands in for the user and runs inside TrackPopupMenu. It refers to the current case, so
        // it is set anew in each pass.
        simwin::SetMenuResponder([&](const simwin::TrackedMenu &tracked) {
            EXPECT_EQ(tracked.menu, menu);
            EXPECT_EQ(tracked.owner, owner);
            EXPECT_EQ(tracked.flags, c.flags);
            EXPECT_EQ(tracked.x, 300);
            EXPECT_EQ(tracked.y, 200);
            return c.choice;
        });
        Log.clear();
        EXPECT_EQ(TrackPopupMenu(menu, c.flags, 300, 200, 0, owner, nullptr), c.result);
        EXPECT_TRUE(Log.empty());  // posted, not sent
        // Delivers the posted messages. Before this the log must be empty, after it the command
        // has reached LoggingProc.
        simwin::Pump();
        if (c.posted) {
            ASSERT_EQ(Log.size(), 1u);
            EXPECT_EQ(Log[0].message, UINT(WM_COMMAND));
            EXPECT_EQ(Log[0].wParam, WPARAM(c.posted));
            // A command from a menu has lParam 0; one from a control carries the window handle of
            // that control.
            EXPECT_EQ(Log[0].lParam, 0);
        } else {
            EXPECT_TRUE(Log.empty());
        }
    }
    // Cancelled and refused choices are recorded too, since the menu was shown: seven in all.
    EXPECT_EQ(simwin::TrackedMenus().size(), sizeof cases / sizeof cases[0]);
}

TEST(SimwinMenus, TimeGoesOnWhileTheMenuIsOpenAndNoSecondMenuOpens)
{
    HWND owner = MakeWindow();
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 10, "Plain");
    DWORD opened = simwin::Now(), closed = 0;
    // Starts as TRUE so that the check below also fails if the responder never runs.
    BOOL nested = TRUE;
    int ticks = 0;
    // Due at 250, in the middle of the 500 that pass while the menu is open.
    simwin::ScheduleAfter(250, [&] { ++ticks; });
    simwin::SetMenuResponder([&](const simwin::TrackedMenu &) {
        simwin::Advance(500);
        // A second menu while one is open is refused at once. It does not reach the responder,
        // which would otherwise call itself again, and it is not recorded.
        nested = TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr);
        closed = simwin::Now();
        return UINT(0);
    });
    TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr);
    EXPECT_EQ(closed - opened, 500u);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(nested);
    EXPECT_EQ(simwin::TrackedMenus().size(), 1u);
}

// --- Dialogs ------------------------------------------------------------------------

INT_PTR CALLBACK OkOnlyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The value given to DialogBoxParamA arrives as lParam and is kept in the window's user data
    // until the dialog ends.
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        Log.push_back({message, wParam, lParam});
        // Only OK ends the dialog, with 1 plus the stored value, so 41 comes back as 42. Other
        // commands are logged and the dialog stays open. Adding 1 keeps the result for a stored 0
        // apart from 0.
        if (LOWORD(wParam) == IDOK)
            EndDialog(dialog, 1 + GetWindowLongPtrA(dialog, GWLP_USERDATA));
        return TRUE;
    }
    return FALSE;
}

// No responder is set here, so the built-in one has to close the dialog, and it does so by
// pressing the default button.
TEST(SimwinDialogs, DefaultResponderPressesTheDefaultButton)
{
    HWND owner = MakeWindow();
    Log.clear();
    EXPECT_EQ(
        DialogBoxParamA(simwin::ProgramInstance(), MAKEINTRESOURCEA(700), owner, OkOnlyProc, 41),
        42);
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].wParam, MAKEWPARAM(IDOK, BN_CLICKED));
    // A command from a button carries its window handle here.
    EXPECT_NE(Log[0].lParam, 0);
    EXPECT_EQ(simwin::OpenDialog(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // For 701 no dialog can be made. The result is then -1, and the procedure has no part in it.
    EXPECT_EQ(
        DialogBoxParamA(simwin::ProgramInstance(), MAKEINTRESOURCEA(701), owner, OkOnlyProc, 0),
        -1);
}

TEST(SimwinDialogs, ResponderSeesTheControlsAndDrivesTheDialog)
{
    HWND owner = MakeWindow();
    // Keeps the handle beyond the responder, to check that the window is gone once DialogBoxParamA
    // has returned.
    HWND seen = nullptr;
    simwin::SetDialogResponder([&](HWND dialog) {
        seen = dialog;
        EXPECT_EQ(simwin::OpenDialog(), dialog);
        // A modal dialog disables its owner while it is open; the last check of the test sees it
        // enabled again.
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_TRUE(IsWindowVisible(dialog));
        std::vector<simwin::ControlInfo> controls = simwin::DialogControls(dialog);
        // Later checks go up to index 19, so the count is asserted first. A failing ASSERT returns
        // from the lambda only, and the dialog is then still open.
        ASSERT_EQ(controls.size(), 21u);
        // The tall OK button along the right edge: 321, 13, 17, 232 in units of 7 x 13.
        EXPECT_EQ(controls[0].className, "Button");
        // Dialog units become pixels as x * 7 / 4 and y * 13 / 8, and MulDiv rounds to the
        // nearest: 321 gives 561.75 and so 562, 13 gives 21, the width 17 gives 30 and the height
        // 232 gives 377.
        EXPECT_EQ(controls[0].rect.left, MulDiv(321, 7, 4));
        EXPECT_EQ(controls[0].rect.top, MulDiv(13, 13, 8));
        EXPECT_EQ(controls[0].rect.right - controls[0].rect.left, MulDiv(17, 7, 4));
        EXPECT_EQ(controls[0].rect.bottom - controls[0].rect.top, MulDiv(232, 13, 8));
        EXPECT_EQ(controls[2].id, -1);
        EXPECT_EQ(controls[19].className, "Edit");
        EXPECT_EQ(controls[19].exStyle & WS_EX_CLIENTEDGE, DWORD(WS_EX_CLIENTEDGE));
        // The disabled panels take neither the focus nor typing.
        HWND panel = GetDlgItem(dialog, 106);
        char before[64], after[64];
        GetWindowTextA(panel, before, sizeof before);
        // The click comes first because it would move the focus to an enabled control, and the
        // typed key would then follow it there.
        simwin::LeftClick(panel, 5, 5);
        simwin::KeyPress(panel, 'Q');
        simwin::Pump();
        GetWindowTextA(panel, after, sizeof after);
        EXPECT_STREQ(before, after);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
        // Escape and the close box send IDCANCEL, which this procedure ignores.
        Log.clear();
        simwin::KeyPress(dialog, VK_ESCAPE);
        simwin::CloseBox(dialog);
        simwin::Pump();
        // One entry for Escape and one for the close box.
        ASSERT_EQ(Log.size(), 2u);
        EXPECT_EQ(Log[0].wParam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        EXPECT_EQ(Log[1].wParam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        // Still open, since OkOnlyProc calls EndDialog for IDOK only.
        EXPECT_EQ(simwin::OpenDialog(), dialog);
        // A group box is no button to press.
        simwin::ClickButton(dialog, 101);
        EXPECT_EQ(Log.size(), 2u);
        // Return presses the default button, OK. That ends the dialog, which a responder has to do
        // before it returns.
        simwin::KeyPress(dialog, VK_RETURN);
    });
    // 6 is the stored value, so the result after OK is 7.
    EXPECT_EQ(
        DialogBoxParamA(simwin::ProgramInstance(), MAKEINTRESOURCEA(705), owner, OkOnlyProc, 6), 7);
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST(SimwinDialogs, TimeGoesOnWhileTheDialogIsOpen)
{
    int fired = 0;
    DWORD start = simwin::Now();
    // Due at 300, within the 1000 that the responder lets pass, so it must fire before the dialog
    // is closed.
    simwin::ScheduleAfter(300, [&] { ++fired; });
    simwin::SetDialogResponder([&](HWND dialog) {
        simwin::Advance(1000);
        EXPECT_EQ(fired, 1);
        simwin::ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(
        DialogBoxParamA(simwin::ProgramInstance(), MAKEINTRESOURCEA(700), nullptr, OkOnlyProc, 0),
        1);
    // Exactly the time the responder spent: opening and closing the dialog add none.
    EXPECT_EQ(simwin::Now() - start, 1000u);
}

TEST(SimwinDialogsDeathTest, ResponderThatLeavesTheDialogOpenFailsTheTest)
{
    // The statement runs in a child process, so its end does not take this test program with it.
    // The text must appear in what the child writes to stderr.
    EXPECT_DEATH(
        {
            simwin::SetDialogResponder([](HWND) {});
            DialogBoxParamA(simwin::ProgramInstance(), MAKEINTRESOURCEA(700), nullptr, OkOnlyProc,
                            0);
        },
        "still open after its responder returned");
}

// --- Colour dialog ----------------------------------------------------------------------

TEST(SimwinColorDialog, OkTakesTheChosenColourCancelKeepsTheOld)
{
    // ChooseColorA expects an array of 16 custom colours owned by the caller, and writes changes
    // back into it.
    COLORREF custom[16] = {};
    // The responder is shown rgbResult as the program set it, also in the row without CC_RGBINIT,
    // so startSeen is the same in all three.
    const struct {
        const char *name;
        DWORD flags;
        bool ok;
        COLORREF startSeen;  // what the dialog starts from
        COLORREF result;
    } cases[] = {
        {"OK", CC_RGBINIT | CC_FULLOPEN, true, 0x123456, 0x00ABCDEF},
        {"Cancel", CC_RGBINIT | CC_FULLOPEN, false, 0x123456, 0x123456},
        {"OK without CC_RGBINIT", CC_FULLOPEN, true, 0x123456, 0x00ABCDEF},
    };
    int count = simwin::ColorDialogCount();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CHOOSECOLORA cc = {};
        cc.lStructSize = sizeof cc;
        cc.rgbResult = 0x123456;
        cc.lpCustColors = custom;
        cc.Flags = c.flags;
        simwin::SetColorResponder([&](CHOOSECOLORA &shown) {
            EXPECT_EQ(shown.rgbResult, c.startSeen);
            EXPECT_EQ(shown.Flags, c.flags);
            // Chosen even when the case ends in Cancel, so that the old colour in cc afterwards
            // proves the choice was dropped.
            shown.rgbResult = 0x00ABCDEF;
            shown.lpCustColors[3] = 0x00FF00FF;
            simwin::Advance(100);
            return c.ok;
        });
        EXPECT_EQ(ChooseColorA(&cc), c.ok ? TRUE : FALSE);
        EXPECT_EQ(cc.rgbResult, c.result);
        EXPECT_EQ(custom[3], COLORREF(0x00FF00FF));  // custom colours are kept even on Cancel
        // Cleared so that the next pass sees its own write and not that of this one.
        custom[3] = 0;
    }
    // The cancelled dialog counts as well, because it was shown.
    EXPECT_EQ(simwin::ColorDialogCount(), count + 3);
    // The injected failure comes before any dialog is shown: the colour stays as it was and the
    // count does not move.
    simwin::FailNext(simwin::Op::ChooseColorA);
    CHOOSECOLORA failing = {};
    failing.lStructSize = sizeof failing;
    failing.rgbResult = 0x123456;
    failing.lpCustColors = custom;
    EXPECT_FALSE(ChooseColorA(&failing));
    EXPECT_EQ(failing.rgbResult, COLORREF(0x123456));
    EXPECT_EQ(simwin::ColorDialogCount(), count + 3);
}

}  // namespace
