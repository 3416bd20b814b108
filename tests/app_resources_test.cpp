// The compiled resource script as the executable carries it, read through the
// layer: the two dialogs as a user meets them, made from their templates
// alone (no program code), and the version resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/program.h"

namespace {

// --- The dialogs ---------------------------------------------------------------------

struct DialogResource {
    const char *name;
    int id;
    const char *caption;
};

class DialogResources : public ::testing::TestWithParam<DialogResource> {};

// Closes the dialog with the id of the command it was sent.
INT_PTR CALLBACK PlainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Opens the dialog, runs `inside` while it is up (closing it is left to
// `inside`) and returns what DialogBoxParamA returned.
INT_PTR WithDialog(int id, const std::function<void(HWND)> &inside)
{
    simwin::SetDialogResponder(inside);
    return DialogBoxParamA(simwin::ProgramInstance(), MAKEINTRESOURCEA(id), nullptr,
                           PlainDialogProc, 0);
}

bool Inside(const RECT &inner, const RECT &outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool IsFrame(const simwin::ControlInfo &c)
{
    return (c.className == "Button" && (c.style & BS_TYPEMASK) == BS_GROUPBOX) ||
           (c.className == "Static" && (c.style & SS_TYPEMASK) == SS_GRAYFRAME);
}

TEST_P(DialogResources, OkIsTheDefaultButtonAndEnterPressesIt)
{
    const char *wanted = GetParam().caption;
    INT_PTR result = WithDialog(GetParam().id, [&](HWND dialog) {
        char caption[128] = {};
        GetWindowTextA(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, wanted);
        EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
        char text[16] = {};
        GetDlgItemTextA(dialog, IDOK, text, sizeof text);
        EXPECT_STREQ(text, "OK");
        // Drawn as the default button.
        EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, IDOK), GWL_STYLE) & BS_TYPEMASK,
                  BS_DEFPUSHBUTTON);
        simwin::KeyPress(dialog, VK_RETURN);
        simwin::Pump();
    });
    EXPECT_EQ(result, IDOK);
}

// On a 640 x 480 screen all of the dialog is on it, and
// every control lies within the dialog.
TEST_P(DialogResources, FitsA640By480ScreenWithEveryControlInside)
{
    simwin::SetScreenSize(640, 480);
    WithDialog(GetParam().id, [](HWND dialog) {
        RECT outer, client;
        GetWindowRect(dialog, &outer);
        GetClientRect(dialog, &client);
        EXPECT_LE(outer.right - outer.left, 640);
        EXPECT_LE(outer.bottom - outer.top, 480);
        std::vector<simwin::ControlInfo> controls = simwin::DialogControls(dialog);
        EXPECT_FALSE(controls.empty());
        for (const simwin::ControlInfo &c : controls) {
            SCOPED_TRACE(testing::Message()
                         << c.className << " " << c.id << " \"" << c.text << "\"");
            EXPECT_LT(c.rect.left, c.rect.right);
            EXPECT_LT(c.rect.top, c.rect.bottom);
            EXPECT_TRUE(Inside(c.rect, client));
        }
        simwin::ClickButton(dialog, IDOK);
    });
}

