/*
 * Answers questions about the machine and its user's setup from Linux system files, the locale
 * variables and stored preferences. Identifiers are derived from the machine id or generated once
 * and kept in Preferences. Reachability is tested with a real TCP connect whose answer is
 * remembered for a few seconds, and the list of installed packages is whatever was last set.
 */
#include "engine/platform/DeviceFacts.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>

#include "engine/data/Digest.h"
#include "engine/data/SecureRandom.h"
#include "engine/store/Preferences.h"

namespace engine {

namespace {

// A connect that has not opened in this long counts as no connection.
constexpr int kProbeTimeoutMs = 800;

// The first settings say where to connect and how long an answer lasts; known, reachable and when
// hold the last answer. All are read and written under mu.
struct Reachability {
    std::mutex mu;
    std::string ip = "1.1.1.1";
    int port = 443;
    double cacheSeconds = 5;
    bool known = false;
    bool reachable = false;
    std::chrono::steady_clock::time_point when;
};

Reachability& Probe() {
    static Reachability* r = new Reachability();  // never destroyed: asked from any thread
    return *r;
}

bool Connects(const std::string& ip, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (port <= 0 || port > 65535 || inet_pton(AF_INET, ip.c_str(), &a.sin_addr) != 1) return false;
    // Non-blocking, so connect returns at once and poll limits the wait.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, kProbeTimeoutMs) == 1) {
            int err = 0;
            socklen_t len = sizeof err;
            // The socket also becomes writable when the connect fails, so SO_ERROR decides whether
            // it really opened.
            ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
    }
    close(fd);
    return ok;
}

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

// PRETTY_NAME of os-release, without its quotes.
std::string OsReleaseName() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        std::string line;
        // A file that did not open fails the first getline, and the loop goes on to the next path.
        while (std::getline(in, line)) {
            if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
            // 12 is the length of "PRETTY_NAME=".
            std::string v = line.substr(12);
            // The size test keeps a lone quote character from counting as both the opening and the
            // closing one.
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

// A stored id, made once.
std::string StoredRandomId(const char* key) {
    Preferences& p = Preferences::Shared();
    std::string id = p.GetString(key);
    if (id.empty()) {
        id = DeviceFacts::NewUuid();
        p.SetString(key, id);
    }
    return id;
}

}  // namespace

std::string DeviceFacts::Model() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.machine;
}

std::string DeviceFacts::OsText() {
    utsname u{};
    std::string kernel = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : std::string("Linux");
    std::string name = OsReleaseName();
    return name.empty() ? kernel : name + " / " + kernel;
}

// Hashing the machine id together with the package id gives a stable value that does not show the
// machine id itself. Half of the 32-byte digest is used, so this form is 32 hex digits, while the
// stored fallback is a 36-character UUID with dashes.
std::string DeviceFacts::DeveloperDeviceId() {
    std::string machine = ReadFirstLine("/etc/machine-id");
    // A missing or unreadable file gives an empty line, which also ends in the fallback.
    if (machine.size() >= 16) {
        if (auto d = Digest::Sha256(machine + ":" + kPackageId))
            return Digest::Hex(std::span<const std::uint8_t>(d->data(), 16));
    }
    return StoredRandomId(kDeviceIdKey);
}

std::optional<std::string> DeviceFacts::CountryCode(std::string* error) {
    // The first variable that is set and not empty decides alone: with LC_ALL=C the answer is no
    // country, even if LANG names one.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        // language[_TERRITORY][.codeset][@modifier]
        std::string s(v);
        size_t us = s.find('_');
        if (us == std::string::npos) break;
        // Cuts off codeset and modifier: in "en_US.UTF-8" the underscore is at 2 and the dot at 5,
        // leaving "US".
        size_t end = s.find_first_of(".@", us);
        std::string region = s.substr(us + 1, end == std::string::npos ? std::string::npos : end - us - 1);
        // Only two letters pass, so a numeric region such as the one in "es_419" is refused.
        if (region.size() != 2 || !std::isalpha(static_cast<unsigned char>(region[0])) ||
            !std::isalpha(static_cast<unsigned char>(region[1])))
            break;
        for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return region;
    }
    if (error) *error = "the locale names no country";
    return std::nullopt;
}

