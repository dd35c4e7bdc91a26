/*
 * Reads the app key from a JSON settings resource, starts the ad-analytics client with it and
 * passes on a user id. The two user-id methods share one flag, so whichever first gets a non-empty
 * id wins and later calls do nothing.
 */
#include "services/ads/SoomlaWrapper.h"

#include "engine/core/Fields.h"
#include "engine/core/Resources.h"
#include "engine/online/AdAnalytics.h"
#include "engine/store/AtomicFile.h"
#include "shell/orvane/Logger.h"

namespace {
constexpr const char* TAG = "[Soomla]";
}

std::string SoomlaWrapper::AppKey() {
    const std::string file = engine::Resources::FindFile(SETTINGS_RESOURCE, {".json"});
    if (file.empty()) return {};
    std::string why;
    auto text = engine::AtomicFile::ReadText(file, 1 << 16, &why);
    if (!text) {
        Orvane::Logger::Error(file + ": " + why, TAG);
        return {};
    }
    try {
        engine::Json doc = engine::Json::parse(*text);
        // The type is tested before the conversion, so a missing key or a number falls through to
        // the last error instead of throwing.
        if (doc.is_object() && doc.contains("appKey") && doc["appKey"].is_string()) return doc["appKey"];
    } catch (const std::exception& e) {
        Orvane::Logger::Error(file + ": " + e.what(), TAG);
        return {};
    }
    Orvane::Logger::Error(file + ": no \"appKey\" text", TAG);
    return {};
}

void SoomlaWrapper::Initialize() {
    const std::string key = AppKey();
    if (key.empty()) {
        Orvane::Logger::Error("no app key: the ad analytics stay off", TAG);
        return;
    }
    engine::online::AdAnalytics::Start(key);
}

void SoomlaWrapper::AddExtraUserID(const std::string& ovUid) {
    // An empty id does not use up the one chance; a later call with a real id still goes through.
    if (hadInitUserID || ovUid.empty()) return;
    engine::online::AdAnalytics::AddExtraUserId(ovUid);
    hadInitUserID = true;
}

void SoomlaWrapper::ChangeUserID(const std::string& ovUid) {
    if (hadInitUserID || ovUid.empty()) return;
    engine::online::AdAnalytics::ChangeUserId(ovUid);
    hadInitUserID = true;
}
