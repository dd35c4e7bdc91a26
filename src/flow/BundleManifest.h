#pragma once
// The song-bundle manifest file "bundle_manifest": the JSON object
//   {"items":[{"name":"...","hash":"...","url":"..."},...]}
// with the entries in the order their names first entered the map.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/BundleItem.h"

struct BundleManifest {
    std::vector<BundleItem> items;

    template <class V>
    void Fields(V& v) {
        v("items", items);
    }

    std::string ToJson() const;
    static std::optional<BundleManifest> FromJson(std::string_view text, std::string* error = nullptr);
};
