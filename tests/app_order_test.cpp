// Start-up and shutdown in message order: which window hears what, how it
// got there and how deeply nested, with the program's state at the points
// in between where the messages alone don't show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/checks.h"
#include "support/program.h"

namespace {

using simwin::Delivery;

// The values index the roles table in Describe, so the two must keep the same order.
enum Role { Main, PagerWnd, Other };

// Not a message: marks where a scan of the desktop's windows began, between
// the messages logged before and after it.
const UINT Scan = 0xFFFFFFFFu;

// One step of an order. ExpectOrder turns it into text with Describe, the same function that
// renders the logged messages, so all four fields take part in the comparison, except for a Scan
// step, where only the message counts.
struct Expected {
    Role to;
    UINT message;
    Delivery how;
    int depth;
};

// The messages an order is made of; any of them to any window counts, so a
// stray one shows up as a difference.
struct Order {
    // Messages to look for even when no step names them. Listing WM_TIMER here without a WM_TIMER
    // step states that no tick may arrive; Watched adds the messages that the steps do name.
    std::vector<UINT> watched;
    std::vector<Expected> steps;
};

// The handles that tell a logged message's window apart. They are compared when the log is read,
// not when a message arrives, so a test may fill them in after the messages were logged but before
// ExpectOrder.
struct Roles {
    HWND main = nullptr;
    HWND pager = nullptr;
};

// Gives the text used in the side-by-side table and in failure messages. A message missing from
// the table still gets a distinct name, its number in hex: 0x0400 prints as "0x0400".
std::string MessageName(UINT message)
{
    static const struct {
        UINT message;
        const char *name;
    } names[] = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_SIZE, "WM_SIZE"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUERYENDSESSION, "WM_QUERYENDSESSION"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_TIMER, "WM_TIMER"},
    };
    for (const auto &n : names)
        if (n.message == message)
            return n.name;
    // Room for "0x", the eight digits a 32-bit value can need, and the terminator: 11 characters
    // at most.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", message);
    return hex;
}

// Makes one comparable line of a step, such as "pager WM_TIMER dispatched depth 0". Expected and
// logged steps both pass through here, so equal text is what counts as an equal step.
std::string Describe(Role to, UINT message, Delivery how, int depth)
{
    // Returns before the role, delivery and depth are used, so the values that fill those places
    // in a Scan step have no effect on the comparison.
    if (message == Scan)
        return "-- scan of the windows --";
    // Indexed by the numeric values of Role and Delivery; a new or moved enumerator needs the same
    // change here.
    static const char *roles[] = {"main", "pager", "other"};
    static const char *hows[] = {"sent", "posted", "dispatched"};
    return std::string(roles[to]) + " " + MessageName(message) + " " + hows[(int)how] + " depth " +
           std::to_string(depth);
}

// The message log with scans in it, from the main and pager windows' point of view.
class Watch {
  public:
    // Begins a fresh list of scans together with the message log. The positions in scans_ only
    // mean something against the log they were taken from.
    void Start()
    {
        scans_.clear();
        simwin::StartMessageLog();
        // The hook holds a pointer to this Watch, so Stop has to run before the object goes away.
        // The fixture's TearDown sees to that even when a failed ASSERT ends a test early.
        simwin::SetEnumerationHook([this](int index, HWND) {
            // The hook is called with the index of a window within the scan; taking only index 0
            // records a scan once however many windows it goes through.
            if (index != 0)
                return;
            // The log's size is the index the next message will get. With three messages logged, 3
            // is stored, which puts the scan between log[2] and log[3].
            scans_.push_back(simwin::MessageLog().size());
            if (onScan_)
                onScan_();
        });
    }
    // Ends the recording but keeps what was recorded: the tests call Mark and ExpectOrder after
    // this.
    void Stop()
    {
        simwin::SetEnumerationHook(nullptr);
        simwin::StopMessageLog();
    }
    // Runs at every scan, inside the program's call.
    void OnScan(std::function<void()> action) { onScan_ = std::move(action); }
    // A point in the log: the messages and the scans so far.
    struct Point {
        // Both are counts, so a pair of points describes half-open ranges: from is included, to is
        // not. A default Point is the very beginning.
        size_t messages = 0, scans = 0;
    };
    // Call it just before an action and again after it to enclose what the action caused.
    Point Mark() const { return {simwin::MessageLog().size(), scans_.size()}; }

