/*
 * Settles a download by moving its part file into place or deleting it. The owner must call
 * Complete or Cancel, since destruction alone leaves the part file behind.
 */
#include "services/promo/ToFileDownloadHandler.h"

#include <filesystem>
#include <system_error>

#include "engine/store/AtomicFile.h"
#include "shell/orvane/Logger.h"

namespace Orvane {

namespace {
constexpr std::string_view TAG = "[ToFileDownloadHandler]";
}

ToFileDownloadHandler::ToFileDownloadHandler(std::string path)
    : filepath(std::move(path)), partPath(filepath + PART_SUFFIX) {}

bool ToFileDownloadHandler::Complete() {
    std::string why;
    if (engine::AtomicFile::ReplaceWith(partPath, filepath, &why)) {
        Logger::Warning("File completed : " + filepath);
        return true;
    }
    Logger::Error("Cannot keep the file " + filepath + ": " + why, TAG);
    // A failed replacement therefore also leaves IsCanceled true.
    Cancel();
    return false;
}

void ToFileDownloadHandler::Cancel() {
    Logger::Warning("File cancel : " + partPath);
    canceled = true;
    std::error_code ec;
    // A download may fail before writing anything, so a missing part file is not an error.
    if (std::filesystem::exists(partPath, ec) && !std::filesystem::remove(partPath, ec))
        Logger::Error("Cannot delete file: " + partPath + ". " + ec.message(), TAG);
}

}  // namespace Orvane
