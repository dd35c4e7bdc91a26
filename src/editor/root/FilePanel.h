#pragma once
// The FILE tab: new, load, save and save as, and opening the song, all through one path
// field with a listing of the folder it points into (in place of a system file dialog).
// The last outcome is kept as a status line, failures included.
#include <string>
#include <vector>

namespace LevelEditor {

class LevelEditor;

class FilePanel {
public:
    struct Entry {
        std::string name;
        bool isDirectory = false;
    };
    // A folder with more entries shows the first ones only.
    static constexpr size_t MAX_ENTRIES = 5000;

    explicit FilePanel(LevelEditor& levelEditor);

    void OnNewClick();
    // Saves over the level's own file; nothing when it has none yet.
    void OnSaveClick();
    // Load, save as and open the song take the path field.
    void OnLoadClick();
    void OnSaveAsClick();
    void OnOpenMusicClick();

    std::string pathField;
    const std::string& GetStatus() const { return status; }
    bool LastFailed() const { return failed; }

    // The folder the path field points into: the field itself when it names a folder, else
    // the folder of the file it names. Folders first, then files, each by name; hidden
    // entries (a leading ".", as an interrupted save's temporary file) are left out.
    void RefreshListing();
    const std::string& GetListedFolder() const { return listedFolder; }
    const std::vector<Entry>& GetListing() const { return listing; }
    // A folder opens (the field becomes it); a file is put into the field.
    void OnEntryClick(size_t index);
    // The field moves to the listed folder's parent.
    void OnUpClick();

private:
    void Report(bool ok, std::string text);
    // A level the game would refuse is saved only when asked twice for the same file.
    bool ConfirmedUnplayable(const std::string& path);
    void Save(const std::string& path);

    LevelEditor& levelEditor;
    std::string status;
    bool failed = false;
    std::string listedFolder;
    std::vector<Entry> listing;
    std::string warnedPath;
};

}  // namespace LevelEditor
