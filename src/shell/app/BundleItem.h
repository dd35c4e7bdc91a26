#pragma once
#include <string>

// One entry of the song-bundle manifest: url is the download address, or "cached" once the
// bundle is on the device.
struct BundleItem {
    std::string name;
    std::string hash;
    std::string url;
};
