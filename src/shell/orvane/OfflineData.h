#pragma once
// Small settings (audio settings, car saves, configuration address, user id, sign-in
// state, ...) over the engine's preferences store, which writes every change to the
// disk at once. Booleans are kept as the integers 1 and 0. An empty key reads as the
// default; setting one is logged and ignored.
#include <string>
#include <string_view>

namespace Orvane {

class OfflineData {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);

    // These pass the key through unchecked.
    static bool ContainsKey(std::string_view key);
    static void ClearKey(std::string_view key);
};

}  // namespace Orvane
