// Settings defaults and the screen-relative pager position.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "support/checks.h"
#include "support/program.h"

namespace {

// One row pairs a screen size with a call and its expected answer. The conversion is held as a
// function pointer so that a single loop can run four functions. A pointer prints no name, so the
// name for the failure message is a separate field and has to be kept in step by hand.
struct ConversionCase {
    int screenW, screenH;
    int (*convert)(int);
    const char *name;
    int argument, result;
};

// A position is stored in units of 1/2048 of the screen. Storing takes p * 2048 / size and rounds
// up: pixel 583 on 640 is 1865.6, stored as 1866. Loading takes r * size / 2048 and rounds down:
// 1866 gives 583.125, so 583 again. Were both rounded down, 1865 would be stored and load as 582.
TEST(SettingsRelative, StoringRoundsUpLoadingRoundsDownNeitherWraps)
{
    const ConversionCase cases[] = {
        {640, 480, RelativeToPixelX, "RelativeToPixelX", 2048, 640},  // the right edge
        {640, 480, RelativeToPixelX, "RelativeToPixelX", 2100, 656},  // past it, not wrapped
        {640, 480, RelativeToPixelX, "RelativeToPixelX", -100, -32},  // floor, not toward zero
        {640, 480, RelativeToPixelX, "RelativeToPixelX", 1868, 583},
        {640, 480, RelativeToPixelX, "RelativeToPixelX", 1865, 582},
        {640, 480, RelativeToPixelY, "RelativeToPixelY", 2048, 480},
        {640, 480, RelativeToPixelY, "RelativeToPixelY", 224, 52},
        {640, 480, RelativeToPixelY, "RelativeToPixelY", -5000, -1172},
        {640, 480, PixelToRelativeX, "PixelToRelativeX", -10, -32},
        {640, 480, PixelToRelativeX, "PixelToRelativeX", -1, -3},
        {640, 480, PixelToRelativeX, "PixelToRelativeX", 583, 1866},
        {640, 480, PixelToRelativeX, "PixelToRelativeX", 640, 2048},
        {640, 480, PixelToRelativeX, "PixelToRelativeX", 1280, 4096},
        {640, 480, PixelToRelativeY, "PixelToRelativeY", 52, 222},
        {800, 600, RelativeToPixelX, "RelativeToPixelX", 2028, 792},
        {1024, 768, PixelToRelativeY, "PixelToRelativeY", 19, 51},
        {3840, 2160, PixelToRelativeX, "PixelToRelativeX", 3839, 2048},
        // Outside input: no overflow, the result held within 32 bits.
        {640, 480, PixelToRelativeX, "PixelToRelativeX", 1 << 21, 6710887},
        {640, 480, PixelToRelativeX, "PixelToRelativeX", INT_MAX, INT_MAX},
        {640, 480, PixelToRelativeX, "PixelToRelativeX", INT_MIN, INT_MIN},
        {3840, 2160, RelativeToPixelX, "RelativeToPixelX", INT_MAX, INT_MAX},
        {1024, 768, RelativeToPixelX, "RelativeToPixelX", INT_MIN, INT_MIN / 2},
        // No screen read yet: nothing to divide by.
        {0, 0, PixelToRelativeX, "PixelToRelativeX", 100, 0},
        {0, 0, PixelToRelativeY, "PixelToRelativeY", 100, 0},
        {0, 0, RelativeToPixelX, "RelativeToPixelX", 100, 0},
        {0, 0, RelativeToPixelY, "RelativeToPixelY", 100, 0},
    };
    for (const ConversionCase &c : cases) {
        // The conversions take no screen size as an argument, so it has to be in place before each
        // call.
        UseDeskGeometry(c.screenW, c.screenH);
        EXPECT_EQ(c.convert(c.argument), c.result)
            << c.name << "(" << c.argument << ") on " << c.screenW << "x" << c.screenH;
    }
}

// Loads a stored pixel as the next start does: stored, then read back.
int RoundTripX(int p)
{
    // Both calls use the current screen size, so a caller sets it first. A change between the two
    // would rescale the pixel instead of returning it.
    return RelativeToPixelX(PixelToRelativeX(p));
}

int RoundTripY(int p)
{
    return RelativeToPixelY(PixelToRelativeY(p));
}

// Rounding up adds less than one unit, and on a screen of up to 2048 pixels a unit is at most one
// pixel wide. The surplus stays below a pixel and rounding down removes it, which is why 2048 is
// the limit for an exact return.
TEST(SettingsRelative, EveryPixelComesBackOnEveryScreenUpTo2048)
{
    int failures = 0;
    // The report is capped at five bad sizes, and the inner loop stops at the first bad pixel of a
    // size; without that a broken conversion could print about two million failures.
    for (int size = 1; size <= 2048 && failures < 5; size++) {
        UseDeskGeometry(size, size);
        for (int p = 0; p <= size; p++) {
            if (RoundTripX(p) != p || RoundTripY(p) != p) {
                ADD_FAILURE() << "pixel " << p << " of " << size << " comes back as "
                              << RoundTripX(p) << ", " << RoundTripY(p);
                failures++;
                break;
            }
        }
        // Both edges are stored as the screen's own ends.
        EXPECT_EQ(PixelToRelativeX(0), 0);
        EXPECT_EQ(PixelToRelativeX(size), 2048) << size;
    }
}

TEST(SettingsRelative, ValuesStoredBeforeLoadAsTheyAlwaysDid)
{
    // Inside the screen a stored value has always meant the pixel its
    // truncated product gives.
    for (int size : {480, 600, 640, 768, 800, 1024, 1080, 1280, 1920, 2048, 2560, 3840}) {
        UseDeskGeometry(size, size);
        // Within 0 to 2047 integer division and rounding down agree. They part below zero: -100 on
        // 640 is -31 by truncation but -32 by the conversion.
        for (int r = 0; r < 2048; r++)
            ASSERT_EQ(RelativeToPixelX(r), r * size / 2048) << r << " on " << size;
    }
}

TEST(SettingsRelative, OnWiderScreensAnEdgeMovesOnceByAPixelAtMost)
{
    // 2049 is the first size at which a pixel can move, because a unit then covers more than a
    // pixel. At 3840 it covers 1.875, so pixel 3839 is stored as 2048 and loads as 3840.
    for (int size : {2049, 2560, 3840}) {
        UseDeskGeometry(size, size);
        for (int p = 0; p <= size; p++) {
            int once = RoundTripX(p);
            ASSERT_GE(once, p) << p << " on " << size;
            ASSERT_LE(once, p + 1) << p << " on " << size;
            // The moved pixel came from a stored value that rounds down to it, so storing it again
            // never needs a larger value and it loads as itself.
            ASSERT_EQ(RoundTripX(once), once) << p << " on " << size;
            ASSERT_EQ(RoundTripY(once), once) << p << " on " << size;
        }
        EXPECT_EQ(RoundTripX(size), size);
    }
}

// RescalePixel(p, from, to) takes p * to / from to the nearest pixel. Going up errs by at most
// half a pixel, which shrinks below half on the way down, so the start is met exactly. Going down
// first can merge neighbouring pixels, so there only the value after one trip is stable.
TEST(SettingsRelative, RescalingThereAndBackReturnsAndNeverDrifts)
{
    const int sizes[][2] = {{640, 800},   {480, 600},   {640, 512}, {768, 1080},
                            {1024, 1920}, {2048, 3840}, {640, 641}};
    for (const auto &pair : sizes) {
        // The pair 640 and 512 is listed larger first, so the two are sorted before use.
        int small = pair[0] < pair[1] ? pair[0] : pair[1];
        int large = pair[0] < pair[1] ? pair[1] : pair[0];
        // From one screen before the near edge to one beyond the far edge, so negative and
        // off-screen pixels are covered too.
        for (int p = -small; p <= 2 * small; p++) {
            // Up and down again: exactly back.
            ASSERT_EQ(RescalePixel(RescalePixel(p, small, large), large, small), p)
                << p << " via " << large << " on " << small;
        }
        for (int p = -large; p <= 2 * large; p++) {
            // Down and up again: within a pixel, and a second trip changes nothing.
            int back = RescalePixel(RescalePixel(p, large, small), small, large);
            ASSERT_LE(std::abs(back - p), 1) << p << " via " << small << " on " << large;
            ASSERT_EQ(RescalePixel(RescalePixel(back, large, small), small, large), back)
                << p << " via " << small << " on " << large;
        }
        EXPECT_EQ(RescalePixel(small, small, large), large);
        EXPECT_EQ(RescalePixel(0, small, large), 0);
    }
    // Halves go toward zero; no size to be relative to keeps the pixel.
    EXPECT_EQ(RescalePixel(50, 480, 600), 62);
    // This is -12.5 before rounding, as the line above is 62.5; rounding half down instead would
    // give -13 here.
    EXPECT_EQ(RescalePixel(-10, 640, 800), -12);
    EXPECT_EQ(RescalePixel(7, 0, 800), 7);
    // The exact answer, 2625000000, does not fit an int and is held at the largest one.
    EXPECT_EQ(RescalePixel(2100000000, 480, 600), INT_MAX);
}

// The expected edges belong to one relative rectangle loaded on three screens. A left edge of
// 1868, for example, gives 583, 729 and 934 at widths 640, 800 and 1024, each rounded down.
TEST(SettingsDefaults, PagerRectangleSitsNearTheTopRightCorner)
{
    const struct {
        int w, h;
        RECT expected;
    } cases[] = {
        {640, 480, {583, 12, 633, 52}},
        {800, 600, {729, 15, 792, 65}},
        {1024, 768, {934, 19, 1014, 84}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        UseDeskGeometry(c.w, c.h);
        ApplyDefaultPagerRect();
        EXPECT_RECT(Settings.PagerRect, c.expected.left, c.expected.top, c.expected.right,
                    c.expected.bottom);
    }
}

// Settings only hold the place: a pager already up is the caller's to move.
TEST(SettingsDefaults, TheDefaultRectangleLeavesAnExistingPagerWindowAlone)
{
    UseDeskGeometry(800, 600);
    simwin::WindowSpec staged;
    staged.title = "pager stand-in";
    staged.rect = RECT{10, 10, 300, 300};
    HWND window = simwin::StageWindow(staged);
    // Forgets moves recorded so far, so that the last check speaks for ApplyDefaultPagerRect
    // alone.
    simwin::ClearWindowMoves();
    ApplyDefaultPagerRect();
    EXPECT_RECT(Settings.PagerRect, 729, 15, 792, 65);
    EXPECT_RECT(simwin::WindowRectOf(window), 10, 10, 300, 300);
    EXPECT_TRUE(simwin::WindowMoves().empty());
}

// A COLORREF holds blue in the high byte and red in the low one, so 0xFFFF00 is cyan and 0xF5D773
// a light blue. The change comes between 8 and 16 bits.
TEST(SettingsDefaults, BackgroundFollowsTheColourDepth)
{
    const struct {
        int bits;
        COLORREF background;
    } cases[] = {{1, 0xFFFF00},  {4, 0xFFFF00},  {8, 0xFFFF00},
                 {16, 0xF5D773}, {24, 0xF5D773}, {32, 0xF5D773}};
    for (const auto &c : cases) {
        UseDeskGeometry(640, 480);
        simwin::SetColorDepth(c.bits);
        ApplyDefaultColours();
        EXPECT_EQ(Settings.BackgroundColor, c.background) << c.bits << " bits per pixel";
        EXPECT_EQ(simwin::LiveDcCount(), 0) << "the device context is released";
    }
}

TEST(SettingsDefaults, ColoursLeaveCustomColoursAndRectangleAlone)
{
    UseDeskGeometry(640, 480);
    simwin::SetColorDepth(24);
    // None of these three is a default, so a stray write by ApplyDefaultColours would show.
    Settings.PagerRect = RECT{1, 2, 3, 4};
    Settings.CustomColors[15] = 0x123456;
    Settings.Rows = 3;
    ApplyDefaultColours();
    EXPECT_EQ(Settings.GridColor, 0x000000u);
    EXPECT_EQ(Settings.BoxColor, 0xFFFFFFu);
    EXPECT_EQ(Settings.OutlineColor, 0x000000u);
    EXPECT_EQ(Settings.AQBackColor, 0xC0C0C0u);
    EXPECT_EQ(Settings.AQLineColor, 0x000000u);
    EXPECT_EQ(Settings.AQLineType, 2);
    EXPECT_EQ(Settings.CustomColors[15], 0x123456u);
    // Not set by this test: the grey ramp gives 0xFFFFFF - 14 * 0x101010.
    EXPECT_EQ(Settings.CustomColors[14], 0x1F1F1Fu);
    EXPECT_RECT(Settings.PagerRect, 1, 2, 3, 4);
    EXPECT_EQ(Settings.Rows, 3);
}

TEST(SettingsDefaults, GeneralDefaultsSetTheGridSizesForTheNextStart)
{
    UseDeskGeometry(640, 480);
    // 3 by 1 differs from the default 2 by 2, so the checks below can tell whether the grid in
    // force was overwritten.
    DeskGeometry.Rows = 3;
    DeskGeometry.Columns = 1;
    Settings.BackgroundColor = 0x010203;
    ApplyDefaultSettings();
    EXPECT_EQ(Settings.Version, 250);
    EXPECT_EQ(Settings.AQSOn, 1);
    EXPECT_EQ(Settings.AQSSensitivity, 2);
    EXPECT_EQ(Settings.ToolTipsOn, 1);
    EXPECT_EQ(Settings.ToolTipDelay, 8);
    EXPECT_EQ(Settings.Rows, 2);
    EXPECT_EQ(Settings.Columns, 2);
    // The grid in force is the caller's to set.
    EXPECT_EQ(DeskGeometry.Rows, 3);
    EXPECT_EQ(DeskGeometry.Columns, 1);
    EXPECT_EQ(Settings.SwitchToActive, 1);
    EXPECT_EQ(Settings.StartSeen, 1);
    EXPECT_EQ(Settings.AlwaysOnTop, 1);
    EXPECT_EQ(Settings.Wrapping, 1);
    EXPECT_EQ(Settings.BackgroundColor, 0x010203u);
}

}  // namespace
