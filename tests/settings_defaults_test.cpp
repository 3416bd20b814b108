// Settings defaults and the screen-relative pager position.
#include <gtest/gtest.h>

#include <climits>

#include "support/checks.h"
#include "support/program.h"

namespace {

struct ConversionCase {
    int screenW, screenH;
    int (*convert)(int);
    const char *name;
    int argument, result;
};

TEST(SettingsRelative, ConversionsTruncateAndWrapOntoTheScreen)
{
    const ConversionCase cases[] = {
        {640, 480, RelativeToPixelX, "RelativeToPixelX", 2048, 0},
        {640, 480, RelativeToPixelX, "RelativeToPixelX", 2100, 16},
        {640, 480, RelativeToPixelX, "RelativeToPixelX", -100, -31},
        {640, 480, RelativeToPixelX, "RelativeToPixelX", 1868, 583},
        {640, 480, RelativeToPixelY, "RelativeToPixelY", 2048, 0},
        {640, 480, RelativeToPixelY, "RelativeToPixelY", 224, 52},
        {640, 480, RelativeToPixelY, "RelativeToPixelY", -5000, -211},   // -1171 rem 480
        {640, 480, PixelToRelativeX, "PixelToRelativeX", -10, -32},
        {640, 480, PixelToRelativeX, "PixelToRelativeX", 583, 1865},
        {640, 480, PixelToRelativeX, "PixelToRelativeX", 640, 2048},
        {640, 480, PixelToRelativeX, "PixelToRelativeX", 1280, 4096},    // no wrap this way
        {640, 480, PixelToRelativeY, "PixelToRelativeY", 52, 221},
        {800, 600, RelativeToPixelX, "RelativeToPixelX", 2028, 792},
        {1024, 768, PixelToRelativeY, "PixelToRelativeY", 19, 50},
        // Products keep their low 32 bits: 2^21 * 2048 = 2^32 wraps to 0,
        // 2^20 * 2048 = 2^31 wraps to INT_MIN.
        {640, 480, PixelToRelativeX, "PixelToRelativeX", 1 << 21, 0},
        {640, 480, PixelToRelativeX, "PixelToRelativeX", 1 << 20, INT_MIN / 640},
        {1024, 768, RelativeToPixelX, "RelativeToPixelX", 1 << 22, 0},
        {1024, 768, RelativeToPixelX, "RelativeToPixelX", 5000000, 416},   // low bits 825032704
        {640, 480, RelativeToPixelX, "RelativeToPixelX", 3355444, -255},    // wraps negative
        // No screen read yet: nothing to divide by.
        {0, 0, PixelToRelativeX, "PixelToRelativeX", 100, 0},
        {0, 0, PixelToRelativeY, "PixelToRelativeY", 100, 0},
        {0, 0, RelativeToPixelX, "RelativeToPixelX", 100, 0},
        {0, 0, RelativeToPixelY, "RelativeToPixelY", 100, 0},
    };
    for (const ConversionCase &c : cases) {
        UseDeskGeometry(c.screenW, c.screenH);
        EXPECT_EQ(c.convert(c.argument), c.result)
            << c.name << "(" << c.argument << ") on " << c.screenW << "x" << c.screenH;
    }
}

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

TEST(SettingsDefaults, StoringAndLoadingTheDefaultRectangleLosesAPixelPerEdge)
{
    UseDeskGeometry(640, 480);
    ApplyDefaultPagerRect();
    const RECT &r = Settings.PagerRect;
    int left = PixelToRelativeX(r.left), right = PixelToRelativeX(r.right);
    int top = PixelToRelativeY(r.top), bottom = PixelToRelativeY(r.bottom);
    EXPECT_EQ(left, 1865);
    EXPECT_EQ(right, 2025);
    EXPECT_EQ(top, 51);
    EXPECT_EQ(bottom, 221);
    RECT back = {RelativeToPixelX(left), RelativeToPixelY(top), RelativeToPixelX(right),
                 RelativeToPixelY(bottom)};
    EXPECT_RECT(back, 582, 11, 632, 51);
}

TEST(SettingsDefaults, ExistingPagerWindowIsMovedToTheDefaultRectangle)
{
    UseDeskGeometry(800, 600);
    simwin::WindowSpec staged;
    staged.title = "pager stand-in";
    staged.rect = RECT{10, 10, 300, 300};
    Pager.PagerWindow = simwin::StageWindow(staged);
    DeskGeometry.Columns = DeskGeometry.Rows = 2;
    DeskGeometry.VirtualW = 1600;
    DeskGeometry.VirtualH = 1200;
    ApplyDefaultPagerRect();
    EXPECT_RECT(simwin::WindowRectOf(Pager.PagerWindow), 729, 15, 792, 65);
    // The pager's geometry follows the new size.
    RECT client = {};
    GetClientRect(Pager.PagerWindow, &client);
    EXPECT_EQ(DeskGeometry.PagerClientW, client.right - client.left);
    EXPECT_LT(DeskGeometry.PagerClientW, 290);
}

TEST(SettingsDefaults, BackgroundFollowsTheColourDepth)
{
    const struct {
        int bits;
        COLORREF background;
    } cases[] = {{1, 0xFFFF00}, {4, 0xFFFF00}, {8, 0xFFFF00},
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
    EXPECT_EQ(Settings.CustomColors[14], 0x1F1F1Fu);
    EXPECT_RECT(Settings.PagerRect, 1, 2, 3, 4);
    EXPECT_EQ(Settings.Rows, 3);
}

TEST(SettingsDefaults, GeneralDefaultsSetBothGridSizes)
{
    UseDeskGeometry(640, 480);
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
    EXPECT_EQ(DeskGeometry.Rows, 2);
    EXPECT_EQ(DeskGeometry.Columns, 2);
    EXPECT_EQ(Settings.SwitchToActive, 1);
    EXPECT_EQ(Settings.StartSeen, 1);
    EXPECT_EQ(Settings.AlwaysOnTop, 1);
    EXPECT_EQ(Settings.Wrapping, 1);
    EXPECT_EQ(Settings.BackgroundColor, 0x010203u);
}

}  // namespace
