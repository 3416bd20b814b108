// Captions in any script: read in UTF-16 where the system has the wide calls,
// for the table (33 units) and the tooltip (49 units, drawn with TextOutW),
// never cutting a surrogate pair; the exclusions compare what they always
// compared; Windows 95 keeps the ANSI path.
#include "pager_fixture.h"

#include <ostream>
#include <string>
#include <vector>

using namespace pagertest;

namespace {

const std::u16string Smile = u"\U0001F600";  // one character, a surrogate pair

std::u16string Repeat(const std::u16string &s, int n)
{
    std::u16string r;
    for (int i = 0; i < n; i++)
        r += s;
    return r;
}

std::u16string Ascii(int n)
{
    return std::u16string(size_t(n), u'a');
}

// What the ANSI calls read of a caption of ASCII and characters beyond
// Windows-1252: each unit of the latter a question mark.
std::string AnsiOf(const std::u16string &s)
{
    std::string r;
    for (char16_t c : s)
        r.push_back(c < 0x80 ? char(c) : '?');
    return r;
}

class CaptionTest : public PagerTest {
  protected:
    // "Caption" window at (100, 100, 300, 250): its box is (12, 12, 37, 31).
    HWND StartWith(const std::u16string &caption)
    {
        simwin::WindowSpec window;
        window.wideTitle = caption;
        window.rect = {100, 100, 300, 250};
        HWND w = simwin::StageWindow(window);
        StartPager();
        Settings.AQSOn = 0;
        return w;
    }
    // Rests the mouse on the window's box until the tooltip comes.
    static HWND ShowTooltip()
    {
        simwin::MouseMove(Pager.PagerWindow, 20, 20);
        simwin::Pump();
        POINT p = ScreenOf(20, 20);
        simwin::SetCursorPosition(p.x, p.y);
        Tick(9);
        return Tooltip.TooltipWindow;
    }
    // The tooltip as it should look: the text drawn at (4, 0) on white.
    template <class Draw> static void ExpectTooltipDrawnAs(HWND tip, Draw draw, const char *what)
    {
        RECT client = {};
        GetClientRect(tip, &client);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        FillRect(dc, &client, (HBRUSH)GetStockObject(WHITE_BRUSH));
        draw(dc);
        int differing = 0;
        for (int y = 0; y < client.bottom; y++)
            for (int x = 0; x < client.right; x++)
                differing += simwin::WindowPixel(tip, x, y) != GetPixel(dc, x, y);
        EXPECT_EQ(differing, 0) << "pixels unlike " << what;
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    static SIZE ExtentW(const std::u16string &s)
    {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc, s.c_str(), (int)s.size(), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return size;
    }
};

struct CaptionCase {
    const char *name;
    std::u16string caption;
    size_t tableUnits;    // of the caption, in the table
    size_t tooltipUnits;  // of the caption, in the tooltip
};

void PrintTo(const CaptionCase &c, std::ostream *os)
{
    *os << c.name;
}

class CaptionTableTest : public CaptionTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionTableTest, TheTableAndTheTooltipHoldTheCaptionItself)
{
    const CaptionCase &c = GetParam();
    HWND w = StartWith(c.caption);
    ASSERT_EQ(WindowTable.Count, 1);
    const WindowRecord &record = WindowTable.Records[0];
    EXPECT_EQ(record.Handle, w);
    EXPECT_EQ(std::u16string(record.WideTitle), c.caption.substr(0, c.tableUnits));
    // The ANSI caption stays beside it, as the ANSI calls read it.
    EXPECT_EQ(std::string(record.Title), AnsiOf(c.caption).substr(0, 33));

