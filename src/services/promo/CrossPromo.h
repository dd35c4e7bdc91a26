#pragma once
// The maker's other games, shown in a small animated tile on several screens. A default
// promotion ships with the game ("cp_def.bin", "cp_def_img.bin" in the streaming assets);
// the current list is fetched from the maker's service whenever the maker user id comes
// (CheckCrossPromoLink), kept under "promo_save_v2" as the offline copy, stripped of games
// already on the device, and each promotion's sprite sheet is downloaded into
// "CrossPromoData" ("data.bin", "data1.bin", ... by list position). Each tile fill shows the
// next promotion that has an image (UpdateButton), reporting an impression; a tap reports a
// click and opens the promoted game's store page.
//
// What the service sends is outside input: only http and https addresses are fetched or
// pinged, a store link is opened only for a bundle id shaped like a package name, a frame
// size that does not fit the image is unknown, the list is capped at MAX_PROMOTIONS, and a
// failed image download keeps the image an earlier run left at that position.
//
// Index -1 stands for the default promotion wherever an index is taken. A persistent single
// instance; main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "services/endpoints/CrossPromoResponse.h"
#include "services/promo/CrossPromoData.h"
#include "services/promo/CrossPromoTile.h"
#include "shell/orvane/GameInfo.h"
#include "shell/orvane/WebRequest.h"
#include "shell/utilities/SingletonPersistent.h"

namespace engine {
class Texture;
}

namespace Orvane {

namespace SDK {
class DeviceInfo;
}

class CrossPromo : public Orvane::Utilities::SingletonPersistent<CrossPromo> {
    DG_COMPONENT("CrossPromo")
public:
    static constexpr std::string_view TAG = "[CrossPromo]";
    static constexpr std::string_view PARSE_TAG = "[CROSSPROMOTE]";
    static constexpr const char* PROMO_API = "player/promo/fetch/v2";
    static constexpr const char* PROMO_DIR = "CrossPromoData";
    static constexpr const char* PROMO_DATA_NAME = "data";
    static constexpr const char* PROMO_DATA_EXT = ".bin";
    static constexpr const char* PROMO_SAVE = "promo_save_v2";
    static constexpr const char* DEFAULT_DATA_PATH = "cp_def.bin";
    static constexpr const char* DEFAULT_IMAGE_PATH = "cp_def_img.bin";
    static constexpr const char* STORE_LINK = "market://details?id=";
    static constexpr size_t MAX_PROMOTIONS = 20;
    static constexpr size_t MAX_REPLY_BYTES = size_t(1) << 20;
    static constexpr size_t MAX_IMAGE_BYTES = size_t(8) << 20;
    static constexpr size_t MAX_PINGS = 16;  // in flight at once; more are dropped

    template <class V>
    void Fields(V&) {}

    void OnDestroy() override;

    engine::Routine LoadDefaultData();
    void CheckCrossPromoLink(const GameInfo& gameInfo);
    bool IsChecking() const { return checkingCoroutine.IsRunning(); }

    void UpdateButton(CrossPromoTile& button, bool allowNativeAds);
    void OnCrossPromoTap(int index);
    void SendImpressionEvent(int index);
    void SendClickEvent(int index);
    void OpenStore(int index);

    std::shared_ptr<engine::Texture> GetTexture(int index) const;
    std::string GetGameName(int index) const;
    engine::Vec2 GetGridSize(int index) const;
    bool HasDefaultCrossPromo() const { return defaultData.texture && defaultData.response.has_value(); }
    bool HasCrossPromo() const { return !cpData.empty(); }
    bool HasTexture(int index) const;
    size_t Count() const { return cpData.size(); }
    int CrossPromoIndex() const { return crossPromoIndex; }

    void DisposeCPData();
    // The image folder, made when missing; empty (logged) when it cannot be.
    static std::string GetDirectoryPath();
    // Where the image of list position i is kept.
    static std::string ImagePath(size_t index);
    void PreloadingImage(size_t index);
    static void UpdateCrossPromoImageInfo(CrossPromoData& data);

    // The store page of a promotion; empty when its bundle id is not a package name.
    static std::string StoreLink(const SDK::CrossPromoResponse& response);
    static bool IsPackageName(std::string_view bundleId);
    static bool IsWebAddress(std::string_view address);

    // The device described in the fetch; the game's by default (tests set their own).
    void SetDeviceInfo(SDK::DeviceInfo* info) { device = info; }

private:
    engine::Routine CheckingCrossPromoURL(GameInfo gameInfo);
    std::optional<std::vector<SDK::CrossPromoResponse>> ReadList(std::string_view text);
    std::vector<SDK::CrossPromoResponse> Usable(const std::vector<SDK::CrossPromoResponse>& responses) const;
    engine::Routine DownloadImage(size_t index, std::string url);
    const CrossPromoData* At(int index) const;
    void Ping(const std::string& url);

    std::optional<std::vector<SDK::CrossPromoResponse>> cpResponses;
    std::vector<CrossPromoData> cpData;
    int crossPromoIndex = 0;
    engine::RoutineHandle checkingCoroutine;
    CrossPromoData defaultData;
    std::vector<std::unique_ptr<WebRequest>> pings;
    SDK::DeviceInfo* device = nullptr;
};

}  // namespace Orvane
