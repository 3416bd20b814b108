// The manager's death loses nothing: the "Session" subkey follows the active
// quadrant, the grid, the screen and the ledger as they change; a start after
// a kill with the same grid and screen resumes in the quadrant it was in,
// moving nothing; any other start begins at (0,0); and whatever the subkey
// holds, the start neither crashes nor hangs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/checks.h"
#include "support/program.h"

namespace {

// Runs the manager against a simulated desktop and registry, ends it by a kill or a quit, then
// starts it again to see what it takes from its session subkey. The fixture stages five windows on
// a 640 x 480 screen, one per quadrant and one more that tests may hide, and the parameterised
// fixtures below inherit them. Windows and registry outlive a run within a test, so what one run
// leaves is what the next start reads. Anything tampered with is therefore staged after the first
// run has ended and before the second begins.
class AppResume : public ::testing::Test {
  protected:
    void SetUp() override
    {
        UseDesktop(640, 480);
        for (int i = 0; i < 4; i++) {
            // One window in each quadrant of the 2 x 2 grid, seen from (0,0).
            simwin::WindowSpec staged;
            staged.title = "Quadrant " + std::to_string(i);
            // The index encodes the quadrant: column i % 2, row i / 2. For i = 3 the rectangle is
            // (740, 580) to (940, 730), which is (100, 100) within quadrant (1,1), so each of the
            // four has the same place within its own quadrant.
            staged.rect = RECT{100 + 640 * (i % 2), 100 + 480 * (i / 2), 300 + 640 * (i % 2),
                               250 + 480 * (i / 2)};
            windows.push_back(simwin::StageWindow(staged));
        }
        simwin::WindowSpec hidden;
        hidden.title = "Hidden";
        hidden.rect = RECT{150, 150, 350, 300};
        // The local spec has the same name as the member, hence `this->`.
        this->hidden = simwin::StageWindow(hidden);
    }

    // Runs until a switch to (1,1), with the hidden window hidden while away,
    // and is then killed.
    void RunAndKillInTheLowerRight()
    {
        // A fatal gtest assertion returns from the function it stands in, so this helper has to
        // return void.
        ASSERT_NE(StartProgram(), nullptr);
        simwin::Advance(600);
        // The switch comes before the hiding: it moves the window while it is still visible, which
        // puts it in the ledger. Its record then has to survive the hiding and the kill.
        SwitchToQuadrant(Quadrant{1, 1});
        simwin::Advance(200);
        ShowWindow(hidden, SW_HIDE);
        simwin::Advance(600);
        KillProgram();
    }

    // Top left corners of the four quadrant windows, in staging order, so an index here means the
    // same window as in `windows`. The hidden window is not among them.
    std::vector<POINT> Places() const
    {
        std::vector<POINT> places;
        for (HWND w : windows) {
            RECT r = simwin::WindowRectOf(w);
            places.push_back(POINT{r.left, r.top});
        }
        return places;
    }

