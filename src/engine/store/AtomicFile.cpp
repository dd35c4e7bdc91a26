/*
 * Replaces, reads, sets aside and sweeps up files with plain POSIX calls. A write runs from
 * OpenTemporary through WriteAll and fsync to rename and FlushFolder; the order matters, since the
 * bytes must be on the disk before the real name points at them. Both readers go through
 * OpenRegular and the loop in ReadBounded, while KeepAside tries numbered names through
 * LinkNoReplace or MoveNoReplace until one is free. TemporaryWriter parses the names that
 * TemporaryBase builds, which is how RemoveLeftovers finds out whose file it has met.
 */
#include "engine/store/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The code comes in as an argument instead of being read from errno here, so cleanup done before
// the report, as in Write, cannot change it.
std::string ErrnoText(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The result can be opened as a folder: "save.json" gives ".", "/save.json" gives "/" and
// "/a/b/save.json" gives "/a/b".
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

// write may take fewer bytes than asked, so the loop steps past what was accepted and goes on with
// the rest. *err is set only on failure, and empty input succeeds without a call.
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

// For "/data/save.json" and process 4321 this gives "/data/.save.json.tmp.4321.", and
// OpenTemporary adds the counter. The file must lie in the target's folder because rename cannot
// cross file systems. A change of this shape must be matched in TemporaryWriter, or leftovers are
// no longer recognised.
std::string TemporaryBase(const std::string& path) {
    return FolderOf(path) + "/." + NameOf(path) + AtomicFile::kTemporaryMark + std::to_string(::getpid()) +
           ".";
}

// A temporary name unique to this process and call, so two writers of the same file
// (or a stale file left by a crashed run) never share a temporary file.
int OpenTemporary(const std::string& path, std::string* tmpPath, int* err) {
    // Shared by the threads of the process: fetch_add gives each attempt its own number, and the
    // process id in the base keeps other processes apart.
    static std::atomic<unsigned> counter{0};
    const std::string base = TemporaryBase(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tmpPath = base + std::to_string(counter.fetch_add(1));
        // O_EXCL turns a taken name into EEXIST, for instance when a dead process with the same id
        // left files here, and the next number is tried. Another errno ends the loop, as a new
        // name would not help.
        int fd = ::open(tmpPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    *err = errno;
    return -1;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a plain file";
}

// Only regular files are opened, and never in a way that can wait: a named pipe would
// block open() until a writer came, a device may block or act on being opened. The
// type is checked before opening (so a pipe or device is never opened at all) and again
// on the opened descriptor (the name may have been swapped in between).
int OpenRegular(const std::string& path, struct stat* st, std::string* error) {
    // stat follows links, so a link to a regular file is accepted and a link to a pipe is judged
    // as the pipe.
    if (::stat(path.c_str(), st) != 0) {
        SetError(error, ErrnoText("cannot open", path, errno));
        return -1;
    }
    if (!S_ISREG(st->st_mode)) {
        SetError(error, std::string("not a regular file (") + KindOf(st->st_mode) + "): " + path);
        return -1;
    }
    // O_NONBLOCK covers the gap between the two checks: should a pipe have taken the name, open
    // returns at once. O_NOCTTY keeps a terminal from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot open", path, errno));
        return -1;
    }
    // From here st describes the opened file itself, so the size ReadBounded takes from it belongs
    // to this descriptor.
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        SetError(error, std::string("not a regular file (") + KindOf(st->st_mode) + "): " + path);
        ::close(fd);
        return -1;
    }
    return fd;
}

// The size from fstat is only a first guess; the read loop settles the real length. With maxBytes
// 100 and a 10-byte file the buffer starts at 10, grows to 101 once full, the next read returns 0,
// and the result is cut back to 10.
template <class Container>
std::optional<Container> ReadBounded(const std::string& path, size_t maxBytes, std::string* error) {
    struct stat st {};
    int fd = OpenRegular(path, &st, error);
    if (fd < 0) return std::nullopt;
    // Tested before the buffer is sized, so an oversized file costs no memory.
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
            // The floor of 4096 matters when the reported size is zero: doubling that would ask
            // read for zero bytes, and its answer of 0 would pass for the end of the file.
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

// The folder's flush makes a rename or a new link survive a power cut. Some file
// systems cannot flush a folder; the change has still happened.
void FlushFolder(const std::string& folder) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Nothing is returned from here, so Write, ReplaceWith and KeepAside still report success when
    // only this flush fails.
    if (dfd < 0) return;
    if (::fsync(dfd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        Log::Warning(ErrnoText("[AtomicFile] cannot flush folder", folder, errno));
    }
    ::close(dfd);
}

// The codes that mean the kernel or file system lacks the operation; MoveNoReplace goes on to its
// fallbacks for these alone.
bool Unsupported(int err) { return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP; }

// A copy under a name that must not exist yet; the bytes are flushed before it counts.
int CopyExclusive(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (in < 0) return errno;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return EINVAL;
    }
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        int err = errno;
        ::close(in);
        return err;
    }
    // Holds the first failure: once it is set the flush is skipped, and an error from close no
    // longer replaces it.
    int err = 0;
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        if (!WriteAll(out, buf, static_cast<size_t>(n), &err)) break;
    }
    if (!err && ::fsync(out) != 0) err = errno;
    if (::close(out) != 0 && !err) err = errno;
    ::close(in);
    // O_EXCL proved that this call created the file, so removing it cannot hit an earlier copy,
    // and no cut-off copy is left under the name.
    if (err) ::unlink(to.c_str());
    return err;
}

