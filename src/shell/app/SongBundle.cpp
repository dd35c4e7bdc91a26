/*
 * Opens a song's zip archive and loads audio clips and texts from it by bare asset name, without
 * folder, extension or letter case. The synchronous calls do the work; the Async ones queue those
 * same calls through Resources::Defer and report through an operation object, finished with the
 * asset or an error text. A bundle has to come from Open or OpenAsync, because the queued loads
 * reach it through weak_from_this, which needs an owning shared_ptr.
 */
#include "shell/app/SongBundle.h"

#include <cctype>

#include "engine/core/Log.h"

namespace {

bool EqualsFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, so bytes above 127 pass through
    // unsigned char first.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "songs/Music.ogg" -> "Music"
std::string_view Stem(std::string_view entry) {
    auto slash = entry.find_last_of('/');
    if (slash != std::string_view::npos) entry.remove_prefix(slash + 1);
    auto dot = entry.find_last_of('.');
    // The test dot > 0 keeps a name whose sole dot comes first: ".meta" stays whole, while
    // "a.b.ogg" loses its last part and gives "a.b".
    if (dot != std::string_view::npos && dot > 0) entry = entry.substr(0, dot);
    return entry;
}

}  // namespace

std::shared_ptr<SongBundle> SongBundle::Open(const std::string& path, std::string* error) {
    std::string why;
    auto archive = engine::ZipArchive::OpenFile(path, &why);
    if (!archive) {
        engine::Log::Error("[AssetBundle] cannot open " + path + ": " + why);
        if (error) *error = why;
        return nullptr;
    }
    auto bundle = std::make_shared<SongBundle>();
    bundle->path_ = path;
    bundle->archive_ = std::move(archive);
    return bundle;
}

std::shared_ptr<SongBundle::OpenOperation> SongBundle::OpenAsync(std::string path) {
    auto op = std::make_shared<OpenOperation>();
    // op is captured by value, so it lives until Finish even when the caller has let go of it.
    engine::Resources::Defer([op, path] {
        std::string error;
        auto bundle = Open(path, &error);
        op->Finish(bundle, bundle ? "" : error);
    });
    return op;
}

// Goes by archive order and the first match wins: with "a/Music.ogg" before "b/music.txt", the
// name "MUSIC" finds the former, for clips and texts alike. Entries ending in "/" are folders and
// are passed over.
std::optional<size_t> SongBundle::FindAsset(std::string_view name) const {
    for (size_t i = 0; i < archive_->EntryCount(); ++i) {
        const std::string& entry = archive_->EntryName(i);
        if (!entry.empty() && entry.back() == '/') continue;
        if (EqualsFolded(Stem(entry), name)) return i;
    }
    return std::nullopt;
}

std::shared_ptr<engine::AudioClip> SongBundle::LoadAudioClip(std::string_view name) const {
    auto index = FindAsset(name);
    if (!index) {
        engine::Log::Error("[AssetBundle] " + path_ + " has no asset \"" + std::string(name) + "\"");
        return nullptr;
    }
    std::string error;
    auto bytes = archive_->ReadIndex(*index, &error);
    if (!bytes) {
        engine::Log::Error("[AssetBundle] " + path_ + ": " + error);
        return nullptr;
    }
    return engine::AudioClip::FromMemory(*bytes, archive_->EntryName(*index));
}

std::shared_ptr<engine::TextAsset> SongBundle::LoadText(std::string_view name) const {
    auto index = FindAsset(name);
    if (!index) {
        engine::Log::Error("[AssetBundle] " + path_ + " has no asset \"" + std::string(name) + "\"");
        return nullptr;
    }
    std::string error;
    auto bytes = archive_->ReadIndex(*index, &error);
    if (!bytes) {
        engine::Log::Error("[AssetBundle] " + path_ + ": " + error);
        return nullptr;
    }
    auto text = std::make_shared<engine::TextAsset>();
    text->text.assign(bytes->begin(), bytes->end());
    text->resourcePath = archive_->EntryName(*index);
    return text;
}

namespace {
// Loads on the next frame's asynchronous step. A weak link: letting the bundle go
// closes it even while a load is queued.
template <class Asset, class Load>
std::shared_ptr<engine::AsyncResult<std::shared_ptr<Asset>>> DeferLoad(std::weak_ptr<const SongBundle> weak,
                                                                       std::string name, const char* what,
                                                                       Load load) {
    auto op = std::make_shared<engine::AsyncResult<std::shared_ptr<Asset>>>();
    // what is kept as a bare pointer and must outlive the queue; both callers pass a literal.
    engine::Resources::Defer([op, weak, name, what, load] {
        // The locked pointer holds the bundle open during the load. A bundle already gone ends in
        // the same error text as a missing asset.
        auto self = weak.lock();
        std::shared_ptr<Asset> asset = self ? load(*self, name) : nullptr;
        op->Finish(asset, asset ? "" : std::string("no ") + what + " \"" + name + "\"");
    });
    return op;
}
}  // namespace

std::shared_ptr<SongBundle::ClipOperation> SongBundle::LoadAudioClipAsync(std::string name) const {
    return DeferLoad<engine::AudioClip>(
        weak_from_this(), std::move(name), "clip",
        [](const SongBundle& b, const std::string& n) { return b.LoadAudioClip(n); });
}

std::shared_ptr<SongBundle::TextOperation> SongBundle::LoadTextAsync(std::string name) const {
    return DeferLoad<engine::TextAsset>(
        weak_from_this(), std::move(name), "text",
        [](const SongBundle& b, const std::string& n) { return b.LoadText(n); });
}
