// The promotion list the maker's service answers, through the reader and the checks the
// cross-promotion applies before it opens or fetches anything: a store link made from any
// reply is either none or a plain store address, and a frame size is either unknown or fits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/UrlOpener.h"
#include "services/endpoints/MakerEndpoints.h"
#include "services/promo/CrossPromo.h"
#include "services/promo/CrossPromoData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto list = Orvane::SDK::MakerEndpoints::ParseCrossPromoList(text);
    if (!list) return 0;
    for (const auto& r : *list) {
        const std::string link = Orvane::CrossPromo::StoreLink(r);
        if (!link.empty() && engine::UrlOpener::AcceptedScheme(link) != "market") std::abort();
        if (!link.empty() && link.find('&') != link.rfind('&')) std::abort();  // one referrer at most
        for (const std::string& address : {r.imageLink, r.clickedLink, r.impressionLink}) {
            if (Orvane::CrossPromo::IsWebAddress(address) && address.find_first_of(" \r\n") != std::string::npos)
                std::abort();
        }
        for (int side : {0, 1, 64, 4096}) {
            auto cell = Orvane::CrossPromoData::CellSizeOf(r.resolution, side, side);
            if (cell && (*cell <= 0 || *cell > side)) std::abort();
        }
    }
    return 0;
}
