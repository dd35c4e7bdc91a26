#pragma once
// Where a promotion's image download goes: the bytes stream into a part file beside the
// image's file ("data1.bin.part"), and only a complete download replaces the file (Complete,
// by rename). A download that fails or is cancelled deletes its part file and leaves the
// image kept from an earlier run as it was.
#include <string>

namespace Orvane {

class ToFileDownloadHandler {
public:
    static constexpr const char* PART_SUFFIX = ".part";

    explicit ToFileDownloadHandler(std::string filepath);

    const std::string& FilePath() const { return filepath; }
    // The file the HTTP client writes the body into.
    const std::string& PartPath() const { return partPath; }
    // The finished part file takes the image's place; false (logged) when it cannot.
    bool Complete();
    // Deletes the part file (failures logged); the image's file stays.
    void Cancel();
    bool IsCanceled() const { return canceled; }

private:
    std::string filepath;
    std::string partPath;
    bool canceled = false;
};

}  // namespace Orvane
