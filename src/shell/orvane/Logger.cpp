/*
 * Builds one line from tag, user id and message and passes it to the engine log. Format asks
 * UserId for the id on every call, and UserId runs the source that SetUserIdSource last put into
 * the mutex-guarded state.
 */
#include "shell/orvane/Logger.h"

#include <memory>
#include <mutex>

#include "engine/core/Log.h"

namespace Orvane {
namespace {

struct IdSource {
    std::mutex mu;
    std::shared_ptr<const Logger::UserIdSource> source;
};

IdSource& State() {
    static IdSource* s = new IdSource();  // never destroyed: threads may log during exit
    return *s;
}

// Empty when no source was installed or when the installed function is itself empty.
std::string UserId() {
    std::shared_ptr<const Logger::UserIdSource> source;
    {
        auto& s = State();
        std::lock_guard<std::mutex> lock(s.mu);
        source = s.source;
    }
    // Called outside the lock, so a source that logs cannot deadlock.
    return source && *source ? (*source)() : std::string();
}

}  // namespace

// A thread already running the old source holds its own shared_ptr, so replacing the pointer does
// not destroy that function under it.
void Logger::SetUserIdSource(UserIdSource source) {
    auto ptr = std::make_shared<const UserIdSource>(std::move(source));
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mu);
    s.source = std::move(ptr);
}

std::string Logger::Format(std::string_view message, std::string_view tag) {
    std::string id = UserId();
    std::string line;
    line.reserve(tag.size() + id.size() + 2 + message.size());
    line.append(tag);
    if (!id.empty()) line.append("[").append(id).append("]");
    line.append(message);
    return line;
}

void Logger::Error(std::string_view message, std::string_view tag) {
    engine::Log::Error(Format(message, tag));
}

void Logger::Important(std::string_view mess, std::string_view tag) { engine::Log::Info(Format(mess, tag)); }

void Logger::Info(std::string_view mess, std::string_view tag) {
    // With the switch off neither Format nor the id source runs.
    if constexpr (isDebug_) engine::Log::Info(Format(mess, tag));
}

void Logger::Warning(std::string_view mess, std::string_view tag) {
    if constexpr (isDebug_) engine::Log::Warning(Format(mess, tag));
}

}  // namespace Orvane