    // The watched messages and the scans between two points, in order; a
    // scan comes before the message logged after it.
    std::vector<std::string> Observed(const Roles &roles, const std::vector<UINT> &watched,
                                      Point from, Point to) const
    {
        const std::vector<simwin::LoggedMessage> &log = simwin::MessageLog();
        // Scans are stepped over in either case, and put in the result only if the order asks for
        // them. FirstTickOrder leaves Scan out for that reason.
        bool scansWatched = std::find(watched.begin(), watched.end(), Scan) != watched.end();
        std::vector<std::string> out;
        size_t scan = from.scans;
        // The loop has no end condition because it needs one more round at i == to.messages, for
        // scans that began after the last message. With messages 1 to 3 and scans_ {2, 3}, it
        // gives message 1, a scan, message 2, and then the second scan before it breaks.
        for (size_t i = from.messages;; i++) {
            // A while loop in effect, since several scans may lie between the same two messages.
            // The bound to.scans keeps out a scan at the same log position that came after the end
            // point was marked.
            for (; scan < to.scans && scans_[scan] <= i; scan++)
                if (scansWatched)
                    out.push_back(Describe(Other, Scan, Delivery::Sent, 0));
            if (i >= to.messages)
                break;
            const simwin::LoggedMessage &m = log[i];
            if (std::find(watched.begin(), watched.end(), m.message) == watched.end())
                continue;
            // A window that is neither of the two known ones becomes Other instead of being
            // dropped, so a watched message to an unexpected window makes the order differ.
            Role role = m.window == roles.main ? Main : m.window == roles.pager ? PagerWnd : Other;
            out.push_back(Describe(role, m.message, m.how, m.depth));
        }
        return out;
    }

  private:
    // For each scan, the size of the message log when it began, in the order the scans happened.
    std::vector<size_t> scans_;
    std::function<void()> onScan_;
};

// Joins the watched list with the messages of the steps. Without this, a step whose message was
// left out of the list would be filtered from the log and reported as missing.
std::vector<UINT> Watched(const Order &order)
{
    std::vector<UINT> watched = order.watched;
    for (const Expected &e : order.steps)
        if (std::find(watched.begin(), watched.end(), e.message) == watched.end())
            watched.push_back(e.message);
    return watched;
}

// One comparison of the whole order; a difference prints both side by side.
void ExpectOrder(const Order &order, const Watch &watch, const Roles &roles, Watch::Point from,
                 Watch::Point to, const char *file, int line)
{
    // Whole lists of text are compared, so a missing, extra or swapped step fails in the same way
    // as a wrong depth.
    std::vector<std::string> expected;
    for (const Expected &e : order.steps)
        expected.push_back(Describe(e.to, e.message, e.how, e.depth));
    std::vector<std::string> actual = watch.Observed(roles, Watched(order), from, to);
    if (actual == expected)
        return;
    std::string table = "message order differs (expected | actual):\n";
    // Runs to the longer list and leaves the missing side blank. Rows are paired by index alone,
    // so after one missing step the later rows are shifted and mostly starred; the first star is
    // the place to look.
    for (size_t i = 0; i < std::max(expected.size(), actual.size()); i++) {
        std::string e = i < expected.size() ? expected[i] : "";
        std::string a = i < actual.size() ? actual[i] : "";
        // snprintf cuts a row that is too long, at the cost of its end and its line break, not of
        // memory beyond the array.
        char row[160];
        std::snprintf(row, sizeof row, "%s %2zu  %-42s | %s\n", e == a ? " " : "*", i, e.c_str(),
                      a.c_str());
        table += row;
    }
    // Reported at the place where the test used EXPECT_ORDER rather than here. The failure is not
    // fatal, so the test goes on.
    ADD_FAILURE_AT(file, line) << table;
}
// A macro so that __FILE__ and __LINE__ are those of the test.
#define EXPECT_ORDER(order, watch, roles, from, to)                                                \
    ExpectOrder(order, watch, roles, from, to, __FILE__, __LINE__)

