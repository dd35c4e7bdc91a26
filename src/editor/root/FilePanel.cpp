/*
 * Carries out the FILE tab's actions on the LevelEditor root and turns their outcomes into one
 * status line. Load, save as and opening a song read pathField, while a plain save uses the
 * level's own path. Both saves pass ConfirmedUnplayable before anything is written. Browsing
 * writes the chosen folder or file back into pathField, so clicking and typing feed the same
 * actions.
 */
#include "editor/root/FilePanel.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "editor/root/LevelEditor.h"

namespace LevelEditor {

namespace fs = std::filesystem;

FilePanel::FilePanel(LevelEditor& levelEditor_) : levelEditor(levelEditor_) {}

void FilePanel::Report(bool ok, std::string text) {
    failed = !ok;
    status = std::move(text);
}

void FilePanel::OnNewClick() {
    levelEditor.CreateData();
    Report(true, "New level");
}

// True lets the save go on. With no notes, a first save to a.txt warns, remembers a.txt and
// returns false; a second one to a.txt matches and passes, while b.txt would warn afresh.
bool FilePanel::ConfirmedUnplayable(const std::string& path) {
    const std::vector<std::string> causes = levelEditor.CheckPlayable();
    if (causes.empty() || warnedPath == path) return true;
    std::string text = "The game would not play this level: ";
    for (size_t i = 0; i < causes.size(); ++i) text += (i ? "; " : "") + causes[i];
    Report(false, text + ". Save again to save it anyway.");
    warnedPath = path;
    return false;
}

void FilePanel::Save(const std::string& path) {
    if (!ConfirmedUnplayable(path)) return;
    // Forgotten as soon as a save goes ahead, even if the write then fails, so the next unplayable
    // save warns again.
    warnedPath.clear();
    std::string error;
    if (levelEditor.SaveData(path, &error)) {
        Report(true, "Saved " + path);
        RefreshListing();
    } else {
        Report(false, "Could not save " + path + ": " + error);
    }
}

void FilePanel::OnSaveClick() {
    const std::string path = levelEditor.GetFilePath();
    if (!path.empty()) Save(path);
}

void FilePanel::OnSaveAsClick() {
    if (levelEditor.GetData()) Save(pathField);
}

void FilePanel::OnLoadClick() {
    std::string error;
    if (levelEditor.LoadData(pathField, &error)) {
        Report(true, "Loaded " + pathField);
    } else {
        Report(false, "Could not load " + pathField + ": " + error);
    }
}

void FilePanel::OnOpenMusicClick() {
    std::string error;
    if (levelEditor.LoadMusic(pathField, &error)) {
        Report(true, "Opened the song " + pathField);
    } else {
        Report(false, "Could not open the song " + pathField + ": " + error);
    }
}

void FilePanel::RefreshListing() {
    listing.clear();
    std::error_code ec;
    fs::path folder = pathField.empty() ? fs::current_path(ec) : fs::path(pathField);
    // For "levels/new.txt" this leaves "levels"; a bare "new.txt" has an empty parent, which the
    // next line turns into the current folder.
    if (!fs::is_directory(folder, ec)) folder = folder.parent_path();
    if (folder.empty()) folder = ".";
    listedFolder = folder.string();
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator() && listing.size() < MAX_ENTRIES; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        // An error code of its own: an entry whose kind cannot be read is listed as a file, and
        // the loop's ec stays clear so the listing goes on.
        std::error_code kindError;
        listing.push_back({std::move(name), it->is_directory(kindError)});
    }
    std::sort(listing.begin(), listing.end(), [](const Entry& a, const Entry& b) {
        if (a.isDirectory != b.isDirectory) return a.isDirectory;
        return a.name < b.name;
    });
}

void FilePanel::OnEntryClick(size_t index) {
    if (index >= listing.size()) return;
    const Entry entry = listing[index];
    const fs::path path = fs::path(listedFolder) / entry.name;
    if (entry.isDirectory) {
        pathField = path.string() + "/";
        RefreshListing();
    } else {
        pathField = path.string();
    }
}

void FilePanel::OnUpClick() {
    std::error_code ec;
    fs::path folder =
        fs::absolute(fs::path(listedFolder.empty() ? "." : listedFolder), ec).lexically_normal();
    // Without this step the parent of "/a/b/" would be "/a/b", and the click would go nowhere. The
    // root has no relative part and is left as it is.
    if (folder.has_relative_path() && folder.filename().empty()) folder = folder.parent_path();  // "a/b/"
    const fs::path parent = folder.parent_path();
    pathField = parent.string();
    if (!pathField.empty() && pathField.back() != '/') pathField += '/';
    RefreshListing();
}

}  // namespace LevelEditor
