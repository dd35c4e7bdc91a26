#pragma once
// The keys a script can press, by name: what the window's key events carry for each (the SDL
// key code the input system reads, and the scan code).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace GameScript {

struct ScriptKey {
    int32_t keyCode = 0;
    int32_t scanCode = 0;
};

class ScriptKeys {
public:
    static std::optional<ScriptKey> ByName(std::string_view name);
    // The names, for error messages.
    static std::string Names();
};

}  // namespace GameScript
