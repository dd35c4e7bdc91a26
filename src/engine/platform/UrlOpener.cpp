#include "engine/platform/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Toast.h"

extern char** environ;

namespace engine {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::vector<pid_t>& Children() {
    static std::vector<pid_t> pids;
    return pids;
}

// xdg-open hands the address on and exits; its exit is collected here, later, so that no
// finished child lingers as a zombie and Open never waits for one.
void ReapChildren() {
    auto& pids = Children();
    for (size_t i = 0; i < pids.size();) {
        int status = 0;
        pid_t r = ::waitpid(pids[i], &status, WNOHANG);
        if (r == pids[i] || (r < 0 && errno == ECHILD)) {
            pids.erase(pids.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool Spawn(const std::vector<std::string>& argv) {
    ReapChildren();
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    // The child gets no input and none of our files (the store, the log, sockets).
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Error(std::string("[UrlOpener] cannot start ") + args[0] + ": " + std::strerror(rc));
        return false;
    }
    Children().push_back(pid);
    return true;
}

UrlOpener::Launcher& CurrentLauncher() {
    static UrlOpener::Launcher launcher = Spawn;
    return launcher;
}

}  // namespace

std::string UrlOpener::AcceptedScheme(std::string_view address) {
    if (address.empty() || address.size() > kMaxLength) return {};
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        // Spaces and controls split or bend what a handler reads; a real address escapes them.
        if (u <= 0x20 || u == 0x7F) return {};
    }
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme;
    for (char c : address.substr(0, colon)) scheme += Lower(c);
    std::string_view rest = address.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        // A host must follow: "http:" alone, or "http:/x", is no page.
        if (!rest.starts_with("//") || rest.size() <= 2 || rest[2] == '/') return {};
        return scheme;
    }
    if (scheme == "mailto" || scheme == "market") return rest.empty() ? std::string() : scheme;
    return {};
}

UrlOpener::Result UrlOpener::Open(std::string_view address) {
    const std::string scheme = AcceptedScheme(address);
    if (scheme.empty()) {
        Log::Error("[UrlOpener] refused to open \"" + std::string(address.substr(0, 200)) + "\"");
        return Result::Refused;
    }
    if (scheme == "market") {
        Log::Info("[UrlOpener] no store on this desktop for " + std::string(address));
        Toast::Show("Store page: " + std::string(address));
        return Result::StoreShown;
    }
    const Launcher& launch = CurrentLauncher();
    if (!launch || !launch({kProgram, std::string(address)})) return Result::Failed;
    return Result::Launched;
}

void UrlOpener::SetLauncher(Launcher launcher) { CurrentLauncher() = std::move(launcher); }

void UrlOpener::ResetLauncher() { CurrentLauncher() = Spawn; }

}  // namespace engine
