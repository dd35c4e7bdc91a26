#pragma once
// The engine log: error, normal and warning lines to stderr and to a rotating
// file in the persistent-data folder. Safe to call from any thread (the ads
// impression handler runs off the main thread), so the sink takes a short lock.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Error, Normal, Warning };

class Log {
public:
    static void Error(std::string_view line);
    static void Info(std::string_view line);  // the normal level
    static void Warning(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Starts writing to "<dir>/drivegame.log"; the previous file is kept as
    // "drivegame.log.1" once it passes maxBytes.
    static void OpenFile(const std::string& dir, size_t maxBytes = 1 << 20);
    static void CloseFile();
    static void SetStderr(bool on);

    // Extra listeners (the console's log buffer, tests). The token removes it.
    using Listener = std::function<void(LogLevel, std::string_view)>;
    static int AddListener(Listener l);
    static void RemoveListener(int token);
};

// Collects the lines written while it lives, from any thread (tests, tools that report
// what went wrong).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> Lines() const;
    size_t Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    int token_;
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
