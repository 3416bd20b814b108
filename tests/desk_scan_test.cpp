// The window table: which windows are managed, what a scan reports, and the
// rescue of windows outside the whole virtual area.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "support/checks.h"
#include "support/program.h"

namespace {

// Drives ScanWindows against simulated top-level windows and reads back the shared WindowTable,
// ScanState and RescueList. A test stages windows, scans, then looks a handle up with IndexOf, so
// the tables describe the desktop as of the last scan and go stale on any later change.
// ScanWindows(0) moves strays back, while ScanWindows(1) just lists them; the return value tells a
// changed table from an unchanged one. Positions are relative to the active screen, so in a 2 x 2
// grid seen from home quadrant (1,1) begins at (640, 480). Time is virtual: a wait would show as a
// difference in simwin::Now().
class DeskScan : public testing::Test {
  protected:
    // The home quadrant (0,0) is active, so the whole area runs from (0, 0) to (1280, 960). A test
    // that needs another shape calls UseDeskGeometry again.
    void SetUp() override { UseDeskGeometry(640, 480, 2, 2); }

    // The default rectangle lies wholly on the active screen, so a window staged without one is
    // never a stray. Each new window goes on top of the z-order, which makes the last one staged
    // the first one scanned.
    static HWND Stage(const std::string &title, RECT rect = {100, 100, 300, 250},
                      int showCmd = SW_SHOWNORMAL, const std::string &className = "SimStagedWindow")
    {
        simwin::WindowSpec staged;
        staged.title = title;
        staged.className = className;
        staged.rect = rect;
        staged.showCmd = showCmd;
        return simwin::StageWindow(staged);
    }

    // The search stops at Count, because slots past it are not part of the table. The index is
    // also the window's rank in z-order among the managed windows; -1 means the last scan left it
    // out.
    static int IndexOf(HWND window)
    {
        for (int i = 0; i < WindowTable.Count; i++)
            if (WindowTable.Records[i].Handle == window)
                return i;
        return -1;
    }

