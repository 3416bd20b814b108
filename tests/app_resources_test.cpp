// The compiled resource script as the executable carries it: the version
// resource and the two dialog templates' headers and control positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/program.h"

extern "C" const unsigned char simwin_resource_data[];
extern "C" const unsigned int simwin_resource_size;

namespace {

struct Resource {
    int type, id, language;
    std::vector<uint8_t> data;
};

class Reader {
public:
    Reader(const uint8_t *data, size_t size) : p(data), n(size) {}
    uint8_t U8(size_t at) const { return at < n ? p[at] : 0; }
    uint16_t U16(size_t at) const { return at + 2 <= n ? (uint16_t)(p[at] | p[at + 1] << 8) : 0; }
    uint32_t U32(size_t at) const { return (uint32_t)U16(at) | (uint32_t)U16(at + 2) << 16; }
    int16_t S16(size_t at) const { return (int16_t)U16(at); }
    // A name or ordinal field; ordinals come back as "#<n>".
    std::string Id(size_t *at) const
    {
        if (U16(*at) == 0xFFFF) {
            std::string s = "#" + std::to_string(U16(*at + 2));
            *at += 4;
            return s;
        }
        return Text(at);
    }
    std::string Text(size_t *at) const
    {
        std::string s;
        while (*at + 2 <= n) {
            uint16_t c = U16(*at);
            *at += 2;
            if (c == 0)
                break;
            s += (char)c;
        }
        return s;
    }

private:
    const uint8_t *p;
    size_t n;
};

size_t Align4(size_t v)
{
    return (v + 3) & ~(size_t)3;
}

std::vector<Resource> CompiledResources()
{
    std::vector<Resource> all;
    Reader r(simwin_resource_data, simwin_resource_size);
    size_t at = 0;
    while (at + 8 <= simwin_resource_size) {
        uint32_t dataSize = r.U32(at), headerSize = r.U32(at + 4);
        size_t field = at + 8;
        std::string type = r.Id(&field), name = r.Id(&field);
        field = Align4(field);
        int language = r.U16(field + 6);
        if (type[0] == '#' && name[0] == '#' && dataSize > 0)
            all.push_back({std::stoi(type.substr(1)), std::stoi(name.substr(1)), language,
                           std::vector<uint8_t>(simwin_resource_data + at + headerSize,
                                                simwin_resource_data + at + headerSize + dataSize)});
        at = Align4(at + headerSize + dataSize);
    }
    return all;
}

const Resource *Find(const std::vector<Resource> &all, int type, int id)
{
    for (const Resource &r : all)
        if (r.type == type && r.id == id)
            return &r;
    return nullptr;
}

// One node of the version tree: key, value bytes, children.
struct VersionNode {
    std::string key;
    std::vector<uint8_t> value;
    bool text = false;
    std::vector<VersionNode> children;
};

VersionNode ParseVersionNode(const Reader &r, size_t at)
{
    VersionNode node;
    size_t length = r.U16(at), valueLength = r.U16(at + 2);
    node.text = r.U16(at + 4) == 1;
    size_t p = at + 6;
    node.key = r.Text(&p);
    p = Align4(p);
    size_t valueBytes = node.text ? valueLength * 2 : valueLength;
    for (size_t i = 0; i < valueBytes; i++)
        node.value.push_back(r.U8(p + i));
    p = Align4(p + valueBytes);
    while (p + 6 <= at + length) {
        size_t childLength = r.U16(p);
        if (childLength == 0)
            break;
        node.children.push_back(ParseVersionNode(r, p));
        p = Align4(p + childLength);
    }
    return node;
}

std::string TextValue(const VersionNode &node)
{
    std::string s;
    for (size_t i = 0; i < node.value.size(); i += 2)
        if (node.value[i] != 0)
            s += (char)node.value[i];
    return s;
}

TEST(CompiledResources, VersionResource)
{
    std::vector<Resource> all = CompiledResources();
    const Resource *version = Find(all, 16, 1);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->language, 0x0409);
    Reader r(version->data.data(), version->data.size());
    VersionNode root = ParseVersionNode(r, 0);
    EXPECT_EQ(root.key, "VS_VERSION_INFO");
    ASSERT_EQ(root.value.size(), 52u);
    Reader fixed(root.value.data(), root.value.size());
    EXPECT_EQ(fixed.U32(0), 0xFEEF04BDu);
    EXPECT_EQ(fixed.U32(8), 0x00010000u);    // file version 1.0
    EXPECT_EQ(fixed.U32(12), 0u);            //              .0.0
    EXPECT_EQ(fixed.U32(16), 0x00010000u);   // product version 1.0
    EXPECT_EQ(fixed.U32(20), 0u);
    EXPECT_EQ(fixed.U32(28), 0u);            // no file flags
    EXPECT_EQ(fixed.U32(32), 0x00040004u);   // VOS_NT_WINDOWS32
    EXPECT_EQ(fixed.U32(36), 1u);            // VFT_APP

