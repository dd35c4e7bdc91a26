#pragma once
// A song bundle: a zip archive holding the music clip "music" and one beatmap text per
// difficulty ("easy", ..., "expert_plus"). An asset is named by its entry's file name
// without the extension, letter case ignored ("music" finds "Music.ogg").
//
// A music clip in Ogg Vorbis is streamed: when its entry is stored (as the bundle tool writes
// it) the clip decodes straight from the bundle file (AudioClip::StreamFromFile), holding only
// a descriptor of that file, so neither loading nor playing grows with the song's length; a
// compressed entry's bytes are read out and kept (AudioClip::StreamFromMemory). The bundle and
// its clips keep the file they opened: a download renamed over the bundle's name later does not
// change what they read.
//
// Opening and loading are asynchronous: the archive is read on the main thread in the next
// frame's asynchronous step (a clip is then opened on a worker), and the operation reports
// an absent result (with its error text) when the file or the asset cannot be read, or when
// the bundle was let go of first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/bundle/ZipStoredEntry.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Resources.h"
#include "engine/data/ZipArchive.h"

class SongBundle : public std::enable_shared_from_this<SongBundle> {
public:
    using OpenOperation = engine::AsyncResult<std::shared_ptr<SongBundle>>;
    using ClipOperation = engine::AsyncResult<std::shared_ptr<engine::AudioClip>>;
    using TextOperation = engine::AsyncResult<std::shared_ptr<engine::TextAsset>>;

    static std::shared_ptr<SongBundle> Open(const std::string& path, std::string* error = nullptr);
    SongBundle() = default;
    ~SongBundle();
    SongBundle(const SongBundle&) = delete;
    SongBundle& operator=(const SongBundle&) = delete;
    static std::shared_ptr<OpenOperation> OpenAsync(std::string path);

    // Null (logged) when the bundle has no such asset or it is not a clip or a text.
    std::shared_ptr<engine::AudioClip> LoadAudioClip(std::string_view name) const;
    std::shared_ptr<engine::TextAsset> LoadText(std::string_view name) const;
    std::shared_ptr<ClipOperation> LoadAudioClipAsync(std::string name) const;
    std::shared_ptr<TextOperation> LoadTextAsync(std::string name) const;

    const std::string& Path() const { return path_; }
    // Whether the bundle holds an asset of this name (any kind), without reading it.
    bool HasAsset(std::string_view name) const { return FindAsset(name).has_value(); }

private:
    struct Entry {
        std::vector<uint8_t> bytes;
        std::string name;  // the archive's entry name
    };
    std::optional<size_t> FindAsset(std::string_view name) const;
    // Null (logged) when there is no such asset or it cannot be read.
    std::optional<Entry> ReadAsset(std::string_view name) const;
    // The asset's stored entry in the bundle file, when it is one.
    std::optional<ZipStoredEntry> FindStored(std::string_view name) const;
    // A clip over a stored entry whose bytes were checked; null (logged) when they are damaged.
    static std::shared_ptr<engine::AudioClip> StoredClip(const ZipStoredEntry& stored,
                                                         const std::string& entry);
    static void LoadStoredClipInBackground(const std::shared_ptr<ClipOperation>& op, ZipStoredEntry stored,
                                           std::string entry);

    std::string path_;
    std::unique_ptr<engine::ZipArchive> archive_;
    int fd_ = -1;  // the file the archive reads, when it could be held (-1: read through the archive)
};