// Every text stands in a frame (a group box or a grey frame); the OK button
// and the help panels stand outside all of them.
TEST_P(DialogResources, EveryTextStandsInAFrameAndOkInNone)
{
    WithDialog(GetParam().id, [](HWND dialog) {
        std::vector<simwin::ControlInfo> controls = simwin::DialogControls(dialog);
        int texts = 0;
        for (const simwin::ControlInfo &c : controls) {
            if (IsFrame(c))
                continue;
            SCOPED_TRACE(testing::Message()
                         << c.className << " " << c.id << " \"" << c.text << "\"");
            bool framed = false;
            for (const simwin::ControlInfo &frame : controls)
                framed = framed || (IsFrame(frame) && Inside(c.rect, frame.rect));
            bool label = c.className == "Static";
            EXPECT_EQ(framed, label);
            texts += label;
        }
        EXPECT_GT(texts, 0);
        simwin::ClickButton(dialog, IDOK);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Both, DialogResources,
    ::testing::Values(DialogResource{"About", IDD_ABOUT, "About..."},
                      DialogResource{"QuickHelp", IDD_QUICKHELP,
                                     "The Ostrel Virtual Window Manager's Quick Help..."}),
    [](const ::testing::TestParamInfo<DialogResource> &info) {
        return std::string(info.param.name);
    });

// --- The version resource --------------------------------------------------------------

// One node of the version tree (wLength, wValueLength, wType, key, value,
// children; each part 32-bit aligned), as the shell reads it for the file's
// properties.
struct VersionNode {
    std::string key;
    std::vector<uint8_t> value;  // bytes; a text value as its ANSI characters
    std::vector<VersionNode> children;
};

uint16_t Word(const std::vector<uint8_t> &b, size_t at)
{
    return at + 2 <= b.size() ? uint16_t(b[at] | b[at + 1] << 8) : 0;
}

size_t Align4(size_t v)
{
    return (v + 3) & ~size_t(3);
}

VersionNode ReadVersionNode(const std::vector<uint8_t> &b, size_t at)
{
    VersionNode node;
    size_t end = at + Word(b, at), valueLength = Word(b, at + 2);
    bool text = Word(b, at + 4) == 1;
    size_t p = at + 6;
    for (uint16_t c; p < end && (c = Word(b, p)) != 0; p += 2)
        node.key += char(c);
    p = Align4(p + 2);
    for (size_t i = 0; i < valueLength && p < end; i++, p += text ? 2 : 1)
        if (!text || Word(b, p) != 0)
            node.value.push_back(text ? uint8_t(Word(b, p)) : b[p]);
    for (p = Align4(p); p + 6 <= end && Word(b, p) != 0; p = Align4(p + Word(b, p)))
        node.children.push_back(ReadVersionNode(b, p));
    return node;
}

const VersionNode *Child(const VersionNode &node, const std::string &key)
{
    for (const VersionNode &child : node.children)
        if (child.key == key)
            return &child;
    return nullptr;
}

uint32_t Dword(const std::vector<uint8_t> &b, size_t at)
{
    return Word(b, at) | uint32_t(Word(b, at + 2)) << 16;
}

TEST(VersionResource, PropertiesOfTheFile)
{
    std::vector<uint8_t> bytes =
        simwin::ProgramResource(MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1));  // RT_VERSION
    ASSERT_FALSE(bytes.empty());
    VersionNode root = ReadVersionNode(bytes, 0);
    EXPECT_EQ(root.key, "VS_VERSION_INFO");

    // VS_FIXEDFILEINFO: signature, struct version, file and product version
    // (1.0.0.0), flags mask, flags, OS, type.
    const std::vector<uint8_t> &fixed = root.value;
    ASSERT_EQ(fixed.size(), 52u);
    EXPECT_EQ(Dword(fixed, 0), 0xFEEF04BDu);
    EXPECT_EQ(Dword(fixed, 8), 0x00010000u);
    EXPECT_EQ(Dword(fixed, 12), 0u);
    EXPECT_EQ(Dword(fixed, 16), 0x00010000u);
    EXPECT_EQ(Dword(fixed, 20), 0u);
    EXPECT_EQ(Dword(fixed, 28), 0u);
    EXPECT_EQ(Dword(fixed, 32), 0x00040004u);  // VOS_NT_WINDOWS32
    EXPECT_EQ(Dword(fixed, 36), 1u);           // VFT_APP

    // The translation names the one string table the shell then shows.
    const VersionNode *var = Child(root, "VarFileInfo");
    ASSERT_NE(var, nullptr);
    const VersionNode *translation = Child(*var, "Translation");
    ASSERT_NE(translation, nullptr);
    ASSERT_EQ(translation->value.size(), 4u);
    char table[9];
    snprintf(table, sizeof table, "%04X%04X", Word(translation->value, 0),
             Word(translation->value, 2));
    EXPECT_STREQ(table, "040904E4");  // US English, Windows Latin 1
    const VersionNode *strings = Child(root, "StringFileInfo");
    ASSERT_NE(strings, nullptr);
    ASSERT_EQ(strings->children.size(), 1u);
    const VersionNode *found = Child(*strings, table);
    ASSERT_NE(found, nullptr);
    std::map<std::string, std::string> values;
    for (const VersionNode &value : found->children)
        values[value.key] = std::string(value.value.begin(), value.value.end());
    std::map<std::string, std::string> expected = {
        {"CompanyName", "Ostrel Inc."},
        {"FileDescription", "The Ostrel Virtual Window Manager"},
        {"FileVersion", "2.21"},
        {"InternalName", "ostrelVOV"},
        {"OriginalFilename", "ostrelVOV.exe"},
        {"TargetOS", "Windows 95"},
    };
    EXPECT_EQ(values, expected);
}

// The About box names the version the file's properties give.
TEST(VersionResource, AboutShowsTheFileVersion)
{
    std::vector<uint8_t> bytes = simwin::ProgramResource(MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1));
    VersionNode root = ReadVersionNode(bytes, 0);
    const VersionNode *strings = Child(root, "StringFileInfo");
    ASSERT_TRUE(strings && !strings->children.empty());
    const VersionNode *version = Child(strings->children[0], "FileVersion");
    ASSERT_NE(version, nullptr);
    std::string wanted = "Version " + std::string(version->value.begin(), version->value.end());

    std::vector<std::string> texts;
    WithDialog(IDD_ABOUT, [&](HWND dialog) {
        for (const simwin::ControlInfo &c : simwin::DialogControls(dialog))
            texts.push_back(c.text);
        simwin::ClickButton(dialog, IDOK);
    });
    EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << wanted;
}

}  // namespace
