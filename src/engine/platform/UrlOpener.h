#pragma once
// Opens an address the way a phone hands one to its other apps: a web page in the browser,
// a "mailto:" address in the mail program, a "market://" link in the store. On the desktop
// http, https and mailto addresses go to `xdg-open`, started with an argument vector
// ({"xdg-open", address}: no shell ever reads the address); a store link has no desktop
// handler, so it is logged and shown as a toast.
//
// Anything else is refused: other schemes (file:, javascript:, a bare path, an option-like
// "-x"), addresses with spaces or control characters, and over-long ones. Tests put a
// recorder in place of the launch (SetLauncher), so nothing is started.
//
// Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    static constexpr size_t kMaxLength = 8192;
    static constexpr const char* kProgram = "xdg-open";

    enum class Result {
        Launched,    // handed to xdg-open
        StoreShown,  // a store link: logged and shown as a toast
        Refused,     // not an address we open
        Failed,      // xdg-open could not be started
    };

    static Result Open(std::string_view address);
    // The scheme, in lower case, when the address is one Open accepts; empty otherwise.
    static std::string AcceptedScheme(std::string_view address);

    // Starts a program from an argument vector (argv[0] is looked up on PATH); true when it
    // started. The default spawns it without a shell and without our open files.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncher(Launcher launcher);
    static void ResetLauncher();
};

}  // namespace engine
