/*
 * Backs scratch folders with mkdtemp, and an empty path_ marks a folder that was never made, which
 * the destructor checks before it removes anything.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "support/TempDataFolder.h"

namespace testsupport {

TempFolder::TempFolder(std::string_view prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string tmpl = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp overwrites the six X in place, so it needs a writable buffer; on success tmpl holds
    // the real name.
    if (mkdtemp(tmpl.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder like " << tmpl;
        return;
    }
    path_ = tmpl;
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::File(std::string_view name) const { return path_ + "/" + std::string(name); }

}  // namespace testsupport