    // Index i belongs to column i % 2, row i / 2; the tests work out expected quadrants from it.
    std::vector<HWND> windows;
    // Staged in quadrant (0,0) and visible until a test hides it.
    HWND hidden = nullptr;
};

TEST_F(AppResume, TheSubkeyFollowsTheRunningManager)
{
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_EQ(SessionDword("Running"), 1u);
    EXPECT_EQ(SessionDword("ActiveColumn"), 0u);
    EXPECT_EQ(SessionDword("ActiveRow"), 0u);
    EXPECT_EQ(SessionDword("Columns"), 2u);
    EXPECT_EQ(SessionDword("Rows"), 2u);
    EXPECT_EQ(SessionDword("ScreenWidth"), 640u);
    EXPECT_EQ(SessionDword("ScreenHeight"), 480u);
    DWORD type = 0;
    std::vector<uint8_t> data;
    // The value has to exist and be empty before anything has moved; RegRead returning true tells
    // an empty value from a missing one.
    ASSERT_TRUE(simwin::RegRead(HKEY_CURRENT_USER, SESSION_KEY_PATH, "Windows", &type, &data));
    EXPECT_EQ(type, (DWORD)REG_BINARY);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(simwin::RegValueNames(HKEY_CURRENT_USER, SETTINGS_KEY_PATH).size(), 39u)
        << "the settings beside it are as they were";

    simwin::Advance(600);
    SwitchToQuadrant(Quadrant{1, 0});
    simwin::Pump();
    EXPECT_EQ(SessionDword("ActiveColumn"), 1u);
    EXPECT_EQ(SessionDword("ActiveRow"), 0u);
    std::vector<SessionWindowRecord> stored = SessionWindows();
    // Five because a switch shifts every staged window, those of the quadrant being left included:
    // the four in `windows` and the one in `hidden`, still visible here.
    ASSERT_EQ(stored.size(), 5u) << "every window the switch moved";
    for (const SessionWindowRecord &r : stored) {
        // A record keeps the handle as 32 bits, so it is widened through UINT_PTR before it
        // becomes a HWND.
        HWND w = (HWND)(UINT_PTR)r.Handle;
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        EXPECT_EQ(r.ProcessId, process);
        // Each stays in its own quadrant, in grid coordinates.
        DWORD column = 0, row = 0;
        // `hidden` is not in `windows`, so for its record the loop matches nothing and the
        // expectation stays (0,0), which is where it was staged.
        for (size_t i = 0; i < windows.size(); i++)
            if (windows[i] == w)
                column = (DWORD)(i % 2), row = (DWORD)(i / 2);
        EXPECT_EQ(r.Column, column);
        EXPECT_EQ(r.Row, row);
    }

    StopProgram();
    EXPECT_EQ(SessionDword("Running"), 0u);
    EXPECT_TRUE(SessionWindows().empty()) << "everything was gathered";
}

// Only what changed is written, each once: a value overwritten behind the
// program's back stays so until its own value changes.
TEST_F(AppResume, OnlyTheValuesThatChangeAreWritten)
{
    ASSERT_NE(StartProgram(), nullptr);
    simwin::Advance(600);
    // The type is the signal: the program stores these values as DWORDs or binary, so a value
    // still of type REG_SZ has not been written since.
    const std::vector<uint8_t> marker = {'x', 0};
    for (const char *name :
         {"Running", "ActiveColumn", "ActiveRow", "Columns", "ScreenWidth", "Windows"})
        simwin::RegStage(HKEY_CURRENT_USER, SESSION_KEY_PATH, name, REG_SZ, marker);
    // Ticks and scans that change nothing write nothing.
    simwin::Advance(2000);
    DWORD type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(simwin::RegRead(HKEY_CURRENT_USER, SESSION_KEY_PATH, "Windows", &type, &data));
    EXPECT_EQ(type, (DWORD)REG_SZ);

    // A switch down: the row and the ledger change, nothing else.
    SwitchToQuadrant(Quadrant{0, 1});
    simwin::Pump();
    EXPECT_EQ(SessionDword("ActiveRow"), 1u);
    EXPECT_EQ(SessionWindows().size(), 5u);
    // ActiveRow and Windows were overwritten too but are left out here, because this switch
    // changes both of them.
    for (const char *name : {"Running", "ActiveColumn", "Columns", "ScreenWidth"}) {
        ASSERT_TRUE(simwin::RegRead(HKEY_CURRENT_USER, SESSION_KEY_PATH, name, &type, &data));
        EXPECT_EQ(type, (DWORD)REG_SZ) << name << " was written again";
    }
    // The end writes the mark.
    StopProgram();
    EXPECT_EQ(SessionDword("Running"), 0u);
}

TEST_F(AppResume, AStartAfterAKillResumesWhereItWasAndMovesNothing)
{
    RunAndKillInTheLowerRight();
    const std::vector<POINT> before = Places();
    // Staged at x = 740 and shifted by one screen width: 740 - 640 = 100.
    ASSERT_EQ(before[3].x, 100);  // (1,1)'s window is the one on the screen
    ASSERT_EQ(SessionDword("Running"), 1u);

    // Drops the moves of the first run, so that the loop below judges the second start alone.
    simwin::ClearWindowMoves();
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 1);
    simwin::Advance(3000);
    for (const simwin::MoveRecord &m : simwin::WindowMoves())
        EXPECT_EQ(m.window, Pager.PagerWindow) << "nothing rescued, nothing moved";
    // A second check that does not depend on the move records: the positions themselves are
    // compared.
    const std::vector<POINT> after = Places();
    for (size_t i = 0; i < windows.size(); i++) {
        EXPECT_EQ(after[i].x, before[i].x) << i;
        EXPECT_EQ(after[i].y, before[i].y) << i;
    }
    // The pager's active cell and the tray picture show (1,1).
    ASSERT_GT(Pager.CellW, 0);
    EXPECT_EQ(Pager.ActiveCellRect.left, Pager.CellW);
    EXPECT_EQ(Pager.ActiveCellRect.top, Pager.CellH);
    EXPECT_EQ(TrayPictureId(), TrayIconIdFor(2, 2, Quadrant{1, 1}));
    // FindLedgerEntry gives an index, or -1 when there is no entry. The window was already hidden
    // when this run began, so its entry comes from the stored records.
    EXPECT_GE(FindLedgerEntry(hidden), 0) << "the ledger was taken over";

