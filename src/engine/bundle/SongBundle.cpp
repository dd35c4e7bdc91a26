#include "engine/bundle/SongBundle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <exception>

#include "engine/core/Log.h"

namespace {

bool EqualsFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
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
    if (dot != std::string_view::npos && dot > 0) entry = entry.substr(0, dot);
    return entry;
}

// Whether fd is the file the path names now.
bool SameFile(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

std::shared_ptr<SongBundle> SongBundle::Open(const std::string& path, std::string* error) {
    // The descriptor is opened before the archive and kept only when the name still points at
    // the same file after it: then both read the same file even if a download replaces it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string why;
    auto archive = engine::ZipArchive::OpenFile(path, &why);
    if (fd >= 0 && (!archive || !SameFile(fd, path))) {
        ::close(fd);
        fd = -1;
    }
    if (!archive) {
        engine::Log::Error("[AssetBundle] cannot open " + path + ": " + why);
        if (error) *error = why;
        return nullptr;
    }
    auto bundle = std::make_shared<SongBundle>();
    bundle->path_ = path;
    bundle->archive_ = std::move(archive);
    bundle->fd_ = fd;
    return bundle;
}

SongBundle::~SongBundle() {
    if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<SongBundle::OpenOperation> SongBundle::OpenAsync(std::string path) {
    auto op = std::make_shared<OpenOperation>();
    engine::Resources::Defer([op, path] {
        std::string error;
        auto bundle = Open(path, &error);
        op->Finish(bundle, bundle ? "" : error);
    });
    return op;
}

std::optional<size_t> SongBundle::FindAsset(std::string_view name) const {
    for (size_t i = 0; i < archive_->EntryCount(); ++i) {
        const std::string& entry = archive_->EntryName(i);
        if (!entry.empty() && entry.back() == '/') continue;
        if (EqualsFolded(Stem(entry), name)) return i;
    }
    return std::nullopt;
}

std::optional<SongBundle::Entry> SongBundle::ReadAsset(std::string_view name) const {
    auto index = FindAsset(name);
    if (!index) {
        engine::Log::Error("[AssetBundle] " + path_ + " has no asset \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    std::string error;
    auto bytes = archive_->ReadIndex(*index, &error);
    if (!bytes) {
        engine::Log::Error("[AssetBundle] " + path_ + ": " + error);
        return std::nullopt;
    }
    return Entry{std::move(*bytes), archive_->EntryName(*index)};
}

std::optional<ZipStoredEntry> SongBundle::FindStored(std::string_view name) const {
    auto index = FindAsset(name);
    if (!index || fd_ < 0) return std::nullopt;
    return ZipStoredEntry::Locate(fd_, archive_->EntryName(*index));
}

std::shared_ptr<engine::AudioClip> SongBundle::StoredClip(const ZipStoredEntry& stored,
                                                          const std::string& entry) {
    // The archive would refuse these bytes on reading them: so does the stream.
    if (!stored.Intact()) {
        engine::Log::Error("[AssetBundle] " + entry + " is damaged (its bytes do not match their checksum)");
        return nullptr;
    }
    return engine::AudioClip::StreamFromFile(stored.section, entry);
}

std::shared_ptr<engine::AudioClip> SongBundle::LoadAudioClip(std::string_view name) const {
    if (auto stored = FindStored(name)) return StoredClip(*stored, archive_->EntryName(*FindAsset(name)));
    auto entry = ReadAsset(name);
    return entry ? engine::AudioClip::StreamFromMemory(std::move(entry->bytes), entry->name) : nullptr;
}

std::shared_ptr<engine::TextAsset> SongBundle::LoadText(std::string_view name) const {
    auto entry = ReadAsset(name);
    if (!entry) return nullptr;
    auto text = std::make_shared<engine::TextAsset>();
    text->text.assign(entry->bytes.begin(), entry->bytes.end());
    text->resourcePath = entry->name;
    return text;
}

std::shared_ptr<SongBundle::ClipOperation> SongBundle::LoadAudioClipAsync(std::string name) const {
    // The archive is read on the next frame's asynchronous step (it is not shared with other
    // threads); opening the stream (or decoding a clip that cannot stream) runs on a worker
    // while frames go on.
    auto op = std::make_shared<ClipOperation>();
    engine::Resources::Defer([op, weak = weak_from_this(), name] {
        auto self = weak.lock();
        if (auto stored = self ? self->FindStored(name) : std::nullopt) {
            self->LoadStoredClipInBackground(op, *stored, self->archive_->EntryName(*self->FindAsset(name)));
            return;
        }
        auto entry = self ? self->ReadAsset(name) : std::nullopt;
        if (!entry) {
            op->Finish(nullptr, "no clip \"" + name + "\"");
            return;
        }
        engine::Resources::RunInBackground(
            [op, name, entry = std::move(*entry)]() mutable -> std::function<void()> {
                std::shared_ptr<engine::AudioClip> clip;
                std::string error;
                try {
                    clip = engine::AudioClip::StreamFromMemory(std::move(entry.bytes), entry.name);
                } catch (const std::exception& e) {
                    // Out of memory on a damaged stream, most likely: the load answers no clip.
                    error = e.what();
                    engine::Log::Error("[AssetBundle] cannot decode " + entry.name + ": " + error);
                }
                if (!clip && error.empty()) error = "no clip \"" + name + "\"";
                return [op, clip, error] { op->Finish(clip, error); };
            });
    });
    return op;
}

void SongBundle::LoadStoredClipInBackground(const std::shared_ptr<ClipOperation>& op, ZipStoredEntry stored,
                                            std::string entry) {
    // Checking the bytes reads the whole entry once: a worker's job, as a decode is.
    engine::Resources::RunInBackground([op, stored = std::move(stored), entry]() -> std::function<void()> {
        auto clip = StoredClip(stored, entry);
        std::string error = clip ? "" : "no clip \"" + entry + "\"";
        return [op, clip, error] { op->Finish(clip, error); };
    });
}

std::shared_ptr<SongBundle::TextOperation> SongBundle::LoadTextAsync(std::string name) const {
    // A weak link: letting the bundle go closes it even while a load is queued.
    auto op = std::make_shared<TextOperation>();
    engine::Resources::Defer([op, weak = weak_from_this(), name] {
        auto self = weak.lock();
        auto text = self ? self->LoadText(name) : nullptr;
        op->Finish(text, text ? "" : "no text \"" + name + "\"");
    });
    return op;
}
