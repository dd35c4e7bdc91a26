/*
 * Forwards typed settings to the shared engine::Preferences store and keeps no state of its own.
 * Booleans use the integer functions of that store, so GetInt reads what SetBool wrote under the
 * same key. Setters return nothing, so a refused empty key shows only in the log.
 */
#include "shell/orvane/OfflineData.h"

#include "engine/store/Preferences.h"
#include "shell/orvane/Logger.h"

namespace Orvane {
namespace {

engine::Preferences& Store() { return engine::Preferences::Shared(); }

}  // namespace

std::string OfflineData::GetString(std::string_view key, std::string_view defaultValue) {
    // The default is only a view, so it is copied into a string the caller owns.
    if (key.empty()) return std::string(defaultValue);
    return Store().GetString(key, defaultValue);
}

void OfflineData::SetString(std::string_view key, std::string_view value) {
    if (key.empty()) {
        Logger::Error("OrvaneOfflineData - SetString: Key can't null", Logger::TAG);
        return;
    }
    Store().SetString(key, value);
}

int OfflineData::GetInt(std::string_view key, int defaultValue) {
    if (key.empty()) return defaultValue;
    return Store().GetInt(key, defaultValue);
}

void OfflineData::SetInt(std::string_view key, int value) {
    if (key.empty()) {
        Logger::Error("OrvaneOfflineData - SetInt: Key can't null", Logger::TAG);
        return;
    }
    Store().SetInt(key, value);
}

float OfflineData::GetFloat(std::string_view key, float defaultValue) {
    if (key.empty()) return defaultValue;
    return Store().GetFloat(key, defaultValue);
}

void OfflineData::SetFloat(std::string_view key, float value) {
    if (key.empty()) {
        Logger::Error("OrvaneOfflineData - SetFloat: Key can't null", Logger::TAG);
        return;
    }
    Store().SetFloat(key, value);
}

bool OfflineData::GetBool(std::string_view key, bool defaultValue) {
    if (key.empty()) return defaultValue;
    // Only a stored 1 reads as true, so a 2 written by SetInt gives false. The default takes the
    // same form: with true and no stored value, GetInt returns 1 and the comparison holds.
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void OfflineData::SetBool(std::string_view key, bool value) {
    if (key.empty()) {
        Logger::Error("OrvaneOfflineData - SetBool: Key can't null", Logger::TAG);
        return;
    }
    Store().SetInt(key, value ? 1 : 0);
}

bool OfflineData::ContainsKey(std::string_view key) { return Store().HasKey(key); }

void OfflineData::ClearKey(std::string_view key) { Store().DeleteKey(key); }

}  // namespace Orvane