    // Quit gathers everything, the hidden window too.
    StopProgram();
    // Gathering puts each window at its offset within its own quadrant, so all four end on the
    // same spot: window 0 comes back from (-540, -380), while window 3 is already at (100, 100).
    for (int i = 0; i < 4; i++)
        EXPECT_AT(windows[i], 100, 100);
    EXPECT_AT(hidden, 150, 150);
    EXPECT_FALSE(IsWindowVisible(hidden));
}

// One way for the first run to end, together with what differs at the next start.
struct RestartCase {
    const char *name;
    bool cleanEnd;  // a Quit instead of the kill
    // The first run has 2 rows, so 3 makes the stored grid differ from the one in the settings.
    int rows;       // stored for the next start: 0 leaves it
    SIZE screen;    // at the next start
    bool resumed;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test.
class AppRestart : public AppResume, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(AppRestart, ResumesOnlyAfterAnUncleanEndWithTheSameGridAndScreen)
{
    const RestartCase &c = GetParam();
    if (c.cleanEnd) {
        ASSERT_NE(StartProgram(), nullptr);
        simwin::Advance(600);
        SwitchToQuadrant(Quadrant{1, 1});
        simwin::Advance(200);
        StopProgram();
        // Both runs share one process, so the program's globals are put back before the second
        // start.
        ResetProgramState();
    } else {
        RunAndKillInTheLowerRight();
    }
    // Grid and screen change only between the runs, so the session values still describe the old
    // ones when the next start compares them.
    if (c.rows != 0)
        simwin::RegStageDword(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, "Rows", (DWORD)c.rows);
    simwin::SetScreenSize(c.screen.cx, c.screen.cy);

    ASSERT_NE(StartProgram(), nullptr);
    const Quadrant expected = c.resumed ? Quadrant{1, 1} : Quadrant{0, 0};
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, expected.Column);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, expected.Row);
    // Takes the grid from DeskGeometry rather than a fixed 2 x 2, because one case starts with 3
    // rows.
    EXPECT_EQ(TrayPictureId(), TrayIconIdFor(DeskGeometry.Rows, DeskGeometry.Columns, expected));
    EXPECT_EQ(SessionDword("Running"), 1u);
    EXPECT_EQ(SessionDword("ActiveColumn"), (DWORD)expected.Column);
    simwin::Advance(1000);
    StopProgram();
    // Every window ends in the virtual area's quadrant on the screen, the
    // hidden one too (taken over from the ledger, also without resuming).
    for (HWND w : windows) {
        // Probes the point 32 pixels in from the top left corner. A window at (100, 100) gives
        // (132, 132) and passes; one left behind at (-540, -380) gives (-508, -348) and fails.
        RECT r = simwin::WindowRectOf(w);
        EXPECT_TRUE(r.left + 32 >= 0 && r.left + 32 <= c.screen.cx && r.top + 32 >= 0 &&
                    r.top + 32 <= c.screen.cy)
            << r.left << "," << r.top;
    }
    RECT h = simwin::WindowRectOf(hidden);
    EXPECT_TRUE(h.left + 32 >= 0 && h.left + 32 <= c.screen.cx && h.top + 32 >= 0 &&
                h.top + 32 <= c.screen.cy)
        << h.left << "," << h.top;
}

// Each later case departs from the first in one respect, the rows, the screen or the kind of end,
// and that alone is enough to prevent resuming.
INSTANTIATE_TEST_SUITE_P(
    Starts, AppRestart,
    ::testing::Values(RestartCase{"SameGridAndScreen", false, 0, {640, 480}, true},
                      RestartCase{"GridChanged", false, 3, {640, 480}, false},
                      RestartCase{"ScreenChanged", false, 0, {800, 600}, false},
                      RestartCase{"AfterQuit", true, 0, {640, 480}, false}),
    [](const ::testing::TestParamInfo<RestartCase> &info) { return std::string(info.param.name); });

