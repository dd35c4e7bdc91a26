/*
 * Formats each line once per sink, to stderr and to an append-only file, then passes it to the
 * registered listeners. One process-wide state holds the sinks, the byte count and the listener
 * map, and its mutex guards them all. The file is rotated right after the write that fills it, so
 * a line is not split across two files. LogCapture is built on top as an ordinary listener that
 * stores lines in a buffer with its own lock.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mu;
    bool toStderr = true;
    FILE* file = nullptr;
    std::string path;
    size_t maxBytes = 1 << 20;
    size_t written = 0;
    int nextToken = 1;
    std::map<int, Log::Listener> listeners;
};

LogState& State() {
    static LogState* s = new LogState();  // never destroyed: threads may log during exit
    return *s;
}

const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Error:
            return "E ";
        case LogLevel::Warning:
            return "W ";
        default:
            return "I ";
    }
}

// A pipe, device or folder named like the log would block the game or swallow its lines: only a
// regular file (or none, which is created) is appended to.
FILE* OpenRegularForAppend(const std::string& path) {
    // O_NONBLOCK makes opening a pipe that has no reader fail at once instead of hanging. It is
    // dropped again below, once fstat has shown a regular file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    FILE* f = ::fdopen(fd, "a");
    if (!f) ::close(fd);
    return f;
}

// The caller must hold the state's mutex. The rename replaces an earlier ".1", so one older file
// is kept at most.
void RotateLocked(LogState& s) {
    if (!s.file || s.written < s.maxBytes) return;
    std::fclose(s.file);
    std::error_code ec;
    std::filesystem::rename(s.path, s.path + ".1", ec);
    s.file = OpenRegularForAppend(s.path);
    s.written = 0;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    std::map<int, Listener> listeners;
    {
        std::lock_guard<std::mutex> lock(s.mu);
        if (s.toStderr) {
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
        }
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
            std::fflush(s.file);
            // The 3 is the two-character prefix plus the newline: a 10-character line counts as 13
            // bytes.
            s.written += line.size() + 3;
            RotateLocked(s);
        }
        // Because the call works on a copy, a listener removed by another thread at this moment
        // can still receive this line after RemoveListener has returned.
        listeners = s.listeners;
    }
    // Listeners run outside the lock so they may log themselves.
    for (auto& [token, l] : listeners) l(level, line);
}

void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }
void Log::Info(std::string_view line) { Write(LogLevel::Normal, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }

void Log::OpenFile(const std::string& dir, size_t maxBytes) {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mu);
    if (s.file) std::fclose(s.file);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    s.path = dir + "/drivegame.log";
    s.maxBytes = maxBytes;
    s.file = OpenRegularForAppend(s.path);
    s.written = 0;
    if (!s.file && s.toStderr) {
        std::fprintf(stderr,
                     "E the log file %s is not a regular file that can be written: logging to stderr only\n",
                     s.path.c_str());
    }
    if (s.file) {
        std::fseek(s.file, 0, SEEK_END);
        // Text left from an earlier run counts towards the limit, so a file that is already full
        // is rotated before the first new line.
        s.written = static_cast<size_t>(std::ftell(s.file));
        RotateLocked(s);
    }
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mu);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetStderr(bool on) {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mu);
    s.toStderr = on;
}

int Log::AddListener(Listener l) {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mu);
    // Tokens count up from 1 and are not reused after removal, so an old token cannot remove a
    // newer listener.
    int t = s.nextToken++;
    s.listeners[t] = std::move(l);
    return t;
}

void Log::RemoveListener(int token) {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mu);
    s.listeners.erase(token);
}

struct LogCapture::Impl {
    mutable std::mutex mu;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : impl_(std::make_shared<Impl>()) {
    // The lambda shares ownership of the buffer rather than capturing this: a Write that copied
    // the listeners just before the destructor ran still has a live buffer to append to.
    token_ = Log::AddListener([impl = impl_](LogLevel l, std::string_view t) {
        std::lock_guard<std::mutex> lock(impl->mu);
        impl->lines.push_back({l, std::string(t)});
    });
}

LogCapture::~LogCapture() { Log::RemoveListener(token_); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    // Returns a copy taken under the lock, so the caller can walk it while other threads keep
    // logging.
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->lines;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    size_t n = 0;
    for (auto& l : impl_->lines) n += l.level == level;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    for (auto& l : impl_->lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->lines.clear();
}

}  // namespace engine