    // Size and z-order are kept, so the window's position is the one thing that differs at the
    // next scan and its record index stays the same.
    static void MoveTo(HWND window, int x, int y)
    {
        SetWindowPos(window, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
};

struct ManagedCase {
    const char *title;
    const char *className;
    int showCmd;
    bool visible;
    bool managed;
    // Compared only when the window is expected in the table. Rows with managed false carry Normal
    // as a filler.
    WindowKind kind;
};

TEST_F(DeskScan, ExclusionsAndShowStates)
{
    // An excluded title counts only as a whole and with its exact case: "TD32" is left out, "TD32
    // " with a trailing space is managed. The class "Progman" excludes nothing by itself, as the
    // "program manager" row shows, whereas "ZINC_TASK_MANAGER" is excluded by class and one more
    // letter brings the window back. Hidden and minimized states leave a window out; an unknown
    // state such as 77 counts as normal. A maximized "tty" window is recorded as Normal.
    const ManagedCase cases[] = {
        {"Editor", "Edit", SW_SHOWNORMAL, true, true, WindowKind::Normal},
        {"Editor", "Edit", SW_SHOWNORMAL, false, false, WindowKind::Normal},
        {"", "Edit", SW_SHOWNORMAL, true, false, WindowKind::Normal},
        {"Program Manager", "Progman", SW_SHOWNORMAL, true, false, WindowKind::Normal},
        {"Program Manager ", "Progman", SW_SHOWNORMAL, true, true, WindowKind::Normal},
        {"program manager", "Progman", SW_SHOWNORMAL, true, true, WindowKind::Normal},
        {"TD32", "Edit", SW_SHOWNORMAL, true, false, WindowKind::Normal},
        {"TD32 ", "Edit", SW_SHOWNORMAL, true, true, WindowKind::Normal},
        {"Norton System Doctor", "Edit", SW_SHOWNORMAL, true, false, WindowKind::Normal},
        {"Microsoft Office Shortcut Bar", "Edit", SW_SHOWNORMAL, true, false, WindowKind::Normal},
        {"Task list", "ZINC_TASK_MANAGER", SW_SHOWNORMAL, true, false, WindowKind::Normal},
        {"Task list", "ZINC_TASK_MANAGERS", SW_SHOWNORMAL, true, true, WindowKind::Normal},
        {"Hidden", "Edit", SW_HIDE, true, false, WindowKind::Normal},
        {"Minimized", "Edit", SW_SHOWMINIMIZED, true, false, WindowKind::Normal},
        {"Minimize", "Edit", SW_MINIMIZE, true, false, WindowKind::Normal},
        {"Maximized", "Edit", SW_SHOWMAXIMIZED, true, true, WindowKind::Maximized},
        {"Console", "tty", SW_SHOWMAXIMIZED, true, true, WindowKind::Normal},
        {"Console", "tty", SW_SHOWNORMAL, true, true, WindowKind::Normal},
        {"No activate", "Edit", SW_SHOWNOACTIVATE, true, true, WindowKind::Normal},
        {"Show", "Edit", SW_SHOW, true, true, WindowKind::Normal},
        {"Min no active", "Edit", SW_SHOWMINNOACTIVE, true, false, WindowKind::Normal},
        {"Show NA", "Edit", SW_SHOWNA, true, true, WindowKind::Normal},
        {"Restore", "Edit", SW_RESTORE, true, true, WindowKind::Normal},
        {"Default", "Edit", 10, true, true, WindowKind::Normal},
        {"Odd state", "Edit", 77, true, true, WindowKind::Normal},
    };
    for (const ManagedCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "\"" << c.title << "\" class " << c.className << " showCmd " << c.showCmd
                     << (c.visible ? "" : " invisible"));
        simwin::WindowSpec staged;
        staged.title = c.title;
        staged.className = c.className;
        staged.showCmd = c.showCmd;
        staged.visible = c.visible;
        HWND window = simwin::StageWindow(staged);
        ScanWindows(0);
        int index = IndexOf(window);
        EXPECT_EQ(index >= 0, c.managed);
        // With index -1 there is no record to read, so the field checks are limited to windows
        // that were found.
        if (index >= 0) {
            const WindowRecord &r = WindowTable.Records[index];
            EXPECT_EQ(r.Kind, c.kind);
            EXPECT_STREQ(r.Title, c.title);
            // The case sets no rectangle, so these are the edges a WindowSpec starts out with:
            // left 100 and bottom 250.
            EXPECT_EQ(r.Rect.left, 100);
            EXPECT_EQ(r.Rect.bottom, 250);
        }
        // Destroyed before the next case, so a leftover window cannot take part in its scan.
        simwin::DestroyStagedWindow(window);
    }
}

TEST_F(DeskScan, ThePagerIsNotManaged)
{
    HWND pager = Stage("VOV");
    HWND other = Stage("Other");
    // The pager is recognised by its handle in SkipWindow, which has to be set before the scan.
    // The second window shows that the scan did run and skipped just the one.
    ScanState.SkipWindow = pager;
    ScanWindows(0);
    EXPECT_EQ(IndexOf(pager), -1);
    EXPECT_GE(IndexOf(other), 0);
}

TEST_F(DeskScan, TableHoldsTheTopmostSeventyFiveInZOrder)
{
    // Kept in staging order, the reverse of z-order: staged[79] is topmost and staged[0] is at the
    // bottom.
    std::vector<HWND> staged;
    for (int i = 0; i < 80; i++)
        staged.push_back(Stage("Window " + std::to_string(i)));
    ScanWindows(0);
    // Must stop the test on a mismatch, since the loop below reads records 0 to 74.
    ASSERT_EQ(WindowTable.Count, 75);
    // Each new window went on top: the last staged is record 0.
    for (int i = 0; i < 75; i++)
        EXPECT_EQ(WindowTable.Records[i].Handle, staged[79 - i]) << "record " << i;
    // 80 windows less 75 records leaves the five lowest out, which are the first five staged,
    // staged[0] to staged[4].
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(IndexOf(staged[i]), -1) << "window " << i;
}

TEST_F(DeskScan, LongCaptionsKeepTheirFirstThirtyThreeCharacters)
{
    // 10 digits, 26 small letters and 4 capitals make 40. The first 33 end at 'w': 10 digits and
    // 23 letters.
    const std::string title = "0123456789abcdefghijklmnopqrstuvwxyzABCD";  // 40
    HWND window = Stage(title);
    ScanWindows(0);
    int index = IndexOf(window);
    ASSERT_GE(index, 0);
    // Title is turned into a string up to its NUL, so this checks both the cut and that the
    // terminator is in place after character 33.
    EXPECT_EQ(std::string(WindowTable.Records[index].Title), title.substr(0, 33));

    // A caption without any terminating NUL is cut the same way.
    simwin::SetCaptionBytes(window, std::vector<char>(60, 'x'));
    // The same window is scanned again with its new caption, so its record has to be refilled and
    // not kept from the scan before.
    ScanWindows(0);
    index = IndexOf(window);
    ASSERT_GE(index, 0);
    EXPECT_EQ(std::string(WindowTable.Records[index].Title), std::string(33, 'x'));
}

TEST_F(DeskScan, ResultsTellWhetherAnythingChanged)
{
    // Window a is the one changed below; the second window stays put. A result of 2 therefore
    // counts the records in the table and not the windows that changed.
    HWND a = Stage("A", RECT{100, 100, 300, 250});
    Stage("B", RECT{50, 60, 250, 200});
    EXPECT_EQ(ScanWindows(0), 2);
    // PreviousCount holds the count from the scan before: 0 after the first scan, 2 after the
    // second, even though the second reports no change.
    EXPECT_EQ(WindowTable.PreviousCount, 0);
    EXPECT_EQ(ScanWindows(0), -1);
    EXPECT_EQ(WindowTable.PreviousCount, 2);

    // The steps build on each other: a goes from (100, 100) to (120, 130), then x alone changes to
    // 150, then y alone to 170. A comparison that left out one coordinate would miss one of the
    // single-axis moves. The last two steps leave the position alone and change the width, then
    // the title.
    const struct {
        const char *what;
        void (*change)(HWND);
    } changes[] = {
        {"diagonal move", [](HWND w) { MoveTo(w, 120, 130); }},
        {"horizontal move", [](HWND w) { MoveTo(w, 150, 130); }},
        {"vertical move", [](HWND w) { MoveTo(w, 150, 170); }},
        {"wider", [](HWND w) { SetWindowPos(w, NULL, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER); }},
        {"new title", [](HWND w) { SetWindowTextA(w, "A changed"); }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        c.change(a);
        EXPECT_EQ(ScanWindows(0), 2);
        // The second scan must find nothing new, which shows that the first one stored the changed
        // values as the basis for the next comparison.
        EXPECT_EQ(ScanWindows(0), -1);
    }
}

TEST_F(DeskScan, KindChangeIsAChange)
{
    HWND a = Stage("A");
    EXPECT_EQ(ScanWindows(0), 1);
    ShowWindow(a, SW_MAXIMIZE);
    EXPECT_EQ(ScanWindows(0), 1);
    // Guards the direct read of Records[0] below: with a single window staged, its record is the
    // first one.
    ASSERT_EQ(IndexOf(a), 0);
    EXPECT_EQ(WindowTable.Records[0].Kind, WindowKind::Maximized);
}

TEST_F(DeskScan, AnEmptyTableIsReportedOncePerEmptying)
{
    // The very first scan reports 0 although the table was empty before it as well. From then on
    // an empty table that stays empty gives -1, so 0 marks the one scan that found it newly empty.
    EXPECT_EQ(ScanWindows(0), 0);
    EXPECT_EQ(ScanWindows(0), -1);

    HWND a = Stage("A");
    EXPECT_EQ(ScanWindows(0), 1);
    simwin::DestroyStagedWindow(a);
    EXPECT_EQ(ScanWindows(0), 0);
    EXPECT_EQ(ScanWindows(0), -1);
    EXPECT_EQ(ScanWindows(0), -1);

    HWND b = Stage("B", RECT{10, 10, 50, 50}, SW_SHOWNORMAL);
    EXPECT_EQ(ScanWindows(0), 1);
    EXPECT_EQ(ScanWindows(0), -1);
    // Minimizing takes the window out of the managed set without destroying it. To the scan that
    // is the same emptying: 0 once, then -1.
    ShowWindow(b, SW_MINIMIZE);
    EXPECT_EQ(ScanWindows(0), 0);
    EXPECT_EQ(WindowTable.Count, 0);
    EXPECT_EQ(ScanWindows(0), -1);
}

TEST_F(DeskScan, VirtualBoundsGrowTheAreaByThirtyTwo)
{
    ScanWindows(0);
    // A reference to the live structure, not a copy, so the checks after the second scan see the
    // new bounds through the same name.
    const RECT &b = ScanState.VirtualBounds;
    EXPECT_EQ(b.left, -32);
    EXPECT_EQ(b.top, -32);
    // 2 columns of 640 give 1280, and 32 more make 1312; below, 2 rows of 480 and 32 make 992.
    EXPECT_EQ(b.right, 1312);
    EXPECT_EQ(b.bottom, 992);

    // With quadrant (2,1) active, two columns lie to the left and one row above: 2 x 800 = 1600
    // and 1 x 600. The last column and row are the screen itself, hence 800 and 600 on the far
    // sides.
    UseDeskGeometry(800, 600, 3, 2, {2, 1});
    ScanWindows(0);
    EXPECT_EQ(b.left, -1600 - 32);
    EXPECT_EQ(b.top, -600 - 32);
    EXPECT_EQ(b.right, 800 + 32);
    EXPECT_EQ(b.bottom, 600 + 32);
}

TEST_F(DeskScan, StrayWindowIsRescuedAtOnce)
{
    // In quadrant (1,1): off the screen but within the whole area, so it must not be moved.
    HWND inside = Stage("Inside", RECT{1000, 700, 1200, 900});
    HWND stray = Stage("Stray", RECT{2000, 100, 2400, 400});
    // Clears the log so that the moves counted below come from this scan alone.
    simwin::ClearWindowMoves();
    DWORD before = simwin::Now();
    int result = ScanWindows(0);
    EXPECT_EQ(simwin::Now(), before) << "nothing waited";

    RECT r = simwin::WindowRectOf(stray);
    // The place within its own screen: 2000 - 3 x 640 = 80. The top of 100 already fits and stays.
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.right - r.left, 400);
    const auto &moves = simwin::WindowMoves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].window, stray);
    // SWP_ASYNCWINDOWPOS posts the request to the thread that owns the window, so a program that
    // does not answer cannot hold up the scan. Size, z-order and activation stay as they were.
    EXPECT_EQ(moves[0].flags,
              (UINT)(SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS));