void DeviceFacts::RequestAdvertisingId(const std::function<void(const AdvertisingId&)>& done) {
    AdvertisingId a;
    a.id = StoredRandomId(kAdvertisingIdKey);
    // Tracking counts as enabled unless the stored value is exactly 1; a missing setting reads as
    // 0.
    a.trackingEnabled = Preferences::Shared().GetInt(kLimitAdTrackingKey, 0) != 1;
    // The callback runs before this method returns, on the caller's thread.
    if (done) done(a);
}

// May block for up to kProbeTimeoutMs when no fresh answer is remembered. Threads that find the
// answer stale together each make their own probe.
bool DeviceFacts::IsInternetReachable() {
    Reachability& r = Probe();
    std::string ip;
    int port = 0;
    {
        std::lock_guard<std::mutex> lock(r.mu);
        auto now = std::chrono::steady_clock::now();
        // The steady clock keeps the age right when the wall clock is changed.
        if (r.known && std::chrono::duration<double>(now - r.when).count() < r.cacheSeconds)
            return r.reachable;
        ip = r.ip;
        port = r.port;
    }
    // Outside the lock: a slow probe must not hold up another thread's remembered answer.
    bool ok = Connects(ip, port);
    std::lock_guard<std::mutex> lock(r.mu);
    // The target may have been changed during the probe; an answer about the old one goes to this
    // caller but is not remembered for the new one.
    if (r.ip == ip && r.port == port) {
        r.known = true;
        r.reachable = ok;
        r.when = std::chrono::steady_clock::now();
    }
    return ok;
}

void DeviceFacts::SetInternetProbe(const std::string& ipv4, int port) {
    Reachability& r = Probe();
    std::lock_guard<std::mutex> lock(r.mu);
    r.ip = ipv4;
    r.port = port;
    // Forgets the answer for the previous target, so the next question probes again.
    r.known = false;
}

// With zero or less no answer is ever fresh enough, and each question makes a new probe.
void DeviceFacts::SetReachabilityCacheSeconds(double seconds) {
    Reachability& r = Probe();
    std::lock_guard<std::mutex> lock(r.mu);
    r.cacheSeconds = seconds;
    r.known = false;
}

namespace {
std::mutex installedMutex;
std::vector<std::string> installedPackages;
}  // namespace

bool DeviceFacts::IsPackageInstalled(const std::string& packageId) {
    // The program's own package counts as installed whatever the list says.
    if (packageId == kPackageId) return true;
    std::lock_guard<std::mutex> lock(installedMutex);
    return std::find(installedPackages.begin(), installedPackages.end(), packageId) !=
           installedPackages.end();
}

// Replaces the whole list; nothing is merged with the earlier one.
void DeviceFacts::SetInstalledPackages(std::vector<std::string> packageIds) {
    std::lock_guard<std::mutex> lock(installedMutex);
    installedPackages = std::move(packageIds);
}

std::string DeviceFacts::NewUuid() {
    std::uint8_t b[16] = {};
    if (!SecureRandom::Fill(b)) {
        // The generator failed: the process's own entropy source still gives a unique id.
        std::random_device rd;
        for (auto& x : b) x = static_cast<std::uint8_t>(rd());
    }
    // These two lines overwrite the fixed bits and leave the rest random: 0xAB in byte 6 becomes
    // 0x4B, and 0xFF in byte 8 becomes 0xBF.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // variant
    std::string hex = Digest::Hex(b);
    // Splits the 32 digits into groups of 8, 4, 4, 4 and 12.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

}  // namespace engine
