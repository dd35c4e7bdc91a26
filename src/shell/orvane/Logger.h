#pragma once
// The game's log. Error and Important write one line to the engine log (error and
// normal levels): the tag, then "[" + the maker user id + "]" once the id is known,
// then the message, with nothing in between, e.g. "[DeviceInfo][42]Start Getting Country".
// Info and Warning write nothing while the debug switch is off (it is, in every build).
//
// Safe to call from any thread: the ads impression handler logs off the main thread.
#include <functional>
#include <string>
#include <string_view>

namespace Orvane {

class Logger {
public:
    static constexpr std::string_view TAG = "[Orvane]";

    static void Error(std::string_view message, std::string_view tag = TAG);
    static void Important(std::string_view mess, std::string_view tag = TAG);
    static void Info(std::string_view mess, std::string_view tag = TAG);
    static void Warning(std::string_view mess, std::string_view tag = TAG);

    // Where the maker user id comes from; the device-identity object installs it once it
    // exists. The source is called on whichever thread logs, so it must be safe to call
    // from any thread. An empty id, or no source, leaves the id part out.
    using UserIdSource = std::function<std::string()>;
    static void SetUserIdSource(UserIdSource source);

    // The line Error and Important write.
    static std::string Format(std::string_view message, std::string_view tag);

private:
    static constexpr bool isDebug_ = false;
};

}  // namespace Orvane