    // The rescued window counts in the same scan that moved it, and its entry has left RescueList
    // by the time the scan returns.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(WindowTable.Count, 2);
    EXPECT_GE(IndexOf(stray), 0);
    EXPECT_GE(IndexOf(inside), 0);
    EXPECT_EQ(RescueList.Count, 0);

    // Nothing left to rescue.
    simwin::ClearWindowMoves();
    // -1 also shows that the table already held the stray at its target. Had it kept the old
    // place, this scan would report a change.
    EXPECT_EQ(ScanWindows(0), -1);
    EXPECT_EQ(simwin::Now(), before);
    EXPECT_TRUE(simwin::WindowMoves().empty());
}

TEST_F(DeskScan, OffAreaTestUsesBothReferencePoints)
{
    // P1 is (left + 32, top + 32) and P2 is (right - 32, top - 32). A window is off the area only
    // when both points lie outside the bounds of -32 to 1312 and -32 to 992, where a point on the
    // bound is inside. For left = 1281, P1 is at x = 1313 and P2 at 1468, both out; for left =
    // 1280, P1 is at 1312 and the window stays.
    const struct {
        RECT rect;
        bool offArea;
    } cases[] = {
        {{2000, 100, 2400, 400}, true},
        {{1280, 100, 1500, 400}, false},  // P1 (1312, 132) on the bound
        {{1281, 100, 1500, 400}, true},
        {{-500, 100, -64, 400}, true},  // P1 (-468, 132), P2 (-96, 68)
        {{-500, 100, 0, 400}, false},   // P2 (-32, 68) on the bound
        {{100, -64, 300, 200}, false},  // P1 (132, -32) on the bound
        {{100, -65, 300, 200}, true},
        {{100, 961, 300, 1200}, false},  // P1 (132, 993) out, P2 (268, 929) in
        {{100, 1025, 300, 1200}, true},  // P2 (268, 993) out
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "rect " << c.rect.left << "," << c.rect.top << ","
                                        << c.rect.right << "," << c.rect.bottom);
        HWND window = Stage("Probe", c.rect);
        // The nested form lists a stray without moving it, so RescueList.Count can still be read
        // as the verdict after the scan.
        ScanWindows(1);
        EXPECT_EQ(RescueList.Count, c.offArea ? 1 : 0);
        EXPECT_EQ(IndexOf(window) >= 0, !c.offArea);
        simwin::DestroyStagedWindow(window);
    }
}

