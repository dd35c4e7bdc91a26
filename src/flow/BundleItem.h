#pragma once
#include <string>

// One entry of the song-bundle manifest: name is the song's catalogue name in lower case
// (and the bundle's file name), hash the catalogue's hash of the bundle, url the download
// address, or "cached" once the bundle is on the device.
struct BundleItem {
    std::string name;
    std::string hash;
    std::string url;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("hash", hash);
        v("url", url);
    }
    bool operator==(const BundleItem&) const = default;
};
