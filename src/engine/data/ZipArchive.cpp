/*
 * Opens a libzip archive from a path or a buffer, then passes both through Finish, which applies
 * the entry limit and builds the name tables that lookups use. Find turns a name into a libzip
 * index, and Read and ReadText go through it to ReadIndex, where the data is decompressed and
 * checked against its recorded size. A failure at any stage gives an empty result with the reason
 * in error, if the caller passed one.
 */
#include "engine/data/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/core/Utf8.h"

namespace engine {

namespace {

// Lowers only A to Z, whatever the locale. Bytes of multi-byte UTF-8 characters stay as they are,
// so "É" and "é" remain different names. Finish and Find must fold the same way or lookups miss.
std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return out;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The text belongs to the zip_error_t, so it is copied before zip_error_fini releases it.
std::string LibzipError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

}  // namespace

// This body runs before the members are destroyed, so memory_ is still alive while libzip lets go
// of an archive that reads from it. zip_ is null when opening failed.
ZipArchive::~ZipArchive() {
    if (zip_) zip_discard(zip_);  // read-only: nothing to write back
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path, std::string* error) {
    return OpenFile(path, Limits{}, error);
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path, const Limits& limits,
                                                 std::string* error) {
    // libzip takes an empty file for an empty archive; for us it is a failed write. And
    // libzip would block for ever opening a named pipe: only regular files are archives.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A path that is missing or cannot be examined falls through, so that zip_open supplies the
    // error message.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        SetError(error, "zip " + path + ": not a regular file");
        return nullptr;
    }
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0) {
        SetError(error, "zip " + path + ": empty file");
        return nullptr;
    }
    int code = 0;
    zip* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) {
        SetError(error, "zip " + path + ": " + LibzipError(code));
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. From here the object owns the
    // handle, and any early return closes it.
    std::unique_ptr<ZipArchive> archive(new ZipArchive());
    archive->zip_ = z;
    return Finish(std::move(archive), limits, error);
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(std::vector<std::uint8_t> bytes, std::string* error) {
    return OpenMemory(std::move(bytes), Limits{}, error);
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(std::vector<std::uint8_t> bytes, const Limits& limits,
                                                   std::string* error) {
    if (bytes.empty()) {
        SetError(error, "zip in memory: empty");
        return nullptr;
    }
    std::unique_ptr<ZipArchive> archive(new ZipArchive());
    // The bytes move into the archive before libzip sees them: the source reads straight from this
    // buffer without copying (the 0 below tells libzip not to free it), so memory_ must stay
    // unchanged while zip_ is open.
    archive->memory_ = std::move(bytes);
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* src = zip_source_buffer_create(archive->memory_.data(), archive->memory_.size(), 0, &e);
    if (!src) {
        SetError(error, std::string("zip in memory: ") + zip_error_strerror(&e));
        zip_error_fini(&e);
        return nullptr;
    }
    archive->zip_ = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &e);
    if (!archive->zip_) {
        // libzip takes over the source only when the open succeeds; after a failure it is still
        // ours to free.
        zip_source_free(src);
        SetError(error, std::string("zip in memory: ") + zip_error_strerror(&e));
        zip_error_fini(&e);
        return nullptr;
    }
    zip_error_fini(&e);
    return Finish(std::move(archive), limits, error);
}

// Takes ownership of an opened archive; refusing it here destroys it, which also closes the libzip
// handle.
std::unique_ptr<ZipArchive> ZipArchive::Finish(std::unique_ptr<ZipArchive> archive, const Limits& limits,
                                               std::string* error) {
    archive->limits_ = limits;
    zip_int64_t count = zip_get_num_entries(archive->zip_, 0);
    if (count < 0 || std::uint64_t(count) > limits.maxEntries) {
        SetError(error, "zip: " + std::to_string(count) + " entries (at most " +
                            std::to_string(limits.maxEntries) + ")");
        return nullptr;
    }
    // names_ and textNames_ are filled in step, so position i in both is libzip's entry index i.
    // Entries without a readable name still get a slot, which keeps later indices aligned.
    archive->names_.reserve(size_t(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive->zip_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        archive->names_.emplace_back(name ? name : "");
        const char* raw = zip_get_name(archive->zip_, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        archive->textNames_.push_back(raw && Utf8::IsValid(raw));
        // emplace leaves an existing key alone: with "A.txt" at 0 and "a.txt" at 1, Find gives 0,
        // and entry 1 is reachable only by index.
        archive->byFoldedName_.emplace(Fold(archive->names_.back()), size_t(i));  // first one wins
    }
    return archive;
}

std::optional<size_t> ZipArchive::Find(std::string_view name) const {
    auto it = byFoldedName_.find(Fold(name));
    if (it == byFoldedName_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::vector<std::uint8_t>> ZipArchive::Read(std::string_view name, std::string* error) const {
    std::optional<size_t> index = Find(name);
    if (!index) {
        SetError(error, "zip: no entry " + std::string(name));
        return std::nullopt;
    }
    return ReadIndex(*index, error);
}

std::optional<std::vector<std::uint8_t>> ZipArchive::ReadIndex(size_t index, std::string* error) const {
    if (index >= names_.size()) {
        SetError(error, "zip: no entry " + std::to_string(index));
        return std::nullopt;
    }
    const std::string& name = names_[index];
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        SetError(error, "zip " + name + ": " + zip_strerror(zip_));
        return std::nullopt;
    }
    // Checked before the entry is opened, so an oversized one costs no decompression.
    if (st.size > limits_.maxEntryBytes) {
        SetError(error, "zip " + name + ": " + std::to_string(st.size) + " bytes (at most " +
                            std::to_string(limits_.maxEntryBytes) + ")");
        return std::nullopt;
    }
    zip_file_t* f = zip_fopen_index(zip_, index, 0);
    if (!f) {
        SetError(error, "zip " + name + ": " + zip_strerror(zip_));
        return std::nullopt;
    }
    // Grow with the data rather than trusting the recorded size for the allocation, and
    // stop as soon as the data runs past that size.
    std::vector<std::uint8_t> out;
    // Reserves at most 1 MiB up front: a 300-byte entry reserves 300 bytes, a 50 MiB one starts at
    // 1 MiB and grows.
    out.reserve(size_t(std::min<zip_uint64_t>(st.size, 1 << 20)));
    std::uint8_t chunk[1 << 16];
    bool ok = true;
    for (;;) {
        zip_int64_t n = zip_fread(f, chunk, sizeof chunk);
        if (n < 0) {
            SetError(error, "zip " + name + ": " + zip_file_strerror(f));
            ok = false;
            break;
        }
        if (n == 0) break;
        // out never exceeds st.size, so this unsigned subtraction cannot wrap. With a recorded
        // size of 100000, a first chunk of 65536 leaves room for 34464, and a longer second chunk
        // is refused before it is appended.
        if (zip_uint64_t(n) > st.size - out.size()) {
            SetError(error, "zip " + name + ": more data than its recorded size");
            ok = false;
            break;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    if (ok && out.size() != st.size) {
        SetError(error, "zip " + name + ": less data than its recorded size");
        ok = false;
    }
    zip_fclose(f);
    if (!ok) return std::nullopt;
    return out;
}

std::optional<std::string> ZipArchive::ReadText(std::string_view name, std::string* error) const {
    auto bytes = Read(name, error);
    if (!bytes) return std::nullopt;
    // The bytes are taken over unchanged: no check for UTF-8, no line-end conversion.
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