// The argument 1 stops after listing: the stray keeps its place at x = 2000, is noted in
// RescueList with handle and title, and gets no record in WindowTable.
TEST_F(DeskScan, NestedScanListsStraysWithoutRescuing)
{
    HWND stray = Stage("Stray", RECT{2000, 100, 2400, 400});
    HWND inside = Stage("Inside");
    DWORD before = simwin::Now();
    ScanWindows(1);
    EXPECT_EQ(simwin::Now(), before);
    ASSERT_EQ(RescueList.Count, 1);
    EXPECT_EQ(RescueList.Entries[0].Handle, stray);
    EXPECT_STREQ(RescueList.Entries[0].Title, "Stray");
    EXPECT_EQ(simwin::WindowRectOf(stray).left, 2000);
    // The stray's slot went to the next managed window.
    EXPECT_EQ(WindowTable.Count, 1);
    EXPECT_EQ(WindowTable.Records[0].Handle, inside);
}

TEST_F(DeskScan, RescueListStopsAtSeventyFive)
{
    std::vector<HWND> staged;
    for (int i = 0; i < 80; i++)
        staged.push_back(Stage("Stray " + std::to_string(i), RECT{3000, 100, 3200, 300}));
    ScanWindows(1);
    ASSERT_EQ(RescueList.Count, 75);
    // The list fills from the top of the z-order, so entries 0 to 74 are staged[79] down to
    // staged[5], and the five lowest windows are not listed.
    for (int i = 0; i < 75; i++)
        EXPECT_EQ(RescueList.Entries[i].Handle, staged[79 - i]);

    simwin::ClearWindowMoves();
    // The same strays with rescue allowed: one move for each of the 75 list entries, and the moved
    // windows then fill the table.
    ScanWindows(0);
    EXPECT_EQ(simwin::WindowMoves().size(), 75u);
    EXPECT_EQ(WindowTable.Count, 75);
    // (3000 + 1280) rem 640 = 440.
    EXPECT_EQ(simwin::WindowRectOf(staged[79]).left, 440);
}