// No window procedure hears a tick or a paint after its WM_DESTROY, nor
// anything at all after its WM_NCDESTROY.
void ExpectNothingAfterDestruction(const char *file, int line)
{
    // Goes through the whole log from its start, not a stretch between two points. Windows are
    // known by handle only, so the check relies on a destroyed window's handle not being given to
    // a new one while the log runs.
    std::vector<HWND> destroyed, gone;
    for (const simwin::LoggedMessage &m : simwin::MessageLog()) {
        bool afterDestroy =
            std::find(destroyed.begin(), destroyed.end(), m.window) != destroyed.end();
        bool afterGone = std::find(gone.begin(), gone.end(), m.window) != gone.end();
        if (afterGone || (afterDestroy && (m.message == WM_TIMER || m.message == WM_PAINT)))
            ADD_FAILURE_AT(file, line)
                << MessageName(m.message) << " reached window " << m.window << " at " << m.time
                << " after its " << (afterGone ? "WM_NCDESTROY" : "WM_DESTROY");
        // Added after the check above, so the WM_DESTROY and WM_NCDESTROY themselves are not
        // reported as having come too late.
        if (m.message == WM_DESTROY)
            destroyed.push_back(m.window);
        if (m.message == WM_NCDESTROY)
            gone.push_back(m.window);
    }
}
#define EXPECT_NOTHING_AFTER_DESTRUCTION() ExpectNothingAfterDestruction(__FILE__, __LINE__)

// Reads a saved setting back from the registry. A value that is missing, of another type or not
// four bytes long gives 0xDEADBEEF, which none of the tests expects, so a comparison fails
// visibly.
DWORD StoredDword(const char *name)
{
    DWORD type = 0;
    std::vector<uint8_t> data;
    if (!simwin::RegRead(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, name, &type, &data) ||
        type != REG_DWORD || data.size() != 4)
        return 0xDEADBEEF;
    // Puts the bytes together lowest first: 05 00 00 00 gives 5. The last byte is widened to DWORD
    // before the shift, because shifting it as an int could reach the sign bit.
    return data[0] | data[1] << 8 | data[2] << 16 | (DWORD)data[3] << 24;
}

// Numbers of live objects at one moment, for finding what a shutdown left behind.
struct Counts {
    int gdi, dcs, windows, menus;
};

Counts LiveCounts()
{
    return {simwin::LiveGdiObjectCount(), simwin::LiveDcCount(), simwin::LiveWindowCount(),
            simwin::LiveMenuCount()};
}

void ExpectCounts(const Counts &actual, const Counts &expected, const char *file, int line)
{
    // The EXPECT lines below report their own position in this helper; the trace adds the line of
    // the test that called it.
    SCOPED_TRACE(testing::Message() << "called from " << file << ":" << line);
    EXPECT_EQ(actual.gdi, expected.gdi) << "GDI objects";
    EXPECT_EQ(actual.dcs, expected.dcs) << "device contexts";
    EXPECT_EQ(actual.windows, expected.windows) << "windows";
    EXPECT_EQ(actual.menus, expected.menus) << "menus";
}
#define EXPECT_COUNTS(actual, expected) ExpectCounts(actual, expected, __FILE__, __LINE__)

// Gives each test a process with fresh state, one staged window to be moved about, and the object
// counts to return to. RunWinMain or the test itself then starts the program.
class AppOrder : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Whatever an earlier test in this process left running goes, as with a new process.
        simwin::EndProcess();
        ResetProgramState();
        simwin::RegDeleteTree(HKEY_CURRENT_USER, "SOFTWARE\\Ostrel Inc.");
        StageStoredSettings();
        editor = UseDesktop(1024, 768, {{"Editor", "EditorClass", {100, 100, 400, 300}}})[0];
        // Taken last, before any part of the program runs, so a complete shutdown has to come back
        // to exactly these numbers.
        before = LiveCounts();
    }
    void TearDown() override
    {
        // First, so that the hook is gone before the steps below and before the Watch it points to
        // is destroyed.
        watch.Stop();
        simwin::DestroyStagedWindow(editor);
        simwin::EndProcess();
    }
    // A step at time 0 for RunWinMain, since the handles don't exist before the program has
    // started. The copy also outlives Pager.PagerWindow, which the shutdown sets to null, so the
    // pager's last messages can still be matched.
    ProgramStep NoteRoles()
    {
        return {0, [this] {
                    roles.main = App.MainWindow;
                    roles.pager = Pager.PagerWindow;
                }};
    }

    HWND editor = nullptr;
    Counts before = {};
    Watch watch;
    Roles roles;
};

// --- Start-up -----------------------------------------------------------------

const std::vector<UINT> StartWatched = {WM_CREATE,  WM_SIZE,  WM_SHOWWINDOW, WM_TIMER,
                                        WM_DESTROY, WM_CLOSE, Scan};

