// Captions and class names of every length and byte value, read by the scan
// and by the title tooltip. The staged caption is raw bytes without a
// terminating NUL, so a read past its end shows under AddressSanitizer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/program.h"

namespace {

enum Pattern { Letters, HighBytes, AllFF, NulInside };

const char *PatternName(Pattern p)
{
    switch (p) {
    case Letters:
        return "letters";
    case HighBytes:
        return "high bytes";
    case AllFF:
        return "0xFF";
    case NulInside:
        return "NUL at 20";
    }
    return "?";
}

std::vector<char> Bytes(int length, Pattern pattern)
{
    std::vector<char> b(length);
    for (int i = 0; i < length; i++) {
        switch (pattern) {
        case Letters:
            b[i] = (char)('a' + i % 26);
            break;
        case HighBytes:
            b[i] = (char)(0x80 + i % 128);
            break;
        case AllFF:
            b[i] = (char)0xFF;
            break;
        case NulInside:
            b[i] = i == 20 ? '\0' : (char)('A' + i % 26);
            break;
        }
    }
    return b;
}

// What the scan keeps: the caption up to its first NUL, at most 33 bytes.
std::string ExpectedTitle(const std::vector<char> &caption)
{
    std::string s;
    for (char c : caption) {
        if (c == '\0' || s.size() == 33)
            break;
        s.push_back(c);
    }
    return s;
}

// Each start as in a new process: the program's classes are registered anew.
void FreshProcess()
{
    ResetProgramState();
    UnregisterClassA(MAIN_CLASS_NAME, simwin::ProgramInstance());
    UnregisterClassA(PAGER_CLASS_NAME, simwin::ProgramInstance());
    UnregisterClassA(TOOLTIP_CLASS_NAME, simwin::ProgramInstance());
}

class BadCaptions : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetProgramState();
        UseDesktop(800, 600);
        simwin::RegDeleteTree(HKEY_CURRENT_USER, "SOFTWARE\\Ostrel Inc.");
    }
    void TearDown() override
    {
        if (IsWindow(App.MainWindow))
            StopProgram();
        for (HWND w : staged_)
            simwin::DestroyStagedWindow(w);
    }

    HWND Stage(const std::vector<char> &caption, const std::string &className, RECT rect)
    {
        simwin::WindowSpec staged;
        staged.title = "placeholder";
        staged.className = className;
        staged.rect = rect;
        HWND w = simwin::StageWindow(staged);
        simwin::SetCaptionBytes(w, caption);
        staged_.push_back(w);
        return w;
    }

    // Points the mouse at the box of `window` and waits for the tooltip.
    bool HoverForTooltip(HWND window)
    {
        RECT r = simwin::WindowRectOf(window);
        int x = (int)(((r.left + r.right) / 2) * Pager.ScaleX),
            y = (int)(((r.top + r.bottom) / 2) * Pager.ScaleY);
        simwin::MouseMove(Pager.PagerWindow, x, y);
        simwin::Advance(1500);
        return Tooltip.TooltipShown && Tooltip.TooltipWindow != nullptr &&
               IsWindowVisible(Tooltip.TooltipWindow);
    }

    std::vector<HWND> staged_;
};

TEST_F(BadCaptions, EveryLengthAndByteIsReadWithinItsBuffers)
{
    const int lengths[] = {0, 1, 19, 20, 32, 33, 34, 35, 36, 48, 49, 50, 51, 255, 256, 1000};
    const Pattern patterns[] = {Letters, HighBytes, AllFF, NulInside};
    for (int length : lengths)
        for (Pattern pattern : patterns) {
            SCOPED_TRACE(std::to_string(length) + " bytes of " + PatternName(pattern));
            FreshProcess();
            std::vector<char> caption = Bytes(length, pattern);
            std::vector<char> cls = Bytes(length, pattern);
            // A class name is a C string to the layer: cut at the first NUL,
            // and never empty.
            std::string className(cls.begin(), cls.end());
            className = className.c_str();
            if (className.empty())
                className = "X";
            HWND window = Stage(caption, className, {100, 100, 500, 400});
            ASSERT_NE(StartProgram(), nullptr);
            simwin::Advance(600);

            std::string expected = ExpectedTitle(caption);
            if (expected.empty()) {
                EXPECT_EQ(WindowTable.Count, 0) << "an empty caption is never tabled";
            } else {
                ASSERT_EQ(WindowTable.Count, 1);
                const WindowRecord &rec = WindowTable.Records[0];
                EXPECT_EQ(rec.Handle, window);
                EXPECT_EQ(std::string(rec.Title, strnlen(rec.Title, sizeof rec.Title)), expected);
                EXPECT_TRUE(HoverForTooltip(window))
                    << "the title tooltip comes up for any caption";
            }
            StopProgram();
            EXPECT_EQ(simwin::LiveWindowCount(), 0);
            simwin::DestroyStagedWindow(window);
            staged_.clear();
        }
}

// Class names that start like the excluded ones: only the first 18 bytes are
// compared, so a longer name that starts with "ZINC_TASK_MANAGER" and one more
// byte is managed, and "tty" decides the kind only when it is the whole name.
TEST_F(BadCaptions, LongClassNamesAreComparedInTheirFirstEighteenBytes)
{
    struct Case {
        std::string className;
        int showCmd;
        bool tabled;
        WindowKind kind;
    };
    const std::string longTail(1000, 'x');
    const Case cases[] = {
        {"ZINC_TASK_MANAGER", SW_SHOWNORMAL, false, WindowKind::Normal},
        {"ZINC_TASK_MANAGERx", SW_SHOWNORMAL, true, WindowKind::Normal},
        {"ZINC_TASK_MANAGER" + longTail, SW_SHOWNORMAL, true, WindowKind::Normal},
        {"tty", SW_SHOWMAXIMIZED, true, WindowKind::Normal},
        {"tty" + longTail, SW_SHOWMAXIMIZED, true, WindowKind::Maximized},
        {std::string(1000, (char)0xE9), SW_SHOWMAXIMIZED, true, WindowKind::Maximized},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className.substr(0, 24) + " (" + std::to_string(c.className.size()) +
                     " bytes)");
        FreshProcess();
        simwin::WindowSpec staged;
        staged.title = "Some window";
        staged.className = c.className;
        staged.showCmd = c.showCmd;
        staged.rect =
            c.showCmd == SW_SHOWMAXIMIZED ? RECT{-4, -4, 804, 604} : RECT{100, 100, 300, 200};
        HWND window = simwin::StageWindow(staged);
        ASSERT_NE(StartProgram(), nullptr);
        simwin::Advance(600);
        EXPECT_EQ(WindowTable.Count, c.tabled ? 1 : 0);
        if (c.tabled && WindowTable.Count == 1) {
            EXPECT_EQ(WindowTable.Records[0].Kind, c.kind);
        }
        StopProgram();
        simwin::DestroyStagedWindow(window);
    }
}

}  // namespace
