#pragma once
// Where a stored (not compressed) entry's bytes lie in a zip file, read from the archive's own
// directory: what lets a bundle's music be decoded straight from the file. Only the plain case
// is found (one disk, no zip64, not encrypted, the local header where the directory says);
// anything else answers nothing and the caller reads the entry through the archive as before.
// Every field is bounded by the file's size, so a damaged directory answers nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/audio/FileSection.h"

class ZipStoredEntry {
public:
    std::shared_ptr<engine::FileSection> section;  // the entry's bytes
    uint32_t crc = 0;                              // their CRC-32 as the directory records it

    // Looks the entry up by its exact name in the zip file open at fd (read with pread only;
    // the section gets a descriptor of its own).
    static std::optional<ZipStoredEntry> Locate(int fd, std::string_view name);
    // Whether the section's bytes still have the recorded CRC (a damaged or cut file has not).
    bool Intact() const;
};