// WinMain's first steps: only the main window hears anything, and it stays hidden.
const Order CreatedOrder = {StartWatched, {{Main, WM_CREATE, Delivery::Sent, 0}}};

// The first 150 ms of the loop: one tick (whatever the tick then scans).
const Order FirstTickOrder = {{WM_CREATE, WM_SIZE, WM_SHOWWINDOW, WM_TIMER, WM_DESTROY, WM_CLOSE},
                              {{PagerWnd, WM_TIMER, Delivery::Dispatched, 0}}};

// One stored StartSeen value with the pager state and the messages it must lead to.
struct StartCase {
    const char *name;
    DWORD startSeen;
    int pagerState;
    Order bringUp;  // InitDeskManager
};

// The two bring-ups differ only in their ends: the shown pager also gets WM_SHOWWINDOW and is
// followed by a scan.
const StartCase StartCases[] = {
    {"PagerShown",
     1,
     PagerShown,
     {StartWatched,
      {{PagerWnd, WM_CREATE, Delivery::Sent, 0},
       {PagerWnd, WM_SIZE, Delivery::Sent, 0},
       {PagerWnd, WM_SHOWWINDOW, Delivery::Sent, 0},
       {Other, Scan, Delivery::Sent, 0}}}},
    // A hidden pager is neither shown nor rescanned, and ticks all the same.
    {"PagerHidden",
     0,
     PagerHidden,
     {StartWatched,
      {{PagerWnd, WM_CREATE, Delivery::Sent, 0}, {PagerWnd, WM_SIZE, Delivery::Sent, 0}}}},
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const StartCase &c, std::ostream *os)
{
    *os << c.name;
}

class AppStartOrder : public AppOrder, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AppStartOrder, MainWindowThenSettingsThenOwnedTickingPagerThenTrayPicture)
{
    const StartCase &c = GetParam();
    // Stages the settings again over those from SetUp, now with this case's StartSeen;
    // InitDeskManager reads them later.
    StageStoredSettings({{"StartSeen", c.startSeen}});
    HBRUSH gray = (HBRUSH)GetStockObject(GRAY_BRUSH);
    // The program's state in the middle of InitDeskManager, which can't be seen once that call
    // returns. The callback only notes it; the checks follow after the call.
    struct {
        bool taken = false;
        HWND owner = nullptr;
        DWORD classBrush = 0;
        int trayPicture = -1;
        int version = -1;
        bool paintObjects = false;
    } atScan;
    watch.OnScan([&] {
        // Only the first scan is of interest. Later ones would overwrite the half-finished state
        // with the finished one.
        if (atScan.taken)
            return;
        atScan.taken = true;
        atScan.owner = GetWindow(Pager.PagerWindow, GW_OWNER);
        atScan.classBrush = GetClassLongA(Pager.PagerWindow, GCL_HBRBACKGROUND);
        atScan.trayPicture = TrayPictureId();
        atScan.version = Settings.Version;
        atScan.paintObjects =
            PaintObjects.BackgroundBrush != nullptr && PaintObjects.GridPen != nullptr;
    });
    watch.Start();