// 0, or the errno of the failure (EEXIST when `to` is taken).
int LinkNoReplace(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return 0;
    // Only a taken name is final. Other failures, such as a file system without hard links, lead
    // to the copy, whose errno is then the result.
    if (errno == EEXIST) return EEXIST;
    return CopyExclusive(from, to);
}

// Returns 0 or an errno, with EEXIST for a taken name, as KeepAside expects. RENAME_NOREPLACE lets
// the kernel test the target and rename in one step.
int MoveNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (!Unsupported(errno)) return errno;
    // No such rename on this file system: a link and an unlink do the same.
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0 ? 0 : errno;
    if (errno == EEXIST) return EEXIST;
    struct stat st {};
    // lstat also sees a link whose target is gone, so such a name counts as taken.
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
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
    // The common exit once the temporary file exists. The errno arrives by value in e, before
    // close and unlink can overwrite it.
    auto fail = [&](const std::string& what, int e) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        SetError(error, ErrnoText(what, tmp, e));
        return false;
    };
    if (!WriteAll(fd, bytes.data(), bytes.size(), &err)) return fail("cannot write", err);
    // Without this flush a power cut after the rename could leave the real name on an empty or
    // partial file.
    if (::fsync(fd) != 0) return fail("cannot flush", errno);
    // close can report a deferred write error (network file systems); the file is bad then.
    int closed = ::close(fd);
    // Keeps fail from closing the number a second time, which could hit a file another thread has
    // just opened.
    fd = -1;
    if (closed != 0) return fail("cannot close", errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename over " + path + ":", errno);

    // The new content is in place; flushing the folder makes the rename itself durable.
    FlushFolder(FolderOf(path));
    return true;
}

bool AtomicFile::ReplaceWith(const std::string& from, const std::string& path, std::string* error) {
    int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot open", from, errno));
        return false;
    }
    struct stat st {};
    int err = ::fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EINVAL);
    // fsync works on the file, not on one descriptor's writes, so this read-only descriptor also
    // flushes what the earlier writer left in the cache.
    if (!err && ::fsync(fd) != 0) err = errno;
    ::close(fd);
    if (err) {
        SetError(error, ErrnoText("cannot flush", from, err));
        return false;
    }
    // Both names must be on one file system; otherwise rename fails with EXDEV and nothing has
    // changed.
    if (::rename(from.c_str(), path.c_str()) != 0) {
        SetError(error, ErrnoText("cannot rename " + from + " over", path, errno));
        return false;
    }
    FlushFolder(FolderOf(path));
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

