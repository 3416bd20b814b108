// Writes the program's icons into a folder (default: res/icons).
//   g++ -std=c++17 -O1 -o make_icons res/tools/make_icons.cpp && ./make_icons res/icons
#include "icon_art.h"

#include <cstdio>

int main(int argc, char **argv)
{
    std::string folder = argc > 1 ? argv[1] : "res/icons";
    for (const auto &entry : iconart::AllPictures()) {
        std::string path = folder + "/" + iconart::IconFileName(entry.first);
        std::vector<uint8_t> bytes = iconart::EncodeIcon(entry.second);
        FILE *file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
        std::fclose(file);
    }
    return 0;
}
