#pragma once
// What a phone tells an app about itself, answered from the desktop:
//   PackageId            the application's package identifier (service requests, store link)
//   Model                the machine, from uname ("Linux x86_64")
//   OsText               /etc/os-release's PRETTY_NAME and the kernel release
//   DeveloperDeviceId    a stable id of this machine for this app: a digest of
//                        /etc/machine-id and the package id (the machine id itself never
//                        leaves the machine); a stored random id when there is none
//   CountryCode          the region of the locale (LC_ALL, LC_MESSAGES, LANG: "en_US.UTF-8"
//                        gives "US"); nothing when the locale names no region
//   RequestAdvertisingId a stored random id standing in for the phone's advertising id;
//                        tracking is limited when the preference "limit_ad_tracking" is 1
//   IsPackageInstalled   whether an app of that package id is on the device: on the desktop
//                        only the game itself is, besides what a test declares installed
//   IsInternetReachable  a non-blocking connect to a probe address, bounded by a short
//                        time-out and remembered for a few seconds, so that asking often
//                        costs nothing
//
// Safe from any thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class DeviceFacts {
public:
    static constexpr const char* kPackageId = "com.orvane.drivegame";
    static constexpr const char* kAdvertisingIdKey = "advertising_id";
    static constexpr const char* kLimitAdTrackingKey = "limit_ad_tracking";
    static constexpr const char* kDeviceIdKey = "developer_device_id";

    static std::string PackageId() { return kPackageId; }
    static std::string Model();
    static std::string OsText();
    static std::string DeveloperDeviceId();
    // Nothing (with the reason) when the locale names no country.
    static std::optional<std::string> CountryCode(std::string* error = nullptr);

    struct AdvertisingId {
        std::string id;
        bool trackingEnabled = false;
        std::string error;  // empty when the id was given
    };
    // The desktop answers at once; the callback runs before this returns.
    static void RequestAdvertisingId(const std::function<void(const AdvertisingId&)>& done);

    static bool IsPackageInstalled(const std::string& packageId);
    // Packages to count as installed besides the game (tests); empty to forget them.
    static void SetInstalledPackages(std::vector<std::string> packageIds);

    // Whether a TCP connection to the probe address opens within the time-out.
    static bool IsInternetReachable();
    // The probe: a numeric IPv4 address and port (no name lookup, which could block).
    // Setting it forgets the remembered answer. Tests point it at the loopback fakes.
    static void SetInternetProbe(const std::string& ipv4, int port);
    // How long an answer is remembered; 0 asks afresh every time.
    static void SetReachabilityCacheSeconds(double seconds);

    // A random id in the 8-4-4-4-12 lower-case hexadecimal form.
    static std::string NewUuid();
};

}  // namespace engine