bool AtomicFile::CreateTemporary(const std::string& path, std::string* tmpPath, std::string* error) {
    int err = 0;
    int fd = OpenTemporary(path, tmpPath, &err);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create a temporary file for", path, err));
        return false;
    }
    ::close(fd);
    return true;
}

std::optional<long> AtomicFile::TemporaryWriter(std::string_view name) {
    // "." NAME ".tmp." PID "." N, with NAME not empty and PID, N decimal.
    auto digits = [](std::string_view d) {
        // Ten digits are enough for the largest 32-bit counter, 4294967295, and bound what stol
        // has to convert.
        return !d.empty() && d.size() <= 10 &&
               std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (name.size() < 2 || name[0] != '.') return std::nullopt;
    // The last mark counts, because NAME may contain one: ".a.tmp.b.tmp.4321.0" has the NAME
    // "a.tmp.b" and the writer 4321.
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark < 2) return std::nullopt;
    std::string_view tail = name.substr(mark + std::strlen(kTemporaryMark));
    const size_t dot = tail.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string_view pid = tail.substr(0, dot);
    if (!digits(pid) || !digits(tail.substr(dot + 1))) return std::nullopt;
    const long value = std::stol(std::string(pid));
    // Zero must not get through: kill in RemoveLeftovers would take it as the caller's whole
    // process group. The upper bound keeps the cast to pid_t from changing the value.
    if (value <= 0 || value > 0x7fffffffL) return std::nullopt;
    return value;
}

bool AtomicFile::KeepAside(const std::string& path, const std::string& suffix, Aside how, std::string* aside,
                           std::string* error) {
    constexpr int kMaxNames = 10000;
    for (int n = 0; n < kMaxNames; ++n) {
        // With the suffix ".bad", "save.json" is tried as "save.json.bad", then "save.json.bad.1",
        // and so on up to ".9999".
        const std::string candidate = path + suffix + (n ? "." + std::to_string(n) : std::string());
        const int err = how == Aside::Link ? LinkNoReplace(path, candidate) : MoveNoReplace(path, candidate);
        if (err == EEXIST) continue;
        if (err) {
            SetError(error, ErrnoText("cannot keep " + path + " aside as", candidate, err));
            return false;
        }
        if (aside) *aside = candidate;
        FlushFolder(FolderOf(path));
        return true;
    }
    SetError(error, "cannot keep " + path + " aside: every name up to " + path + suffix + "." +
                        std::to_string(kMaxNames - 1) + " is taken");
    return false;
}

std::optional<std::string> AtomicFile::ForeignKind(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    return std::string(KindOf(st.st_mode));
}

AtomicFile::Leftovers AtomicFile::RemoveLeftovers(const std::string& folder) {
    namespace fs = std::filesystem;
    Leftovers out;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // Errors arrive in ec instead of being thrown. A folder that cannot be opened gives all zeros,
    // and an error midway ends the walk with the counts so far.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<long> pid = TemporaryWriter(name);
        if (!pid) continue;
        const std::string path = it->path().string();
        struct stat st {};
        // lstat, so that a link with a temporary name is skipped and not judged by its target.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // ESRCH alone means "no such process"; EPERM is a process of another user.
        const bool gone = *pid != ::getpid() && ::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH;
        if (!gone) {
            ++out.kept;
            continue;
        }
        // ENOENT means someone else removed the file first; it is gone either way and counts as
        // removed.
        if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
            ++out.removed;
            out.bytes += static_cast<std::uintmax_t>(st.st_size);
        } else {
            ++out.failed;
        }
    }
    return out;
}

}  // namespace engine