TEST_F(DeskScan, WindowThatVanishesDuringTheScanIsSkipped)
{
    // Staged from the bottom up, so the scan meets Upper, then Doomed, then Lower.
    HWND lower = Stage("Lower", RECT{10, 10, 100, 100});
    HWND doomed = Stage("Doomed", RECT{20, 20, 120, 120});
    HWND upper = Stage("Upper", RECT{30, 30, 130, 130});
    // Once "Upper" is delivered, "Doomed" is destroyed before its turn.
    simwin::SetEnumerationHook([&](int, HWND window) {
        // IsWindow keeps the hook from destroying the window twice if it runs for Upper again. The
        // lambda refers to locals of this test, so the hook is removed before they go out of
        // scope.
        if (window == upper && IsWindow(doomed))
            simwin::DestroyStagedWindow(doomed);
    });
    ScanWindows(0);
    simwin::SetEnumerationHook(nullptr);
    EXPECT_EQ(IndexOf(doomed), -1);
    ASSERT_EQ(WindowTable.Count, 2);
    EXPECT_EQ(WindowTable.Records[0].Handle, upper);
    // Lower takes the slot right after Upper, so the vanished window leaves no gap. The title and
    // left edge show that nothing read for Doomed stayed in that record.
    EXPECT_EQ(WindowTable.Records[1].Handle, lower);
    EXPECT_STREQ(WindowTable.Records[1].Title, "Lower");
    EXPECT_EQ(WindowTable.Records[1].Rect.left, 10);
}

// Makes the next call of `operation` fail, and says whether the layer can.
static bool FailNextRead(const char *operation, HWND window)
{
    // Arms a failure, then spends it on a trial call made here. The outcome says whether the layer
    // can fail this operation; a layer that cannot lets the call succeed.
    simwin::FailNextNamed(operation);
    char text[36] = {0};
    WINDOWPLACEMENT placement = {};
    // GetWindowPlacement requires the length to be set beforehand, or it would fail on its own
    // account and look like an armed failure.
    placement.length = sizeof(placement);
    RECT rect = {};
    bool failed = false;
    WCHAR wide[36] = {0};
    // A return of 0 stands for failure in the text reads, so the window needs a title that is not
    // empty. The style read works the same way, since a visible window has at least WS_VISIBLE
    // set. Any name not listed here is tried as GetWindowRect.
    if (std::strcmp(operation, "GetWindowTextA") == 0)
        failed = GetWindowTextA(window, text, 34) == 0;
    else if (std::strcmp(operation, "GetWindowTextW") == 0)
        failed = GetWindowTextW(window, wide, 34) == 0;
    else if (std::strcmp(operation, "GetClassNameA") == 0)
        failed = GetClassNameA(window, text, 19) == 0;
    else if (std::strcmp(operation, "GetWindowPlacement") == 0)
        failed = !GetWindowPlacement(window, &placement);
    else if (std::strcmp(operation, "GetWindowLongA") == 0)
        failed = GetWindowLongA(window, GWL_STYLE) == 0;
    else
        failed = !GetWindowRect(window, &rect);
    // The trial used the failure up, so it is armed again for the scan that follows.
    if (failed)
        simwin::FailNextNamed(operation);
    return failed;
}

TEST_F(DeskScan, FailedReadsSkipTheWindow)
{
    // The show state comes from the style, whose read stands for the placement's.
    const char *const operations[] = {"GetWindowLongA", "GetWindowTextA", "GetWindowTextW",
                                      "GetClassNameA", "GetWindowRect"};
    std::string unsupported;
    for (const char *operation : operations) {
        SCOPED_TRACE(operation);
        HWND window = Stage("Flaky");
        // An operation the layer cannot fail is noted and passed over. The skip is raised after
        // the loop, so the other operations are still checked first.
        if (!FailNextRead(operation, window)) {
            unsupported += std::string(" ") + operation;
            simwin::DestroyStagedWindow(window);
            continue;
        }
        ScanWindows(0);
        EXPECT_EQ(IndexOf(window), -1);
        // The failure was good for one call, so this scan reads the window normally. One failed
        // read costs the window a single scan.
        ScanWindows(0);
        EXPECT_GE(IndexOf(window), 0);
        simwin::DestroyStagedWindow(window);
    }
    if (!unsupported.empty())
        GTEST_SKIP() << "the layer cannot make these fail:" << unsupported;
}