    HWND tip = ShowTooltip();
    ASSERT_NE(tip, nullptr);
    const std::u16string shown = c.caption.substr(0, c.tooltipUnits);
    SIZE extent = ExtentW(shown);
    RECT r = simwin::WindowRectOf(tip);
    EXPECT_EQ(r.right - r.left, extent.cx + 8);
    ExpectTooltipDrawnAs(
        tip, [&](HDC dc) { TextOutW(dc, 4, 0, shown.c_str(), (int)shown.size()); },
        "the caption's first units");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionTableTest,
    ::testing::Values(CaptionCase{"Ascii", u"Editor", 6, 6},
                      CaptionCase{"Chinese", u"\u4E2D\u6587\u7F16\u8F91\u5668", 5, 5},
                      CaptionCase{"Mixed", u"Notes \u2192 \u7B14\u8BB0 " + Smile + u" done", 18,
                                  18},
                      CaptionCase{"LongChinese", Repeat(u"\u4E2D", 60), 33, 49},
                      CaptionCase{"PairEndsAtTheTablesLimit", Ascii(31) + Smile, 33, 33},
                      CaptionCase{"PairAcrossTheTablesLimit", Ascii(32) + Smile + u"b", 32, 35},
                      CaptionCase{"PairEndsAtTheTooltipsLimit", Ascii(47) + Smile + u"b", 33, 49},
                      CaptionCase{"PairAcrossTheTooltipsLimit", Ascii(48) + Smile + u"b", 33, 48},
                      CaptionCase{"OnlyPairs", Repeat(Smile, 30), 32, 48}),
    [](const ::testing::TestParamInfo<CaptionCase> &info) { return std::string(info.param.name); });

TEST_F(CaptionTest, AChineseCaptionIsNotDrawnAsQuestionMarks)
{
    const std::u16string caption = u"\u4E2D\u6587 tooltip";
    StartWith(caption);
    HWND tip = ShowTooltip();
    ASSERT_NE(tip, nullptr);
    // The font's box for each character it lacks, not the ANSI reading.
    ExpectTooltipDrawnAs(
        tip, [&](HDC dc) { TextOutW(dc, 4, 0, caption.c_str(), (int)caption.size()); },
        "the wide caption");
    // The two readings really differ in pixels: question marks are not boxes.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 16);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TextOutA(dc, 0, 0, "??", 2);
    int unlike = 0;
    for (int x = 0; x < 14; x++)
        for (int y = 0; y < 16; y++)
            unlike += GetPixel(dc, x, y) != simwin::WindowPixel(tip, 4 + x, y);
    EXPECT_GT(unlike, 10);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(CaptionTest, OnWindows95TheAnsiCaptionIsShown)
{
    simwin::SetWindows95(true);
    const std::u16string caption = u"\u4E2D\u6587 tooltip";
    StartWith(caption);
    ASSERT_EQ(WindowTable.Count, 1);
    EXPECT_EQ(WindowTable.Records[0].WideTitle[0], 0);
    EXPECT_STREQ(WindowTable.Records[0].Title, "?? tooltip");
    HWND tip = ShowTooltip();
    ASSERT_NE(tip, nullptr);
    ExpectTooltipDrawnAs(
        tip, [](HDC dc) { TextOutA(dc, 4, 0, "?? tooltip", 10); }, "the ANSI caption");
}

TEST_F(CaptionTest, AChangeOnlyTheWideCaptionShowsIsAChange)
{
    HWND w = StartWith(u"\u4E2D\u6587");
    EXPECT_EQ(ScanWindows(0), -1);
    // The ANSI reading stays "??".
    simwin::SetCaptionWide(w, u"\u65E5\u672C");
    EXPECT_EQ(ScanWindows(0), 1);
    EXPECT_EQ(std::u16string(WindowTable.Records[0].WideTitle), u"\u65E5\u672C");
    EXPECT_EQ(ScanWindows(0), -1);
}

struct ExcludedCase {
    std::u16string caption;
    bool managed;
};

TEST_F(CaptionTest, TheExcludedTitlesAreStillExcluded)
{
    UseDeskGeometry(640, 480, 2, 2);
    const ExcludedCase cases[] = {
        {u"Program Manager", false},
        {u"TD32", false},
        {u"Norton System Doctor", false},
        {u"Microsoft Office Shortcut Bar", false},
        {u"Screen Saver", false},
        {u"windows screen saver", false},
        {u"TD32 \u4E2D", true},
        {u"\u4E2D", true},
        {Smile, true},
    };
    std::vector<HWND> windows;
    for (const ExcludedCase &c : cases) {
        simwin::WindowSpec window;
        window.wideTitle = c.caption;
        windows.push_back(simwin::StageWindow(window));
    }
    ScanWindows(0);
    for (size_t i = 0; i < windows.size(); i++) {
        bool found = false;
        for (int k = 0; k < WindowTable.Count; k++)
            found = found || WindowTable.Records[k].Handle == windows[i];
        EXPECT_EQ(found, cases[i].managed) << "case " << i;
    }
    EXPECT_EQ(ScanState.ScreenSaverTitleSeen, 1);
}

}  // namespace