// Windows of the ledger gone since the kill, or whose handle another
// program's window has got, are not taken over.
TEST_F(AppResume, LedgerWindowsGoneOrReusedAreDropped)
{
    simwin::WindowSpec staged;
    staged.title = "Also hidden";
    staged.rect = RECT{200, 200, 400, 350};
    HWND reused = simwin::StageWindow(staged);
    ASSERT_NE(StartProgram(), nullptr);
    simwin::Advance(600);
    SwitchToQuadrant(Quadrant{1, 1});
    simwin::Advance(200);
    // Hidden only after the switch has recorded it, so the next start can learn of it from its
    // record alone.
    ShowWindow(reused, SW_HIDE);
    simwin::Advance(600);
    KillProgram();

    simwin::DestroyStagedWindow(windows[0]);
    // The handle stays valid while its process no longer matches the recorded ProcessId, as when a
    // handle is used again.
    simwin::SetWindowProcess(reused, 0x4440);
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_EQ(FindLedgerEntry(windows[0]), -1);
    EXPECT_EQ(FindLedgerEntry(reused), -1);
    EXPECT_GE(FindLedgerEntry(windows[1]), 0);
    // Six windows were staged; the destroyed one and the one with a new process drop out, which
    // leaves four.
    EXPECT_EQ(WindowLedger.Count, 4) << "three windows and the hidden one";
    // Had `reused` been taken over, this stop would bring it back to (200, 200). It has to stay at
    // (-440, -280), where the first run's switch put it.
    StopProgram();
    // Another program's window now: left alone.
    EXPECT_AT(reused, 200 - 640, 200 - 480);
}

