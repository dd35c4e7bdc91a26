#pragma once
#include <cstdint>
#include <string>

// Where a song's bundle lives.
enum class DataLocation : int32_t { UNKNOWN = -1, LOCAL_RESOURCE = 0, LOCAL_STREAMING = 1, REMOTE = 2 };

struct DataPath {
    DataLocation location = DataLocation::UNKNOWN;
    std::string path;
};