// One call of VisibleScreenPosition: the record's kind and rectangle, the grid it is seen in, and
// the expected top left corner.
struct PositionCase {
    const char *what;
    WindowKind kind;
    RECT rect;
    int columns, rows;
    int x, y;
};

TEST_F(DeskScan, VisibleScreenPositionOnVga)
{
    // A normal window keeps its remainder by the screen size, and one above 608 (640 - 32) or 448
    // (480 - 32) is taken a screen lower: 608 stays, 609 becomes -31. Negative places wrap upward,
    // so -1500 gives 420. Maximized windows shift by whole screens, which keeps an app bar's
    // offset: 786 - 640 = 146. The one from -5000 to 5000 ends at -32, where the remainder of its
    // left edge would be 120. INT_MIN checks that the arithmetic does not overflow: it gives 512
    // and 352.
    const PositionCase cases[] = {
        {"maximized at home", WindowKind::Maximized, {-4, -4, 644, 464}, 2, 2, -4, -4},
        {"maximized in (1,0)", WindowKind::Maximized, {636, -4, 1284, 464}, 2, 2, -4, -4},
        {"maximized in (-1,1)", WindowKind::Maximized, {-644, 476, 4, 944}, 2, 2, -4, -4},
        {"maximized, left app bar", WindowKind::Maximized, {146, -4, 644, 484}, 2, 2, 146, -4},
        {"maximized, left app bar, (1,0)",
         WindowKind::Maximized,
         {786, -4, 1284, 484},
         2,
         2,
         146,
         -4},
        {"maximized, top app bar, (0,1)",
         WindowKind::Maximized,
         {-4, 596, 644, 964},
         2,
         2,
         -4,
         116},
        {"maximized, both app bars, (1,1)",
         WindowKind::Maximized,
         {786, 596, 1284, 944},
         2,
         2,
         146,
         116},
        {"maximized, right app bar, (1,1)",
         WindowKind::Maximized,
         {636, 476, 1134, 964},
         2,
         2,
         -4,
         -4},
        {"maximized, small", WindowKind::Maximized, {101, 101, 301, 251}, 2, 2, 101, 101},
        {"maximized, left app bar, far left",
         WindowKind::Maximized,
         {146 - 1920, -4, 644 - 1920, 484},
         2,
         2,
         146,
         -4},
        {"maximized, wider than the screen",
         WindowKind::Maximized,
         {-5000, -4, 5000, 484},
         2,
         2,
         -32,
         -4},
        {"normal over (1,0)", WindowKind::Normal, {636, -4, 836, 146}, 2, 2, -4, -4},
        {"normal hanging over home", WindowKind::Normal, {-4, -4, 196, 146}, 2, 2, -4, -4},
        {"normal far right", WindowKind::Normal, {2000, 100, 2200, 250}, 2, 2, 80, 100},
        {"normal in (0,0) from (1,0)", WindowKind::Normal, {-540, 100, -340, 250}, 2, 2, 100, 100},
        {"normal near the edge", WindowKind::Normal, {608, 448, 808, 598}, 2, 2, 608, 448},
        {"normal past the edge", WindowKind::Normal, {609, 449, 809, 599}, 2, 2, -31, -31},
        {"normal in (2,2)", WindowKind::Normal, {1285, 965, 1485, 1115}, 2, 2, 5, 5},
        {"normal left of a 3x1 grid", WindowKind::Normal, {-10, 0, 190, 150}, 3, 1, -10, 0},
        {"normal at home", WindowKind::Normal, {0, 0, 200, 150}, 2, 2, 0, 0},
        {"normal far left", WindowKind::Normal, {-1500, 100, -1300, 250}, 2, 2, 420, 100},
        {"normal far left, past the edge",
         WindowKind::Normal,
         {-1291, 100, -1091, 250},
         2,
         2,
         -11,
         100},
        {"normal far above", WindowKind::Normal, {100, -2000, 300, -1850}, 2, 2, 100, 400},
        {"normal far below", WindowKind::Normal, {100, 3000, 300, 3150}, 2, 2, 100, 120},
        {"normal far right, 3x3", WindowKind::Normal, {5000, 100, 5200, 250}, 3, 3, 520, 100},
        {"normal at the far left end",
         WindowKind::Normal,
         {INT_MIN, INT_MIN, INT_MIN + 200, INT_MIN + 150},
         2,
         2,
         512,
         352},
    };
    for (const PositionCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ": " << c.rect.left << "," << c.rect.top
                                        << " grid " << c.columns << "x" << c.rows);
        UseDeskGeometry(640, 480, c.columns, c.rows);
        WindowRecord r = {};
        r.Kind = c.kind;
        r.Rect = c.rect;
        POINT p = VisibleScreenPosition(r);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        // Its reference point on the screen: a window moved there is not off-area.
        EXPECT_TRUE(p.x + 32 >= 0 && p.x + 32 <= 640 && p.y + 32 >= 0 && p.y + 32 <= 480);
        // Where it lands is where it stays.
        long long w = (long long)c.rect.right - c.rect.left,
                  h = (long long)c.rect.bottom - c.rect.top;
        // Feeds the result back in at the same size. If it moved again, each scan would shift a
        // window that had already been rescued.
        r.Rect = RECT{p.x, p.y, (LONG)(p.x + w), (LONG)(p.y + h)};
        POINT again = VisibleScreenPosition(r);
        EXPECT_EQ(again.x, p.x);
        EXPECT_EQ(again.y, p.y);
    }
}

