// What the scan reads of each window, and what it reads only once: the class
// once per handle, the ANSI caption only beside a new UTF-16 one, the show
// state from the style. Whatever is left unread, a change is still seen by
// the next scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/checks.h"
#include "support/program.h"

namespace {

using simwin::Op;

// Stages simulated windows, runs ScanWindows by hand and counts the system calls it makes. The
// first tests fix how often each thing is read; the later ones check that changes still show in
// spite of the reads left out.
class ScanReads : public testing::Test {
  protected:
    void SetUp() override { UseDeskGeometry(640, 480, 2, 2); }

    // Passing a destroyed window's handle as reused gives the same value to the new window, as the
    // system may do with handles that have been freed.
    static HWND Stage(const std::string &title, const std::string &className = "SimStagedWindow",
                      int showCmd = SW_SHOWNORMAL, HWND reused = nullptr)
    {
        simwin::WindowSpec staged;
        staged.title = title;
        staged.className = className;
        staged.showCmd = showCmd;
        staged.handle = reused;
        return simwin::StageWindow(staged);
    }

    // Null means the table does not hold the window, which is how the tests tell that it is not
    // managed. The pointer looks into the live table, so copy the record if it must outlast a
    // scan.
    static const WindowRecord *Tabled(HWND window)
    {
        for (int i = 0; i < WindowTable.Count; i++)
            if (WindowTable.Records[i].Handle == window)
                return &WindowTable.Records[i];
        return nullptr;
    }
};

TEST_F(ScanReads, AClassIsReadOncePerHandleAndNoPlacementIsRead)
{
    std::vector<HWND> windows = {Stage("One"), Stage("Two", "Edit", SW_SHOWMAXIMIZED),
                                 Stage("Three", "tty", SW_SHOWMAXIMIZED)};
    // Cleared after staging, so that only the reads made by the scans below are counted.
    simwin::ClearReadCounts();
    const int scans = 4;
    for (int i = 0; i < scans; i++) {
        // A moved window changes the table: the reads are not skipped for that.
        SetWindowPos(windows[0], NULL, 10 * i, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ScanWindows();
    }
    ASSERT_EQ(WindowTable.Count, 3);
    EXPECT_EQ(simwin::ReadCount(Op::GetClassNameA), 3);
    // Visibility and the maximized state are taken from the style, so neither this call nor
    // IsWindowVisible is needed.
    EXPECT_EQ(simwin::ReadCount(Op::GetWindowPlacement), 0);
    EXPECT_EQ(simwin::ReadCount(Op::IsWindowVisible), 0);
    // The ANSI caption once, beside the first UTF-16 reading; the UTF-16 one
    // at every scan, as the style and the rectangle.
    EXPECT_EQ(simwin::ReadCount(Op::GetWindowTextA), 3);
    // Three windows in four scans make 12 reads. The caption and the style can change at any time,
    // so skipping either would hide a change.
    EXPECT_EQ(simwin::ReadCount(Op::GetWindowTextW), 3 * scans);
    EXPECT_EQ(simwin::ReadCount(Op::GetWindowLongA), 3 * scans);
    // The last pass has i = 3, which puts the window at 10 * 3 = 30.
    EXPECT_EQ(Tabled(windows[0])->Rect.left, 30);
    EXPECT_EQ(Tabled(windows[1])->Kind, WindowKind::Maximized);
    // Maximized like the window before it, yet expected as Normal: the class tty takes part in
    // choosing the kind.
    EXPECT_EQ(Tabled(windows[2])->Kind, WindowKind::Normal);
}

TEST_F(ScanReads, WindowsNinetyFiveReadsTheClassOnceToo)
{
    simwin::SetWindows95(true);
    HWND window = Stage("Old");
    simwin::ClearReadCounts();
    for (int i = 0; i < 3; i++)
        ScanWindows();
    EXPECT_NE(Tabled(window), nullptr);
    EXPECT_EQ(simwin::ReadCount(Op::GetClassNameA), 1);
    // With no UTF-16 caption to compare, the ANSI one is read at each of the three scans; the
    // class still costs a single read.
    EXPECT_EQ(simwin::ReadCount(Op::GetWindowTextA), 3);
}

// One window is destroyed and another takes over its handle; managed and kind describe the second
// one.
struct ReuseCase {
    const char *what;
    const char *oldClass;
    int showCmd;
    bool scanBetween;  // a scan runs while the handle names no window
    const char *newTitle;
    const char *newClass;
    bool managed;
    // Compared only when managed is true; the excluded cases just carry Normal as a filler.
    WindowKind kind;
};

TEST_F(ScanReads, AHandleUsedAgainGetsTheNewWindowsClass)
{
    // Since the class is remembered by handle, the scan needs a sign that the handle names another
    // window. Where a scan runs in between, it finds the handle gone and the caption can stay
    // "Same"; where none does, the caption changes to "Other".
    const ReuseCase cases[] = {
        {"excluded class after a scan", "Edit", SW_SHOWNORMAL, true, "Same", "ZINC_TASK_MANAGER",
         false, WindowKind::Normal},
        {"excluded class at once", "Edit", SW_SHOWNORMAL, false, "Other", "ZINC_TASK_MANAGER",
         false, WindowKind::Normal},
        {"no longer excluded", "ZINC_TASK_MANAGER", SW_SHOWNORMAL, false, "Other", "Edit", true,
         WindowKind::Normal},
        {"no longer a console after a scan", "tty", SW_SHOWMAXIMIZED, true, "Same", "Edit", true,
         WindowKind::Maximized},
        {"no longer a console at once", "tty", SW_SHOWMAXIMIZED, false, "Other", "Edit", true,
         WindowKind::Maximized},
        {"a console now", "Edit", SW_SHOWMAXIMIZED, false, "Other", "tty", true,
         WindowKind::Normal},
    };
    for (const ReuseCase &c : cases) {
        SCOPED_TRACE(c.what);
        HWND old = Stage("Same", c.oldClass, c.showCmd);
        ScanWindows();
        simwin::DestroyStagedWindow(old);
        if (c.scanBetween)
            ScanWindows();
        HWND reused = Stage(c.newTitle, c.newClass, c.showCmd, old);
        // If the simulator gave out another handle, the case would test nothing, so it stops here.
        ASSERT_EQ(reused, old);
        ScanWindows();
        const WindowRecord *r = Tabled(reused);
        EXPECT_EQ(r != nullptr, c.managed);
        if (r != nullptr) {
            EXPECT_EQ(r->Kind, c.kind);
        }
        simwin::DestroyStagedWindow(reused);
        // Lets the table drop the window, so the next case does not start with this one's record.
        ScanWindows();
    }
}

TEST_F(ScanReads, ASetOfStickyClassesAppliesToClassesAlreadyRead)
{
    HWND window = Stage("Clock", "ClockClassWithAVeryLongNameIndeed");
    ScanWindows();
    ASSERT_NE(Tabled(window), nullptr);
    EXPECT_FALSE(Tabled(window)->Sticky);
    // Added after the class was read. The next scan must find the window sticky without reading
    // the class again, so it has to work from what it kept of the first reading.
    ASSERT_TRUE(AddStickyClass("ClockClassWithAVeryLongNameIndeed"));
    simwin::ClearReadCounts();
    ScanWindows();
    EXPECT_TRUE(Tabled(window)->Sticky);
    EXPECT_EQ(simwin::ReadCount(Op::GetClassNameA), 0);
}

struct CaptionCase {
    const char *what;
    std::u16string before, after;
    // False where the new caption takes the window out of the table: an excluded title or no
    // caption at all.
    bool managedAfter;
};

// Each change is seen by the very next scan, which reports the table changed.
TEST_F(ScanReads, ACaptionChangeIsSeenWithinOneScan)
{
    // Index 32 is the 33rd unit, the last one the table holds, so this change sits right at the
    // limit. One unit further on, the stored captions would be equal.
    const std::u16string longer(40, u'a');
    std::u16string longerChanged = longer;
    longerChanged[32] = u'b';
    const CaptionCase cases[] = {
        {"ASCII", u"Editor", u"Editor - saved", true},
        {"both read \"??\" in ANSI", u"\u4E2D\u6587", u"\u65E5\u672C", true},
        {"same ANSI length, other script", u"\u0414\u0430", u"\u4E2D\u6587", true},
        {"a pair for a pair", u"\U0001F600", u"\U0001F601", true},
        {"the 33rd unit", longer, longerChanged, true},
        {"to an excluded title", u"Manager", u"Program Manager", false},
        {"to no caption", u"Something", u"", false},
    };
    for (bool windows95 : {false, true}) {
        simwin::SetWindows95(windows95);
        // The scan remembers whether UTF-16 captions can be read; -1 makes it find out again now
        // that the simulated system has changed.
        ScanState.WideCaptions = -1;  // looked at again
        for (const CaptionCase &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (windows95 ? ", Windows 95" : ""));
            simwin::WindowSpec staged;
            staged.wideTitle = c.before;
            HWND window = simwin::StageWindow(staged);
            ScanWindows();
            ASSERT_NE(Tabled(window), nullptr);
            // A copy, not a pointer, because the next scan updates the table and the old title is
            // still needed below.
            const WindowRecord before = *Tabled(window);
            simwin::SetCaptionWide(window, c.after);
            const int result = ScanWindows();
            const WindowRecord *r = Tabled(window);
            ASSERT_EQ(r != nullptr, c.managedAfter);
            char ansi[36] = {0};
            // A size of 34 leaves room for 33 characters and the terminator, the same cut as in
            // the table.
            GetWindowTextA(window, ansi, 34);
            WCHAR wide[36] = {0};
            if (!windows95)
                ReadWideCaption(window, wide, 34);
            if (r != nullptr) {
                EXPECT_STREQ(r->Title, ansi);
                // On Windows 95 the local buffer stays zeroed, so the table's wide title is
                // expected to be empty there.
                EXPECT_EQ(std::u16string((const char16_t *)r->WideTitle),
                          std::u16string((const char16_t *)wide));
            }
            // Every change here is within the 33 units the table holds; on
            // Windows 95 the table holds only what the ANSI call reads.
            if (!windows95 || r == nullptr || std::string(before.Title) != ansi) {
                EXPECT_NE(result, ScanNothingChanged);
            }
            simwin::DestroyStagedWindow(window);
            ScanWindows();
        }
    }
}

// One ShowWindow command and what the very next scan must make of the window; kind matters only
// while managed is true.
struct ShowStep {
    int command;
    bool managed;
    WindowKind kind;
};

struct ShowCase {
    const char *what;
    int staged;
    bool visible;
    std::vector<ShowStep> steps;
};

// The state changes between two scans, one step at a time.
TEST_F(ScanReads, ShowStateChangesAreSeenByTheNextScan)
{
    // Minimized and hidden windows leave the table and come back with the kind their style gives
    // then: a maximized window that is minimized and restored is Maximized again. For the console,
    // maximizing leaves the kind at Normal but must still be reported as a change.
    const ShowCase cases[] = {
        {"minimized", SW_SHOWNORMAL, true, {{SW_MINIMIZE, false, WindowKind::Normal}}},
        {"maximized", SW_SHOWNORMAL, true, {{SW_MAXIMIZE, true, WindowKind::Maximized}}},
        {"restored from maximized",
         SW_SHOWMAXIMIZED,
         true,
         {{SW_RESTORE, true, WindowKind::Normal}}},
        {"restored from minimized",
         SW_SHOWMINIMIZED,
         true,
         {{SW_RESTORE, true, WindowKind::Normal}}},
        {"hidden", SW_SHOWNORMAL, true, {{SW_HIDE, false, WindowKind::Normal}}},
        {"shown", SW_SHOWNORMAL, false, {{SW_SHOWNA, true, WindowKind::Normal}}},
        {"maximized, minimized, restored",
         SW_SHOWMAXIMIZED,
         true,
         {{SW_MINIMIZE, false, WindowKind::Normal}, {SW_RESTORE, true, WindowKind::Maximized}}},
        {"hidden, shown maximized",
         SW_SHOWNORMAL,
         true,
         {{SW_HIDE, false, WindowKind::Normal}, {SW_SHOWMAXIMIZED, true, WindowKind::Maximized}}},
        {"a console maximized, hidden, shown",
         SW_SHOWNORMAL,
         true,
         {{SW_MAXIMIZE, true, WindowKind::Normal},
          {SW_HIDE, false, WindowKind::Normal},
          {SW_SHOWNA, true, WindowKind::Normal}}},
    };
    for (const ShowCase &c : cases) {
        SCOPED_TRACE(c.what);
        simwin::WindowSpec staged;
        staged.title = "Stateful";
        // The label chooses the class: a case whose text contains "console" is staged as tty, so
        // rewording a label can change what it tests.
        staged.className =
            std::string(c.what).find("console") != std::string::npos ? "tty" : "Edit";
        staged.showCmd = c.staged;
        staged.visible = c.visible;
        HWND window = simwin::StageWindow(staged);
        // Sets the state that the first step is compared with; each later step is compared with
        // the scan of the step before.
        ScanWindows();
        int step = 0;
        for (const ShowStep &s : c.steps) {
            SCOPED_TRACE(testing::Message() << "step " << step++);
            ShowWindow(window, s.command);
            EXPECT_NE(ScanWindows(), ScanNothingChanged);
            const WindowRecord *r = Tabled(window);
            ASSERT_EQ(r != nullptr, s.managed);
            if (r != nullptr) {
                EXPECT_EQ(r->Kind, s.kind);
            }
        }
        simwin::DestroyStagedWindow(window);
        ScanWindows();
    }
}

}  // namespace
