#pragma once
// Whole-file writes that a crash or a full disk cannot leave half done: the bytes go
// to a temporary file in the same folder, are flushed to the disk, and the temporary
// file is renamed over the old one; then the folder itself is flushed so the rename
// survives a power cut. Either the old content or the new content is there, never a
// mix. Every file the game writes goes through here (the preferences database keeps
// its own journal, and the log appends).
//
// Reads are bounded: a file larger than maxBytes is refused rather than loaded, so a
// damaged or hostile file cannot exhaust memory. Reads open regular files only, and never
// wait: a named pipe, a device, a socket or a folder where a file should be (or a link to
// one) is refused at once, with its kind in the error text.
//
// A write killed midway leaves its temporary file, named "." + NAME + ".tmp." + PID + "." + N
// beside the file; RemoveLeftovers clears those of writers that no longer run.
//
// No call logs: the error text goes back to the caller, which knows the tag and
// whether a missing file is worth a line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AtomicFile {
public:
    static constexpr size_t kDefaultMaxBytes = 64u << 20;

    static bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr);
    static bool Write(const std::string& path, std::span<const std::uint8_t> bytes,
                      std::string* error = nullptr);

    // Nothing when the file is missing, unreadable, not a regular file or too large.
    static std::optional<std::string> ReadText(const std::string& path, size_t maxBytes = kDefaultMaxBytes,
                                               std::string* error = nullptr);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path,
                                                              size_t maxBytes = kDefaultMaxBytes,
                                                              std::string* error = nullptr);

    // Puts a finished file (written in full beside `path`, a download) in place of `path`:
    // its bytes flushed to the disk, then renamed over `path`, then the folder flushed.
    // On failure `path` is as it was and `from` is left where it is, for the caller to remove.
    static bool ReplaceWith(const std::string& from, const std::string& path, std::string* error = nullptr);

    // An empty file beside `path` under a temporary name of this process, created anew
    // (never an existing file); the caller renames it into place or removes it.
    static bool CreateTemporary(const std::string& path, std::string* tmpPath, std::string* error = nullptr);
    // The writer's process id when `name` (a file name without its folder) is a temporary name.
    static std::optional<long> TemporaryWriter(std::string_view name);

    struct Leftovers {
        size_t removed = 0;        // temporary files of writers that no longer run, removed
        std::uintmax_t bytes = 0;  // their size
        size_t kept = 0;           // temporary files of running writers (this process among them)
        size_t failed = 0;         // leftovers that could not be removed
    };
    // Clears the leftovers of interrupted writes from `folder` itself (not its subfolders):
    // regular files with a temporary name whose writer process no longer exists. Files of a
    // running writer, of this process, links and anything else are left alone.
    static Leftovers RemoveLeftovers(const std::string& folder);

    // Keeps a damaged file for whoever wants to look at it, under "<path><suffix>", or
    // "<path><suffix>.1", ".2", ...: the first name that is free, so an earlier copy is never
    // overwritten. Move takes the file away from `path`; Link leaves it there as well (a
    // second name, or a copy where the file system has no links) until the caller renames
    // a good file over it. *aside is the name it got.
    enum class Aside { Move, Link };
    static bool KeepAside(const std::string& path, const std::string& suffix, Aside how, std::string* aside,
                          std::string* error = nullptr);

    // "a named pipe", "a folder", ... when `path` names something that exists and is not a
    // regular file (links followed); nothing for a regular file or a missing one.
    static std::optional<std::string> ForeignKind(const std::string& path);

    static constexpr const char* kTemporaryMark = ".tmp.";
};

}  // namespace engine