    // WinMain's first steps: the class, then the hidden main window.
    App.AppInstance = simwin::ProgramInstance();
    // The first steps are called one by one instead of through RunWinMain, so that the state
    // between them can be checked.
    ASSERT_EQ(RegisterMainClass(App.AppInstance), 1);
    App.MainWindow = CreateMainWindow(App.AppInstance);
    ASSERT_NE(App.MainWindow, nullptr);
    roles.main = App.MainWindow;
    Watch::Point created = watch.Mark();
    EXPECT_ORDER(CreatedOrder, watch, roles, Watch::Point{}, created);
    {
        SCOPED_TRACE("main window created");
        std::vector<simwin::TrayIcon> icons = simwin::TrayIcons();
        // Fatal, because the next lines read icons[0].
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0].window, App.MainWindow);
        EXPECT_EQ(simwin::IconResourceId(icons[0].icon), 2);
        EXPECT_TRUE(simwin::IsLiveMenu(TrayMenus.OffTrayMenu));
        EXPECT_EQ(TrayMenus.MainTrayMenu, nullptr);
        EXPECT_EQ(simwin::LiveMenuCount(), before.menus + 1);
        EXPECT_EQ(Settings.Version, 0) << "settings loaded before the main window existed";
        EXPECT_EQ(Pager.PagerWindow, nullptr);
        EXPECT_FALSE(IsWindowVisible(App.MainWindow));
    }

    // Loads the settings, makes the pager and changes the tray picture, all in one call; the
    // messages from created to initialised are its work.
    InitDeskManager();
    roles.pager = Pager.PagerWindow;
    ASSERT_NE(roles.pager, nullptr);
    Watch::Point initialised = watch.Mark();
    EXPECT_ORDER(c.bringUp, watch, roles, created, initialised);
    // Only the shown case scans during the bring-up. If that scan failed to happen, the order
    // above has already reported it.
    if (atScan.taken) {
        SCOPED_TRACE("the shown pager's first scan, inside the bring-up");
        EXPECT_EQ(atScan.owner, App.MainWindow);
        EXPECT_EQ(atScan.classBrush, (DWORD)(UINT_PTR)gray)
            << "class background changed before the pager existed";
        EXPECT_EQ(atScan.trayPicture, 2) << "grid picture before the pager existed";
        EXPECT_EQ(atScan.version, 250);
        EXPECT_TRUE(atScan.paintObjects);
    }
    {
        SCOPED_TRACE("bring-up done");
        EXPECT_EQ(GetWindow(roles.pager, GW_OWNER), App.MainWindow);
        EXPECT_EQ(Pager.PagerState, c.pagerState);
        EXPECT_EQ(IsWindowVisible(roles.pager) != 0, c.pagerState == PagerShown);
        // The class still had the stock gray brush at the first scan and has the program's own by
        // now, so the change falls late in the bring-up.
        EXPECT_EQ(GetClassLongA(roles.pager, GCL_HBRBACKGROUND),
                  (DWORD)(UINT_PTR)PaintObjects.BackgroundBrush);
        EXPECT_NE(PaintObjects.BackgroundBrush, gray);
        EXPECT_EQ(TrayPictureId(), 28);
        EXPECT_FALSE(IsWindowVisible(App.MainWindow));
    }

    // Half a period past the first tick: exactly one.
    simwin::Advance(150);
    watch.Stop();
    EXPECT_ORDER(FirstTickOrder, watch, roles, initialised, watch.Mark());
    DWORD pagerCreated = 0, ticked = 0;
    // Takes the times from the log to measure how long after its creation the pager first ticked.
    // The test for ticked == 0 keeps a later tick from replacing the first.
    for (const simwin::LoggedMessage &m : simwin::MessagesTo(roles.pager)) {
        if (m.message == WM_CREATE)
            pagerCreated = m.time;
        if (m.message == WM_TIMER && ticked == 0) {
            ticked = m.time;
            EXPECT_EQ(m.wParam, (WPARAM)1527);
        }
    }
    EXPECT_GE(ticked - pagerCreated, 100u);
    // The subtraction is unsigned, so a tick that never came fails too: with the pager created at
    // 50, 0 - 50 wraps to 4294967246.
    EXPECT_LE(ticked - pagerCreated, 105u);
    EXPECT_TRUE(simwin::MessageBoxes().empty());
    StopProgram();
}

INSTANTIATE_TEST_SUITE_P(Stored, AppStartOrder, ::testing::ValuesIn(StartCases),
                         [](const ::testing::TestParamInfo<StartCase> &info) {
                             return std::string(info.param.name);
                         });

// --- Quit -----------------------------------------------------------------------

const std::vector<UINT> StopWatched = {WM_CLOSE,      WM_DESTROY, WM_NCDESTROY, WM_QUERYENDSESSION,
                                       WM_SHOWWINDOW, WM_TIMER,   WM_PAINT,     Scan};

// The owner's DestroyWindow takes the pager first; its WM_DESTROY gathers,
// then the main window's shutdown gathers twice more (after the pager's
// destruction steps, and once of its own).
const Order QuitOrder = {StopWatched,
                         {{Main, WM_CLOSE, Delivery::Posted, 0},
                          {PagerWnd, WM_DESTROY, Delivery::Sent, 1},
                          {Other, Scan, Delivery::Sent, 0},
                          {PagerWnd, WM_NCDESTROY, Delivery::Sent, 1},
                          {Main, WM_DESTROY, Delivery::Sent, 1},
                          {Other, Scan, Delivery::Sent, 0},
                          {Other, Scan, Delivery::Sent, 0},
                          {Main, WM_NCDESTROY, Delivery::Sent, 1}}};