// Runs the whole WinMain with steps scheduled at simulated times, because the mark changes in
// answer to messages sent to the main window.
TEST_F(AppResume, TheEndOfTheSessionClearsTheMarkAndACancelSetsItAgain)
{
    int code = RunWinMain({
        {100,
         [] {
             SwitchToQuadrant(Quadrant{1, 0});
         }},
        {200,
         [] {
             SendMessageA(App.MainWindow, WM_QUERYENDSESSION, 0, 0);
             EXPECT_EQ(SessionDword("Running"), 0u);
         }},
        {300,
         [] {
             // A wParam of FALSE means that the session goes on after all, so the program is
             // running again and has to be marked so.
             SendMessageA(App.MainWindow, WM_ENDSESSION, FALSE, 0);
             EXPECT_EQ(SessionDword("Running"), 1u);
             // Column 1 was active before the query, so 0 together with an empty ledger shows that
             // the windows were gathered and the manager went on from (0,0).
             EXPECT_EQ(SessionDword("ActiveColumn"), 0u);
             EXPECT_TRUE(SessionWindows().empty());
         }},
        QuitAt(400),
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(SessionDword("Running"), 0u);
}

// Whatever the subkey holds, a start neither crashes nor hangs, and uses
// only what it can: the quadrant when every value of it is sound, each
// window record that names a window of its process inside the grid.
struct BadSessionCase {
    const char *name;
    // Two names stand for more than one value: "(none)" removes the whole subkey, and "(subkey)"
    // puts a key named Windows where the value would be.
    std::string value;  // replaced, or removed when `type` is REG_NONE
    DWORD type;
    // A single byte '@', 'F', 'H', 'Q' or 'P' with REG_BINARY is a placeholder: handles and
    // process ids are known only at run time, so the test body builds the real records.
    std::vector<uint8_t> data;
    bool resumed;
    // Kept apart from `resumed` because the ledger is taken over even when the quadrant is not.
    bool hiddenTakenOver;
};

// Lowest byte first, as the registry holds a REG_DWORD: 0xFFFFFE20, which is -480 as a signed
// number, becomes 20 FE FF FF.
std::vector<uint8_t> Dword(DWORD v)
{
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// Lays records out as the "Windows" value holds them: handle, process, column, row, four bytes
// each. Two records make 32 bytes; no records give an empty value.
std::vector<uint8_t> Records(const std::vector<SessionWindowRecord> &records)
{
    std::vector<uint8_t> out;
    for (const SessionWindowRecord &r : records)
        for (DWORD v : {r.Handle, r.ProcessId, r.Column, r.Row}) {
            std::vector<uint8_t> bytes = Dword(v);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    return out;
}

class AppBadSession : public AppResume, public ::testing::WithParamInterface<BadSessionCase> {};

TEST_P(AppBadSession, AStartUsesWhatItCanAndNothingElse)
{
    const BadSessionCase &c = GetParam();
    RunAndKillInTheLowerRight();
    ASSERT_EQ(SessionWindows().size(), 5u);
    // The hidden window's record as the kill left it, for the cases that need it.
    SessionWindowRecord hiddenRecord = {};
    for (const SessionWindowRecord &r : SessionWindows())
        if ((HWND)(UINT_PTR)r.Handle == hidden)
            hiddenRecord = r;
    // Without this record the cases built from it would store a zero handle and prove nothing
    // about the hidden window.
    ASSERT_NE(hiddenRecord.Handle, 0u);

    std::vector<uint8_t> data = c.data;
    // "@": the data is made from the hidden window's record.
    if (c.type == REG_BINARY && data.size() == 1 && data[0] == '@') {
        // The same record twice has to give one entry; the pairwise comparison after the start
        // checks that.
        data = Records({hiddenRecord, hiddenRecord});
    } else if (c.type == REG_BINARY && data.size() == 1 && data[0] == 'F') {
        // As many records as are allowed, with the only usable one last, so a reader that stops at
        // the first stranger misses it.
        std::vector<SessionWindowRecord> full(MaxSessionWindows,
                                              SessionWindowRecord{0x123, 1, 0, 0});
        full.back() = hiddenRecord;
        data = Records(full);
    } else if (c.type == REG_BINARY && data.size() == 1 && data[0] == 'H') {
        // One record more than allowed. Each is sound by itself, yet the case expects none to be
        // used: the value is refused as a whole.
        data = Records(std::vector<SessionWindowRecord>(MaxSessionWindows + 1, hiddenRecord));
    } else if (c.type == REG_BINARY && data.size() == 1 && (data[0] == 'Q' || data[0] == 'P')) {
        // Spoils one field and leaves the others sound. Column 2 is the first outside a grid of
        // two columns, 0 and 1; flipping a bit of the process id makes it differ from the true
        // one.
        SessionWindowRecord r = hiddenRecord;
        if (data[0] == 'Q')
            r.Column = 2;
        else
            r.ProcessId ^= 0x100;
        data = Records({r});
    }
    // Tested before the REG_NONE branch, because "(none)" has that type as well and would
    // otherwise be taken for the name of a value.
    if (c.value == "(none)") {
        simwin::RegDeleteTree(HKEY_CURRENT_USER, SESSION_KEY_PATH);
    } else if (c.type == REG_NONE) {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, SESSION_KEY_PATH, 0, KEY_ALL_ACCESS, &key) ==
            ERROR_SUCCESS) {
            RegDeleteValueA(key, c.value.c_str());
            RegCloseKey(key);
        }
    } else if (c.value == "(subkey)") {
        simwin::RegDeleteTree(HKEY_CURRENT_USER, SESSION_KEY_PATH);
        // Creates the key below the emptied subkey and gives it a sound "Running", which must not
        // be mistaken for the subkey's own.
        simwin::RegStageDword(HKEY_CURRENT_USER, SESSION_KEY_PATH "\\Windows", "Running", 1);
    } else {
        simwin::RegStage(HKEY_CURRENT_USER, SESSION_KEY_PATH, c.value, c.type, data);
    }

    // The clock is simulated, so the time before and after the start can be compared for equality.
    DWORD before = simwin::Now();
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_EQ(simwin::Now(), before) << "nothing waited";
    const Quadrant expected = c.resumed ? Quadrant{1, 1} : Quadrant{0, 0};
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, expected.Column);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, expected.Row);
    // The window is hidden, so it is in the ledger only if its stored record was accepted.
    EXPECT_EQ(FindLedgerEntry(hidden) >= 0, c.hiddenTakenOver);
    EXPECT_LE(WindowLedger.Count, MaxLedgerWindows);
    for (int i = 0; i < WindowLedger.Count; i++) {
        EXPECT_TRUE(IsWindow(WindowLedger.Entries[i].Handle));
        // Starting at i + 1 compares each pair once and no entry with itself.
        for (int k = i + 1; k < WindowLedger.Count; k++)
            EXPECT_NE(WindowLedger.Entries[i].Handle, WindowLedger.Entries[k].Handle);
    }
    simwin::Advance(1000);
    StopProgram();
    EXPECT_EQ(SessionDword("Running"), 0u);
    // Written anew as it should be.
    DWORD type = 0;
    std::vector<uint8_t> windowsValue;
    ASSERT_TRUE(
        simwin::RegRead(HKEY_CURRENT_USER, SESSION_KEY_PATH, "Windows", &type, &windowsValue));
    EXPECT_EQ(type, (DWORD)REG_BINARY);
    // A record takes 16 bytes; an empty value passes too.
    EXPECT_EQ(windowsValue.size() % 16, 0u);
}

