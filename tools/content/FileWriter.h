#pragma once
// Writes a whole file through a temporary file renamed over the target, so a stopped
// tool never leaves half a file behind.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Content {

class FileWriter {
public:
    // False, with the reason, on failure; the target is then as it was.
    static bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr);
    static bool Write(const std::string& path, const std::vector<uint8_t>& bytes,
                      std::string* error = nullptr) {
        return Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     error);
    }
};

}  // namespace Content