// Moves the window away and changes a setting, then quits, and expects the window back, the
// setting stored and no object left over.
TEST_F(AppOrder, QuitDestroysOwnedPagerFirstGathersSavesAndLeavesNothing)
{
    Watch::Point quitFrom;
    int leftAway = 0;
    watch.Start();
    int code = RunWinMain({
        NoteRoles(),
        {100,
         [] {
             // Showing quadrant (1,1) puts the editor a screen's width to the left: 100 - 1024 =
             // -924.
             SwitchToQuadrant(Quadrant{1, 1});
             Settings.AQSSensitivity = 5;
         }},
        {250,
         [&] {
             // Read before the quit, to prove that the window really was away and that its later
             // return is the shutdown's doing.
             leftAway = simwin::WindowRectOf(editor).left;
             quitFrom = watch.Mark();
             // A paint is owed to the pager when the close comes.
             InvalidateRect(Pager.PagerWindow, nullptr, TRUE);
             // Called directly rather than by a message, so the first thing in the log is the
             // WM_CLOSE it posts.
             OnCommand(App.MainWindow, CMD_QUIT, 0, 0);
         }},
    });
    watch.Stop();

    EXPECT_EQ(code, 0);
    EXPECT_EQ(leftAway, 100 - 1024);
    EXPECT_ORDER(QuitOrder, watch, roles, quitFrom, watch.Mark());
    EXPECT_NOTHING_AFTER_DESTRUCTION();
    // With no window and no range given, this takes a message of any kind still queued for the
    // thread.
    MSG left;
    EXPECT_FALSE(PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE))
        << "message " << left.message << " left queued";

    EXPECT_AT(editor, 100, 100);
    EXPECT_EQ(StoredDword("AQSSensitivity"), 5u);
    EXPECT_EQ(StoredDword("StartSeen"), 1u);
    EXPECT_TRUE(simwin::TrayIcons().empty());
    EXPECT_COUNTS(LiveCounts(), before);
}

// --- End of the session, then Quit -----------------------------------------------

const Order EndSessionOrder = {StopWatched,
                               {{Main, WM_QUERYENDSESSION, Delivery::Sent, 0},
                                {PagerWnd, WM_SHOWWINDOW, Delivery::Sent, 1},
                                {PagerWnd, WM_DESTROY, Delivery::Sent, 1},
                                {Other, Scan, Delivery::Sent, 0},
                                {PagerWnd, WM_NCDESTROY, Delivery::Sent, 1},
                                {Other, Scan, Delivery::Sent, 0},
                                {Other, Scan, Delivery::Sent, 0}}};

// Nothing ticks any more; Quit finds no pager and gathers once.
const Order QuitAfterEndSessionOrder = {StopWatched,
                                        {{Main, WM_CLOSE, Delivery::Posted, 0},
                                         {Main, WM_DESTROY, Delivery::Sent, 1},
                                         {Other, Scan, Delivery::Sent, 0},
                                         {Main, WM_NCDESTROY, Delivery::Sent, 1}}};

