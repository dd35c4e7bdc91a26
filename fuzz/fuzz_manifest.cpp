// The song-bundle manifest "bundle_manifest" through BundleManifest::FromJson: what it
// takes must write back and read back to the same entries, in the same order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "flow/BundleManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto manifest = BundleManifest::FromJson(text);
    if (!manifest) return 0;
    const std::string written = manifest->ToJson();
    auto again = BundleManifest::FromJson(written);
    if (!again || again->items != manifest->items || again->ToJson() != written) std::abort();
    return 0;
}
