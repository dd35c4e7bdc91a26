// A garage save ("car_save_" + car name in the preferences store) through
// CarSave::FromJson: what it takes must write back and read back to the same save.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/catalogue/CarSave.h"

namespace {

bool Same(const CarSave& a, const CarSave& b) {
    return a.color == b.color && a.finishType == b.finishType && a.unlockedWheels == b.unlockedWheels &&
           a.wheel == b.wheel && a.unlockedHats == b.unlockedHats && a.hat == b.hat;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto save = CarSave::FromJson(text);
    if (!save) return 0;
    const std::string written = save->ToJson();
    auto again = CarSave::FromJson(written);
    if (!again || !Same(*again, *save) || again->ToJson() != written) std::abort();
    return 0;
}