// Sends the end-of-session query while the program runs, and quits 100 ms later. The state in
// between is noted inside the steps, because after RunWinMain only the final state is left.
TEST_F(AppOrder, EndOfSessionShutsDownKeepsTrayAndALaterQuitShutsDownAgain)
{
    Watch::Point sessionFrom, quitFrom;
    LRESULT answer = 0;
    int pictureBefore = -1;
    std::vector<HGDIOBJ> paintObjects;
    struct {
        bool pagerGone = false;
        int left = 0;
        DWORD sensitivity = 0, startSeen = 0;
        int trayIcons = 0, trayPicture = 0;
        bool offMenu = false;
        Counts counts = {};
        std::vector<HGDIOBJ> heldAfter;
        std::vector<DWORD> typesAfter;
    } afterSession;
    watch.Start();
    int code = RunWinMain({
        NoteRoles(),
        {100,
         [] {
             SwitchToQuadrant(Quadrant{1, 0});
             Settings.AQSSensitivity = 4;
         }},
        {200,
         [&] {
             // A reference to the live record: the handles copied now are those before the
             // shutdown, and the same fields read again below show what the shutdown left in them.
             const PaintObjectsRecord &p = PaintObjects;
             paintObjects = {p.BackgroundBrush,     p.BoxBrush,          p.OutlineBrush,
                             p.ActiveQuadrantBrush, p.ActiveQuadrantPen, p.GridPen};
             pictureBefore = TrayPictureId();
             sessionFrom = watch.Mark();
             // Sent from outside any window procedure, hence depth 0 in the order, and everything
             // the shutdown sends to the pager is at depth 1. The call returns only when the
             // shutdown is done.
             answer = SendMessageA(App.MainWindow, WM_QUERYENDSESSION, 0, 0);
             afterSession.pagerGone = Pager.PagerWindow == nullptr &&
                                      Pager.PagerState == PagerNone && !IsWindow(roles.pager);
             afterSession.left = simwin::WindowRectOf(editor).left;
             afterSession.sensitivity = StoredDword("AQSSensitivity");
             afterSession.startSeen = StoredDword("StartSeen");
             afterSession.trayIcons = (int)simwin::TrayIcons().size();
             afterSession.trayPicture = TrayPictureId();
             afterSession.offMenu = simwin::IsLiveMenu(TrayMenus.OffTrayMenu);
             afterSession.counts = LiveCounts();
             afterSession.heldAfter = {p.BackgroundBrush,     p.BoxBrush,          p.OutlineBrush,
                                       p.ActiveQuadrantBrush, p.ActiveQuadrantPen, p.GridPen};
             // Asks about the old handles, not the record's fields. GetObjectType gives 0 for a
             // handle that no longer names an object.
             for (HGDIOBJ object : paintObjects)
                 afterSession.typesAfter.push_back(GetObjectType(object));
         }},
        // Another program cancelled the end of the session; meanwhile a window
        // lands in another quadrant and a setting changes.
        {300,
         [&] {
             // Changed after the first save, which stored 4; finding 6 at the end shows that the
             // later quit saved again.
             Settings.AQSSensitivity = 6;
             // Quadrant (1,1), seen from (1,0).
             SetWindowPos(editor, nullptr, 200, 900, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
             // Also the end of the session's stretch, so that order covers the 100 ms after the
             // shutdown and would show a tick still arriving.
             quitFrom = watch.Mark();
             OnCommand(App.MainWindow, CMD_QUIT, 0, 0);
         }},
    });
    watch.Stop();

    EXPECT_EQ(answer, TRUE);
    EXPECT_ORDER(EndSessionOrder, watch, roles, sessionFrom, quitFrom);
    {
        SCOPED_TRACE("after the end of the session");
        EXPECT_TRUE(afterSession.pagerGone);
        EXPECT_EQ(afterSession.left, 100);
        EXPECT_EQ(afterSession.sensitivity, 4u);
        EXPECT_EQ(afterSession.startSeen, 1u);
        EXPECT_EQ(afterSession.trayIcons, 1);
        EXPECT_EQ(afterSession.trayPicture, pictureBefore);
        // Makes the comparison before it meaningful: had the picture still been the 28 of the
        // start, an unchanged picture would prove little.
        EXPECT_NE(pictureBefore, 28) << "the switch to quadrant (1,0) changed no picture";
        EXPECT_TRUE(afterSession.offMenu);
        EXPECT_EQ(afterSession.counts.gdi, before.gdi);
        EXPECT_EQ(afterSession.counts.dcs, before.dcs);
        // One menu more than before the start is the off menu, which has to stay as long as the
        // tray icon does. The window count isn't compared here, since the main window is still
        // there.
        EXPECT_EQ(afterSession.counts.menus, before.menus + 1);
        // Deleted, and forgotten, so the second shutdown has none left to delete.
        for (size_t i = 0; i < paintObjects.size(); i++) {
            SCOPED_TRACE(testing::Message() << "paint object " << i);
            EXPECT_NE(paintObjects[i], nullptr);
            EXPECT_EQ(afterSession.typesAfter[i], 0u);
            EXPECT_EQ(afterSession.heldAfter[i], nullptr);
        }
    }

    EXPECT_EQ(code, 0);
    EXPECT_ORDER(QuitAfterEndSessionOrder, watch, roles, quitFrom, watch.Mark());
    EXPECT_NOTHING_AFTER_DESTRUCTION();
    // Brought from quadrant (1,1) to the same place on the visible screen.
    EXPECT_AT(editor, 200, 900 - 768);
    EXPECT_EQ(StoredDword("AQSSensitivity"), 6u);
    EXPECT_TRUE(simwin::TrayIcons().empty());
    EXPECT_COUNTS(LiveCounts(), before);
}

}  // namespace