// A window of the test's own that ignores moves while `Refusing` is set, as a
// hung or stubborn program's window does.
class Stubborn {
  public:
    // Shared by every window of the class, so setting it affects them all at once.
    static bool Refusing;

    static HWND Create(RECT rect)
    {
        // Every test starts with no classes registered.
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = simwin::ProgramInstance();
        wc.lpszClassName = "StubbornWindow";
        RegisterClassA(&wc);
        // Cleared first, so that the window takes the place it is created at. A test sets Refusing
        // after Create has returned.
        Refusing = false;
        HWND window =
            CreateWindowExA(0, "StubbornWindow", "Stubborn", WS_OVERLAPPEDWINDOW, rect.left,
                            rect.top, rect.right - rect.left, rect.bottom - rect.top, NULL, NULL,
                            simwin::ProgramInstance(), NULL);
        // Shown without being activated, so the foreground window stays as it was. A window left
        // invisible would not be managed.
        ShowWindow(window, SW_SHOWNOACTIVATE);
        return window;
    }

    // A move of the user's, which the window takes.
    static void UserMoves(HWND window, int x, int y)
    {
        // Lifts the refusal for this one move and then puts back whatever was set, so it works in
        // either state.
        bool refusing = Refusing;
        Refusing = false;
        SetWindowPos(window, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Refusing = refusing;
    }

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // WM_WINDOWPOSCHANGING arrives before the change takes effect and lets the window edit it.
        // Adding SWP_NOMOVE drops the new position, while the rest of the request goes through.
        if (message == WM_WINDOWPOSCHANGING && Refusing)
            ((WINDOWPOS *)lParam)->flags |= SWP_NOMOVE;
        return DefWindowProcA(window, message, wParam, lParam);
    }
};
bool Stubborn::Refusing = false;

// How long one ScanWindows(0) blocked, in virtual milliseconds.
static DWORD ScanWait()
{
    // The clock moves only in virtual time, so a result of 0 means the scan never waited, however
    // long the test itself takes.
    DWORD before = simwin::Now();
    ScanWindows(0);
    return simwin::Now() - before;
}

struct StrayCase {
    const char *what;
    RECT work;  // the work area, as app bars leave it
    bool maximize;
    int dx, dy;  // moved this far from where it was made
    int x, y;    // where one rescue puts it
};

TEST_F(DeskScan, OneRescueBringsAnyWindowOntoTheScreen)
{
    const RECT plain = {0, 0, 640, 460}, leftBar = {150, 0, 640, 480}, topBar = {0, 120, 640, 480};
    // Normal windows start at (100, 100): 100 - 1600 = -1500, which comes back at 420, and 100 +
    // 2900 = 3000 at 440. The maximized ones are moved by three whole screens, 1920 or 1440, and
    // have to return to their exact starting place, 146 beside the left bar and 116 below the top
    // one.
    const StrayCase cases[] = {
        {"normal far left", plain, false, -1600, 0, 420, 100},
        {"normal far right", plain, false, 2900, 0, 440, 100},
        {"normal far above", plain, false, 0, -2100, 100, 400},
        {"normal far below", plain, false, 0, 2900, 100, 120},
        {"maximized, left app bar, far left", leftBar, true, -1920, 0, 146, -4},
        {"maximized, left app bar, far right", leftBar, true, 1920, 0, 146, -4},
        {"maximized, top app bar, far above", topBar, true, 0, -1440, -4, 116},
        {"maximized, top app bar, far below", topBar, true, 0, 1440, -4, 116},
    };
    for (const StrayCase &c : cases) {
        SCOPED_TRACE(c.what);
        UseDeskGeometry(640, 480, 2, 2);
        // Set before the window is maximized, because the maximized place follows from the work
        // area: a bar up to x = 150 puts the left edge at 146.
        simwin::SetWorkArea(c.work);
        HWND window = Stage("Stray", RECT{100, 100, 300, 250});
        if (c.maximize)
            ShowWindow(window, SW_MAXIMIZE);
        RECT r = simwin::WindowRectOf(window);
        MoveTo(window, r.left + c.dx, r.top + c.dy);

        EXPECT_EQ(ScanWait(), 0u);
        EXPECT_AT(window, c.x, c.y);
        EXPECT_GE(IndexOf(window), 0);
        EXPECT_EQ(ScanWait(), 0u);
        simwin::DestroyStagedWindow(window);
    }
}

