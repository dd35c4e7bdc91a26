#include "engine/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string ErrnoText(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const char* data, size_t size, int* err) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            *err = errno;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A temporary name unique to this process and call, so two writers of the same file
// (or a stale file left by a crashed run) never share a temporary file.
int OpenTemporary(const std::string& path, std::string* tmpPath, int* err) {
    static std::atomic<unsigned> counter{0};
    const std::string base =
        FolderOf(path) + "/." + NameOf(path) + ".tmp." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tmpPath = base + std::to_string(counter.fetch_add(1));
        int fd = ::open(tmpPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    *err = errno;
    return -1;
}

template <class Container>
std::optional<Container> ReadBounded(const std::string& path, size_t maxBytes, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot open", path, errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SetError(error, "not a regular file: " + path);
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        SetError(error, "file too large (" + std::to_string(st.st_size) + " bytes): " + path);
        ::close(fd);
        return std::nullopt;
    }
    Container out;
    out.resize(static_cast<size_t>(st.st_size));
    // The file may grow between fstat and the reads; one byte past the bound is
    // enough to tell that it did.
    const size_t cap = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    size_t used = 0;
    for (;;) {
        if (used == out.size()) {
            if (out.size() >= cap) break;
            out.resize(std::min(cap, std::max<size_t>(out.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, ErrnoText("cannot read", path, errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    if (used > maxBytes) {
        SetError(error, "file too large (over " + std::to_string(maxBytes) + " bytes): " + path);
        return std::nullopt;
    }
    out.resize(used);
    return out;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string* error) {
    std::string tmp;
    int err = 0;
    int fd = OpenTemporary(path, &tmp, &err);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create a temporary file for", path, err));
        return false;
    }
    auto fail = [&](const std::string& what, int e) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        SetError(error, ErrnoText(what, tmp, e));
        return false;
    };
    if (!WriteAll(fd, bytes.data(), bytes.size(), &err)) return fail("cannot write", err);
    if (::fsync(fd) != 0) return fail("cannot flush", errno);
    // close can report a deferred write error (network file systems); the file is bad then.
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot close", errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename over " + path + ":", errno);

    // The new content is in place; flushing the folder makes the rename itself durable.
    // Some file systems cannot flush a folder; the write has still happened.
    const std::string folder = FolderOf(path);
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        if (::fsync(dfd) != 0 && errno != EINVAL && errno != ENOTSUP) {
            Log::Warning(ErrnoText("[AtomicFile] cannot flush folder", folder, errno));
        }
        ::close(dfd);
    }
    return true;
}

bool AtomicFile::Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    return Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::optional<std::string> AtomicFile::ReadText(const std::string& path, size_t maxBytes,
                                                std::string* error) {
    return ReadBounded<std::string>(path, maxBytes, error);
}

std::optional<std::vector<std::uint8_t>> AtomicFile::ReadBytes(const std::string& path, size_t maxBytes,
                                                               std::string* error) {
    return ReadBounded<std::vector<std::uint8_t>>(path, maxBytes, error);
}

}  // namespace engine
