#pragma once
// Temporary folders for tests.
//
//   TempFolder       a fresh empty folder under the system's temporary folder, removed with
//                    everything in it when the object goes: scratch space for a test.
//   TempDataFolder   a TempFolder that is the game's persistent-data folder while it lives:
//                    engine::Folders points there and the shared preferences store is opened
//                    in it, so nothing a test saves reaches the real user folder or another
//                    test. Optionally it also sets the streaming-assets folder.
//
// When a TempDataFolder goes, the shared store is closed and what it changed is set back:
// to the enclosing TempDataFolder's folders and store when there is one, otherwise to the
// defaults. They nest, and must go in the reverse order they were made.
#include <string>
#include <string_view>

namespace testsupport {

class TempFolder {
public:
    // The folder's name starts with prefix, followed by a unique suffix.
    explicit TempFolder(std::string_view prefix = "dg-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Without a trailing '/'; empty when the folder could not be made (the test has failed).
    const std::string& path() const { return path_; }
    // path() + "/" + name.
    std::string File(std::string_view name) const;

private:
    std::string path_;
};

class TempDataFolder {
public:
    explicit TempDataFolder(std::string_view prefix = "dg-data");
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::string& path() const { return folder_.path(); }
    std::string File(std::string_view name) const { return folder_.File(name); }
    // Where the shared preferences store is.
    std::string PreferencesFile() const;

    // Sets engine::Folders' streaming-assets folder until this object goes ("" for the default).
    void SetStreamingAssets(const std::string& dir);

private:
    void Apply() const;

    TempFolder folder_;
    TempDataFolder* outer_ = nullptr;
    bool setsStreaming_ = false;
    std::string streaming_;
};

}  // namespace testsupport
