/*
 * Converts the game configuration to an object image and back, with the ad pacing as a nested
 * object and the level names as a list. Reading starts from a default configuration and overwrites
 * only what the image holds, so an image that lacks a member still loads. A member of the wrong
 * kind, nested ones included, refuses the whole image. Writer and reader must use the same member
 * names, since an unmatched name reads as a missing member and not as an error.
 */
#include "services/config/GameConfigImage.h"

#include "engine/data/NrbfList.h"
#include "services/config/ObjectImageFields.h"

namespace Orvane {

namespace {

using engine::NrbfType;
using engine::NrbfValue;
using namespace ObjectImage;

// Asks an empty list for its class name, so the type declared for levelsData matches the lists
// that OfStrings builds, and is known even when the configuration has no list.
std::string StringListClass() { return engine::NrbfList::OfStrings({}).ClassName(); }

NrbfValue AdsImage(const AdsFrequencyDef& a) {
    NrbfValue v = NrbfValue::Object(GameConfigImage::ADS_CLASS_NAME, kLibrary);
    AddInt32(v, "DelayLoadRV", a.DelayLoadRV);
    AddInt32(v, "DelayLoadInt", a.DelayLoadInt);
    AddInt32(v, "Interstitial", a.Interstitial);
    AddInt32(v, "RetryTime", a.RetryTime);
    AddInt32(v, "WaitingTime", a.WaitingTime);
    AddInt32(v, "NumOfRetry", a.NumOfRetry);
    return v;
}

// Fills the record in place, so a refusal halfway leaves the earlier members already changed;
// FromImage then throws the whole configuration away.
bool ReadAds(const NrbfValue& config, AdsFrequencyDef& a, std::string* error) {
    const NrbfValue* v = config.Find("adsFrequencyDef");
    if (!v || v->IsNull()) return true;  // the record keeps its defaults
    if (!IsObjectOf(*v, GameConfigImage::ADS_CLASS_NAME, error)) return false;
    return ReadInt32(*v, "DelayLoadRV", a.DelayLoadRV, error) &&
           ReadInt32(*v, "DelayLoadInt", a.DelayLoadInt, error) &&
           ReadInt32(*v, "Interstitial", a.Interstitial, error) &&
           ReadInt32(*v, "RetryTime", a.RetryTime, error) &&
           ReadInt32(*v, "WaitingTime", a.WaitingTime, error) &&
           ReadInt32(*v, "NumOfRetry", a.NumOfRetry, error);
}

bool ReadLevels(const NrbfValue& config, std::optional<std::vector<std::string>>& out, std::string* error) {
    const NrbfValue* v = config.Find("levelsData");
    // An absent member leaves the output alone, a null one clears it. FromImage passes a fresh
    // configuration, so both end as no level list, while a list without items gives an empty one.
    if (!v) return true;
    if (v->IsNull()) {
        out.reset();
        return true;
    }
    auto items = engine::NrbfList::Items(*v, error);
    if (!items) return false;
    // Collected aside and moved out only at the end, so a bad entry leaves the output untouched. A
    // list of "a", null, "b" becomes "a", "", "b": three entries, each at its own place.
    std::vector<std::string> names;
    names.reserve(items->size());
    for (const NrbfValue& item : *items) {
        // A null entry is kept as an empty name; the campaign skips what it does not know.
        if (item.IsNull()) {
            names.emplace_back();
        } else if (const std::string* s = item.AsString()) {
            names.push_back(*s);
        } else {
            if (error) *error = "levelsData holds something other than names";
            return false;
        }
    }
    out = std::move(names);
    return true;
}

}  // namespace

NrbfValue GameConfigImage::ToImage(const GameConfig& c) {
    NrbfValue v = NrbfValue::Object(CLASS_NAME, kLibrary);
    AddString(v, "cfgId", c.cfgId);
    AddString(v, "debugCode", c.debugCode);
    AddBool(v, "skipEndLevelAds", c.skipEndLevelAds);
    v.Add("adsFrequencyDef", NrbfType::Class(ADS_CLASS_NAME, kLibrary), AdsImage(c.adsFrequencyDef));
    // A configuration without a level list writes null and one with an empty list writes a list of
    // no items, which keeps the two apart when read back.
    v.Add("levelsData", NrbfType::SystemClass(StringListClass()),
          c.levelsData ? engine::NrbfList::OfStrings(*c.levelsData) : NrbfValue());
    AddInt32(v, "pushNotificationMinLevel", c.pushNotificationMinLevel);
    AddInt32(v, "rateLevel", c.rateLevel);
    AddBool(v, "disableNativeAds", c.disableNativeAds);
    AddInt32(v, "audioOffset", c.audioOffset);
    AddString(v, "databaseUrl", c.databaseUrl);
    return v;
}

std::optional<GameConfig> GameConfigImage::FromImage(const NrbfValue& image, std::string* error) {
    if (!IsObjectOf(image, CLASS_NAME, error)) return std::nullopt;
    GameConfig c;
    // The first member refused ends the chain and leaves its reason in the error; the half-read
    // configuration is never returned.
    bool ok = ReadString(image, "cfgId", c.cfgId, error) &&
              ReadString(image, "debugCode", c.debugCode, error) &&
              ReadBool(image, "skipEndLevelAds", c.skipEndLevelAds, error) &&
              ReadAds(image, c.adsFrequencyDef, error) && ReadLevels(image, c.levelsData, error) &&
              ReadInt32(image, "pushNotificationMinLevel", c.pushNotificationMinLevel, error) &&
              ReadInt32(image, "rateLevel", c.rateLevel, error) &&
              ReadBool(image, "disableNativeAds", c.disableNativeAds, error) &&
              ReadInt32(image, "audioOffset", c.audioOffset, error) &&
              ReadString(image, "databaseUrl", c.databaseUrl, error);
    if (!ok) return std::nullopt;
    return c;
}

}  // namespace Orvane
