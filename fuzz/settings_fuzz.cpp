// libFuzzer entry: the fuzzer's bytes become a stored settings key, which the
// program starts from, ticks on and saves. Any fault found aborts, so the
// fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "settings_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    settingsinput::SettingsInput input = settingsinput::DecodeSettingsInput(data, size);
    std::string fault = settingsinput::RunSettingsInput(input);
    if (!fault.empty()) {
        std::fprintf(stderr, "settings fault: %s\n  %s\n", fault.c_str(),
                     settingsinput::Describe(input).c_str());
        std::abort();
    }
    return 0;
}
