// Without libFuzzer (a g++ build): runs the entry on the files named, so a
// kept input replays; with no files, on seeded random inputs.
//
//   settings_fuzz FILE...      one run per file
//   settings_fuzz -runs=N      N random inputs (default 1000)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    int runs = 1000;
    int files = 0;
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], "-runs=", 6) == 0) {
            runs = std::atoi(argv[i] + 6);
            continue;
        }
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        files++;
    }
    if (files)
        return 0;
    std::mt19937 rng(1);
    for (int r = 0; r < runs; r++) {
        std::vector<uint8_t> bytes(rng() % 600);
        for (uint8_t &b : bytes)
            b = (uint8_t)rng();
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%d inputs, no fault\n", runs);
    return 0;
}
