#pragma once
// One action at the right end of a song row: play the song, download its bundle, or
// unlock it with a reward video or with coins. Exactly one of its buttons shows while the
// group is in use; while it is, it listens to what its status needs (the bundle's download
// callbacks, the reward-video state, coin changes) and Uninit stops listening. When the
// action is done it tells the row through its callback (End).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "shell/catalogue/Price.h"
#include "shell/catalogue/SongData.h"

class SongButtonActionGroup : public engine::Component {
    DG_COMPONENT("SongButtonActionGroup")
public:
    enum class Status : int32_t { UNLOCKED = 0, DOWNLOAD = 1, LOCKED_ADS = 2, LOCKED_COIN = 3 };
    using Callback = std::function<void(Status)>;

    engine::Ref<engine::Object> playButtonObject;
    engine::Ref<engine::Object> videoButtonObject;
    engine::Ref<engine::Object> coinButtonObject;
    engine::Ref<engine::Object> downloadButtonObject;
    engine::Ref<engine::Button> videoButton;
    engine::Ref<engine::Button> coinButton;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::UIImage> downloadProgressImage;
    // Shown while a failed download waits for the press that retries it; may be absent.
    engine::Ref<engine::Object> downloadErrorObject;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("playButtonObject", playButtonObject);
        v("videoButtonObject", videoButtonObject);
        v("coinButtonObject", coinButtonObject);
        v("downloadButtonObject", downloadButtonObject);
        v("videoButton", videoButton);
        v("coinButton", coinButton);
        v("coinText", coinText);
        v("downloadProgressImage", downloadProgressImage);
        v("downloadErrorObject", downloadErrorObject);
    }

    void Awake() override;
    void OnDestroy() override;

    // price: the song's price this group stands for (locked groups).
    void Init(const SongData& data, Status status, Callback callback, Price price = {});
    void Uninit();
    bool IsInUse() const { return inUse; }
    void End();

    void OnPlayClick();
    void OnDownloadClick();
    void OnVideoClick();
    void OnCoinClick();
    void SetDownloadProgress(float progress);
    void SetDownloadResult(bool result);
    void UpdateVideoButton();
    // The coin button stays pressable when coins are short: pressing it opens the shop.
    void OnCoinChanged() {}

    Status GetStatus() const { return status; }
    const Price& GetPrice() const { return price; }
    bool IsDownloadingBundle() const { return isDownloadingBundle; }
    bool IsErrorBundle() const { return isErrorBundle; }
    const std::string& GetBundleName() const { return bundleName; }

private:
    void ShowOnly(const engine::Ref<engine::Object>& shown);
    void ShowError(bool value);

    bool inUse = false;
    std::string bundleName;
    bool isDownloadingBundle = false;
    bool isErrorBundle = false;
    SongData data;
    Status status = Status::UNLOCKED;
    Callback callback;
    Price price;
};
