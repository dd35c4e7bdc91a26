/*
 * Writes the bytes to a neighbouring .tmp file, closes it, then renames it over the target.
 */
#include "content/FileWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace Content {

bool FileWriter::Write(const std::string& path, std::string_view bytes, std::string* error) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered data may fail only when pushed out, so the flush comes before the check, which
        // also catches a file that did not open.
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + tmp;
            std::remove(tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        if (error) *error = "cannot rename " + tmp + ": " + ec.message();
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace Content