    std::map<std::string, std::string> strings;
    std::vector<uint8_t> translation;
    for (const VersionNode &block : root.children) {
        if (block.key == "StringFileInfo") {
            ASSERT_EQ(block.children.size(), 1u);
            EXPECT_EQ(block.children[0].key, "040904E4");
            for (const VersionNode &value : block.children[0].children)
                strings[value.key] = TextValue(value);
        } else if (block.key == "VarFileInfo") {
            ASSERT_EQ(block.children.size(), 1u);
            EXPECT_EQ(block.children[0].key, "Translation");
            translation = block.children[0].value;
        }
    }
    std::map<std::string, std::string> expected = {
        {"CompanyName", "Ostrel Inc."},         {"FileDescription", "The Ostrel Virtual Window Manager"},
        {"FileVersion", "2.21"},                {"InternalName", "ostrelVOV"},
        {"OriginalFilename", "ostrelVOV.exe"}, {"TargetOS", "Windows 95"},
    };
    EXPECT_EQ(strings, expected);
    EXPECT_EQ(translation, (std::vector<uint8_t>{0x09, 0x04, 0xE4, 0x04}));
}

struct TemplateControl {
    int id;
    const char *className;   // "#128" button, "#129" edit, "#130" static
    int x, y, w, h;
};

struct DialogTemplate {
    int resource;
    const char *caption;
    int x, y, w, h;
    std::vector<TemplateControl> controls;
};

TEST(CompiledResources, DialogTemplatesAsLaidOut)
{
    const std::vector<DialogTemplate> dialogs = {
        {700, "About...", 226, 72, 162, 166,
         {{1, "#128", 16, 144, 132, 14},
          {-1, "#130", 24, 13, 115, 11},
          {-1, "#130", 40, 49, 82, 9},
          {-1, "#130", 38, 45, 86, 17},
          {-1, "#130", 14, 6, 136, 130}}},
        {705, "The Ostrel Virtual Window Manager's Quick Help...", 115, 50, 347, 259,
         {{1, "#128", 321, 13, 17, 232},  {101, "#128", 73, 159, 237, 44}, {-1, "#130", 85, 172, 43, 10},
          {-1, "#130", 156, 172, 140, 12}, {-1, "#130", 85, 187, 45, 10},  {-1, "#130", 156, 187, 97, 12},
          {102, "#128", 73, 99, 237, 52},  {-1, "#130", 85, 111, 63, 18},  {-1, "#130", 85, 135, 45, 10},
          {-1, "#130", 85, 223, 46, 17},   {103, "#128", 73, 211, 237, 37}, {-1, "#130", 156, 135, 149, 10},
          {-1, "#130", 156, 111, 138, 18}, {-1, "#130", 156, 228, 148, 13}, {-1, "#130", 97, 232, 36, 12},
          {104, "#128", 73, 6, 237, 42},   {-1, "#130", 86, 17, 219, 27},   {105, "#128", 73, 54, 237, 37},
          {-1, "#130", 86, 66, 219, 20},   {106, "#129", 9, 18, 55, 103},   {107, "#129", 9, 135, 55, 103}}},
    };
    std::vector<Resource> all = CompiledResources();
    for (const DialogTemplate &d : dialogs) {
        SCOPED_TRACE(d.resource);
        const Resource *res = Find(all, 5, d.resource);
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(res->language, 0x0409);
        Reader r(res->data.data(), res->data.size());
        EXPECT_EQ(r.U32(0), 0x90C800C4u);
        EXPECT_EQ(r.U32(4), 0u);
        ASSERT_EQ(r.U16(8), d.controls.size());
        EXPECT_EQ(r.S16(10), d.x);
        EXPECT_EQ(r.S16(12), d.y);
        EXPECT_EQ(r.S16(14), d.w);
        EXPECT_EQ(r.S16(16), d.h);
        size_t at = 18;
        EXPECT_EQ(r.Id(&at), "");   // no menu
        EXPECT_EQ(r.Id(&at), "");   // the standard dialog class
        EXPECT_EQ(r.Text(&at), d.caption);
        EXPECT_EQ(r.U16(at), 8);
        at += 2;
        EXPECT_EQ(r.Text(&at), "MS Sans Serif");
        for (size_t i = 0; i < d.controls.size(); i++) {
            SCOPED_TRACE(testing::Message() << "control " << i + 1);
            const TemplateControl &c = d.controls[i];
            at = Align4(at);
            EXPECT_EQ(r.U32(at + 4), 0u);
            EXPECT_EQ(r.S16(at + 8), c.x);
            EXPECT_EQ(r.S16(at + 10), c.y);
            EXPECT_EQ(r.S16(at + 12), c.w);
            EXPECT_EQ(r.S16(at + 14), c.h);
            EXPECT_EQ(r.S16(at + 16), c.id);
            at += 18;
            EXPECT_EQ(r.Id(&at), c.className);
            r.Id(&at);
            at += 2 + r.U16(at);
        }
    }
}

TEST(CompiledResources, EveryIconOnceInEnglish)
{
    std::vector<Resource> all = CompiledResources();
    std::vector<int> expected = {2, 301};
    for (int id = 3; id <= 37; id++)
        expected.push_back(id);
    for (int id : expected) {
        SCOPED_TRACE(id);
        const Resource *group = Find(all, 14, id);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->language, 0x0409);
        Reader r(group->data.data(), group->data.size());
        EXPECT_EQ(r.U16(4), 1);   // a single image
        EXPECT_EQ(r.U16(6 + 2), 16);   // of 16 colours
    }
}

}  // namespace