// Rescue moves of the window made by the latest scan.
static int RescuesOf(HWND window)
{
    int n = 0;
    // SWP_NOMOVE entries are not rescues and do not count. The log runs on from scan to scan, so
    // the caller has to clear it before the scan it wants to measure.
    for (const simwin::MoveRecord &m : simwin::WindowMoves())
        n += m.window == window && !(m.flags & SWP_NOMOVE);
    return n;
}

// No wait for a window that refuses its rescue: it is tried again at every
// scan, and it stays out of the table while it is outside.
TEST_F(DeskScan, AWindowThatRefusesToMoveIsTriedAgainAtEveryScanWithoutAWait)
{
    HWND window = Stubborn::Create(RECT{-1500, 100, -1300, 250});
    Stubborn::Refusing = true;
    // Exactly one attempt in each scan: no retries within a scan, and no giving up after several
    // refusals.
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(testing::Message() << "scan " << i);
        simwin::ClearWindowMoves();
        EXPECT_EQ(ScanWait(), 0u);
        EXPECT_EQ(RescuesOf(window), 1);
        EXPECT_AT(window, -1500, 100);
        EXPECT_EQ(IndexOf(window), -1);
    }

    // Once it takes moves, the next scan rescues it for good.
    Stubborn::Refusing = false;
    // Puts the window where it already stands, so the rescue starts from the same place as before
    // and -1500 again gives 420.
    Stubborn::UserMoves(window, -1500, 100);
    EXPECT_EQ(ScanWait(), 0u);
    EXPECT_AT(window, 420, 100);
    EXPECT_GE(IndexOf(window), 0);
    simwin::ClearWindowMoves();
    EXPECT_EQ(ScanWait(), 0u);
    EXPECT_EQ(RescuesOf(window), 0);
    DestroyWindow(window);
}

// The rescue's move is queued: a window that does not answer counts at its
// target, in the table, and is not moved again while it sleeps; awake, it
// refuses, and each scan after that tries again.
TEST_F(DeskScan, AWindowThatRefusesLateIsTriedAgainOnceItHasAnswered)
{
    HWND window = Stage("Late", RECT{-1500, 100, -1300, 250});
    simwin::RefuseMoves(window, true);
    // Three seconds of virtual time. The scans below take none of it, so the window is still
    // asleep until the test advances the clock.
    simwin::HangWindow(window, simwin::Now() + 3000);
    simwin::ClearWindowMoves();
    EXPECT_EQ(ScanWait(), 0u);
    EXPECT_EQ(RescuesOf(window), 1);
    ASSERT_GE(IndexOf(window), 0);
    // The record holds the target of the queued move, 420, and not the place the window occupies,
    // -1500.
    EXPECT_EQ(WindowTable.Records[IndexOf(window)].Rect.left, 420);
    simwin::ClearWindowMoves();
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(ScanWait(), 0u) << "scan " << i;
    EXPECT_EQ(RescuesOf(window), 0) << "nothing more is sent while it sleeps";

    simwin::Advance(3000);
    EXPECT_AT(window, -1500, 100);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(testing::Message() << "scan " << i << " after it woke");
        simwin::ClearWindowMoves();
        EXPECT_EQ(ScanWait(), 0u);
        EXPECT_EQ(RescuesOf(window), 1);
        // Lets the window handle the queued move and refuse it. While that move is pending the
        // window counts as being at its target, and the next scan would send nothing.
        simwin::Pump();  // its answer
    }
}

TEST_F(DeskScan, ARefusingWindowDoesNotHoldUpTheRescueOfOthers)
{
    HWND stubborn = Stubborn::Create(RECT{-1500, 100, -1300, 250});
    Stubborn::Refusing = true;
    // The first scan meets the refusal alone, so the stray arrives while the stubborn window is
    // already on record.
    EXPECT_EQ(ScanWait(), 0u);
    HWND stray = Stage("Stray", RECT{3000, 100, 3200, 250});
    EXPECT_EQ(ScanWait(), 0u);
    EXPECT_AT(stray, 440, 100);
    EXPECT_AT(stubborn, -1500, 100);
    // The ledger keeps a window that is not in the table, as this one still stands outside. The
    // entry goes once the window itself no longer exists.
    EXPECT_GE(FindLedgerEntry(stubborn), 0);
    // Gone: forgotten by the next scan.
    DestroyWindow(stubborn);
    EXPECT_EQ(ScanWait(), 0u);
    EXPECT_EQ(FindLedgerEntry(stubborn), -1);
    EXPECT_GE(FindLedgerEntry(stray), 0);
}

}  // namespace
