#pragma once
// The social network's app-events client as the desktop stands in for it: it records
// what a phone would report (initialisation, app activations, named events with an
// optional value to sum) in memory, where tests and a developer can read it; nothing
// leaves the machine. The record keeps the latest kMaxEvents events.
//
// Safe from any thread.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AppEvents {
public:
    static constexpr size_t kMaxEvents = 1000;

    struct Event {
        std::string name;
        std::optional<double> valueToSum;
    };

    // Initialises the client; the callback runs when it is ready (at once here).
    static void Init(const std::function<void()>& onInitComplete);
    static bool IsInitialized();
    static void ActivateApp();
    static void LogAppEvent(const std::string& name, std::optional<double> valueToSum);

    static int ActivationCount();
    static std::vector<Event> Events();
    // Back to a client that was never initialised (tests).
    static void Reset();
};

}  // namespace engine