const std::vector<uint8_t> Marker = {'@'};

// The cases fall into two groups. An unsound mark, quadrant, grid or screen value prevents
// resuming but leaves the ledger usable; an unsound "Windows" value loses the hidden window but
// not the quadrant. Some are wrong in one respect only: RunningAsBinary has the right four bytes
// under the wrong type, and WindowsAsText has 32 bytes, a valid length for two records, so only
// its type rules it out.
INSTANTIATE_TEST_SUITE_P(
    Contents, AppBadSession,
    ::testing::Values(
        BadSessionCase{"AsTheKillLeftIt", "Running", REG_DWORD, Dword(1), true, true},
        BadSessionCase{"NoSubkey", "(none)", REG_NONE, {}, false, false},
        BadSessionCase{"RunningMissing", "Running", REG_NONE, {}, false, true},
        BadSessionCase{"RunningText", "Running", REG_SZ, {'1', 0}, false, true},
        BadSessionCase{"RunningTwo", "Running", REG_DWORD, Dword(2), false, true},
        BadSessionCase{
            "RunningEightBytes", "Running", REG_BINARY, {1, 0, 0, 0, 0, 0, 0, 0}, false, true},
        BadSessionCase{"RunningAsBinary", "Running", REG_BINARY, Dword(1), false, true},
        BadSessionCase{"ColumnOutsideTheGrid", "ActiveColumn", REG_DWORD, Dword(2), false, true},
        BadSessionCase{"RowNegative", "ActiveRow", REG_DWORD, Dword(0xFFFFFFFF), false, true},
        BadSessionCase{"ColumnMissing", "ActiveColumn", REG_NONE, {}, false, true},
        BadSessionCase{"GridZero", "Columns", REG_DWORD, Dword(0), false, true},
        BadSessionCase{"GridHuge", "Rows", REG_DWORD, Dword(0x7FFFFFFF), false, true},
        BadSessionCase{"ScreenZero", "ScreenWidth", REG_DWORD, Dword(0), false, true},
        BadSessionCase{"ScreenNegative", "ScreenHeight", REG_DWORD, Dword(0xFFFFFE20), false, true},
        BadSessionCase{"WindowsMissing", "Windows", REG_NONE, {}, true, false},
        BadSessionCase{"WindowsEmpty", "Windows", REG_BINARY, {}, true, false},
        BadSessionCase{"WindowsOddLength", "Windows", REG_BINARY, std::vector<uint8_t>(17, 1), true,
                       false},
        BadSessionCase{"WindowsAsDword", "Windows", REG_DWORD, Dword(1), true, false},
        BadSessionCase{"WindowsAsText", "Windows", REG_SZ, std::vector<uint8_t>(32, 'a'), true,
                       false},
        BadSessionCase{"WindowsTwiceTheSame", "Windows", REG_BINARY, Marker, true, true},
        BadSessionCase{"WindowsFullOfStrangers", "Windows", REG_BINARY, {'F'}, true, true},
        BadSessionCase{"WindowsBeyondCapacity", "Windows", REG_BINARY, {'H'}, true, false},
        BadSessionCase{"WindowOutsideTheGrid", "Windows", REG_BINARY, {'Q'}, true, false},
        BadSessionCase{"WindowOfAnotherProcess", "Windows", REG_BINARY, {'P'}, true, false},
        BadSessionCase{"SubkeyInsteadOfValues", "(subkey)", REG_DWORD, {}, false, false}),
    [](const ::testing::TestParamInfo<BadSessionCase> &info) {
        return std::string(info.param.name);
    });

}  // namespace
