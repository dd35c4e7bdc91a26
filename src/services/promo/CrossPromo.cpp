/*
 * Fetches a list of promotions, keeps their images on disk and hands them to tiles one after
 * another. CheckingCrossPromoURL fills cpResponses from the reply or the saved copy, filters it
 * through Usable into cpData, then downloads and decodes one image at a time. UpdateButton rotates
 * crossPromoIndex through cpData and falls back to defaultData, which LoadDefaultData fills
 * separately. Tiles receive an index and read the texture, name and grid back through At, so an
 * index has meaning only against the current cpData, which is rebuilt by a later fetch.
 */
#include "services/promo/CrossPromo.h"

#include <re2/re2.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/platform/DeviceFacts.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Texture.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/Folders.h"
#include "services/analytics/TrackingManager.h"
#include "services/endpoints/MakerEndpoints.h"
#include "services/identity/DeviceInfo.h"
#include "services/identity/OrvaneSDK.h"
#include "services/promo/ToFileDownloadHandler.h"
#include "shell/orvane/JsonRecord.h"
#include "shell/orvane/Logger.h"
#include "shell/orvane/OfflineData.h"
#include "shell/orvane/Utils.h"

namespace Orvane {

DG_REGISTER_COMPONENT(CrossPromo)

using SDK::CrossPromoResponse;
using SDK::MakerEndpoints;

namespace {

// A view, not a copy: the vector must outlive the span.
std::span<const std::uint8_t> Bytes(const std::vector<std::uint8_t>& v) { return {v.data(), v.size()}; }

// Percent-escapes everything but the unreserved characters, twice over: the store's
// referrer is itself an escaped query ("campaign_id%253D..."), so a campaign id must not
// bring an "&" or a "%" of its own into either level.
std::string EscapeTwice(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Unsigned, because a byte of 0x80 or more could be negative as a char and would then
        // index hex out of bounds.
        const auto u = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            // The first pass turns "&" (0x26) into "%26"; the second escapes that percent sign and
            // gives "%2526". Both passes are written at once here, as the two hex digits need no
            // escaping.
            out += "%25";
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

}  // namespace

void CrossPromo::OnDestroy() {
    DisposeCPData();
    defaultData.Dispose();
}

// ---------------------------------------------------------------- the default promotion

engine::Routine CrossPromo::LoadDefaultData() {
    // A build may ship no default promotion; that is no error worth a line at every start.
    std::error_code ec;
    if (!std::filesystem::exists(engine::Folders::StreamingAssets() + "/" + DEFAULT_DATA_PATH, ec)) {
        Logger::Important("no default promotion in this build", TAG);
        co_return;
    }
    std::optional<std::string> text;
    // The callback writes into a local of this routine, which stays alive in the coroutine frame
    // while the load is awaited.
    co_await Utils::GetStreamingAssetText(DEFAULT_DATA_PATH,
                                          [&](std::optional<std::string> t) { text = std::move(t); });
    if (text && !text->empty()) {
        std::string why;
        if (auto r = JsonRecord::FromText<CrossPromoResponse>(*text, &why))
            defaultData.response = std::move(*r);
        else
            Logger::Important(std::string(DEFAULT_DATA_PATH) + ": " + why, PARSE_TAG);
    }
    // Waiting a frame between the steps keeps the parsing and the image decoding out of the same
    // frame.
    co_await engine::NextFrame{};
    std::optional<std::vector<std::uint8_t>> bytes;
    co_await Utils::GetStreamingAssetData(
        DEFAULT_IMAGE_PATH, [&](std::optional<std::vector<std::uint8_t>> b) { bytes = std::move(b); });
    if (bytes && !bytes->empty()) {
        std::string why;
        defaultData.texture = CrossPromoData::DecodeTexture(Bytes(*bytes), &why);
        if (!defaultData.texture) Logger::Important(std::string(DEFAULT_IMAGE_PATH) + ": " + why, PARSE_TAG);
    }
    co_await engine::NextFrame{};
    // Does nothing unless both the data and the image loaded, the same pair HasDefaultCrossPromo
    // asks for.
    UpdateCrossPromoImageInfo(defaultData);
}

// ---------------------------------------------------------------- fetching the list

void CrossPromo::CheckCrossPromoLink(const GameInfo& gameInfo) {
    // A call during a running fetch is dropped, not queued. Two routines at once would both clear
    // and refill cpData and mix up its positions.
    if (IsChecking()) return;
    checkingCoroutine = StartRoutine(CheckingCrossPromoURL(gameInfo));
}

std::optional<std::vector<CrossPromoResponse>> CrossPromo::ReadList(std::string_view text) {
    std::string why;
    auto list = MakerEndpoints::ParseCrossPromoList(text, &why);
    if (!list) {
        Logger::Important(why, PARSE_TAG);
        // Drops the stored text as well, so that a damaged saved copy is not parsed again on later
        // fetches.
        OfflineData::ClearKey(PROMO_SAVE);
    }
    return list;
}

// gameInfo is taken by value because the routine goes on after CheckCrossPromoLink, and the
// reference it was given, have ended.
engine::Routine CrossPromo::CheckingCrossPromoURL(GameInfo gameInfo) {
    SDK::DeviceInfo& info = device ? *device : *SDK::DeviceInfo::Instance();
    SDK::CrossPromoRequest body{info.OVUID(), info.Platform(), engine::DeviceFacts::PackageId()};
    WebRequest request = MakerEndpoints::PromoFetch(gameInfo, body);
    request.Request().maxBufferBytes = MAX_REPLY_BYTES;
    co_await request.Send();
    if (request.isNetworkError() || request.isHttpError()) {
        Logger::Error("Error: " + request.error(), TAG);
    } else if (request.responseCode() == 200) {
        cpResponses = ReadList(request.text());
        // The raw reply is saved only after it has parsed, so the offline copy is text that
        // ReadList accepted.
        if (cpResponses) OfflineData::SetString(PROMO_SAVE, request.text());
    }
    // After a network or HTTP error, the list of an earlier fetch in this run is still in
    // cpResponses and is used again; the saved copy is read only when there is none.
    if (!cpResponses) {
        const std::string saved = OfflineData::GetString(PROMO_SAVE);
        if (!saved.empty()) cpResponses = ReadList(saved);
    }
    DisposeCPData();
    if (!cpResponses) co_return;
    const std::vector<CrossPromoResponse> kept = Usable(*cpResponses);
    for (size_t i = 0; i < kept.size(); ++i) {
        CrossPromoData data;
        data.response = kept[i];
        // Added before the image is awaited, so that cpData[i] matches kept[i] and PreloadingImage
        // finds its entry. Until the texture arrives, UpdateButton passes over it.
        cpData.push_back(std::move(data));
        if (!kept[i].imageLink.empty()) co_await DownloadImage(i, kept[i].imageLink);
        // Also runs after a failed download, to pick up the file that is already at this position.
        PreloadingImage(i);
        co_await engine::NextFrame{};
    }
}

// The promotions worth showing, in their order: none of a game on the device, and no address
// that is not a web page.
std::vector<CrossPromoResponse> CrossPromo::Usable(const std::vector<CrossPromoResponse>& responses) const {
    std::vector<CrossPromoResponse> kept;
    for (CrossPromoResponse r : responses) {
        // Checked before the cap, so games already installed do not use up places in the list.
        if (SDK::OrvaneSDK::IsAppInstalled(r.bundleId)) continue;
        if (kept.size() == MAX_PROMOTIONS) {
            Logger::Error(
                "more than " + std::to_string(MAX_PROMOTIONS) + " promotions; the rest are left out", TAG);
            break;
        }
        // Only the offending address is emptied; the promotion stays. An empty image link starts
        // no download and Ping ignores an empty address. The changes are made to the copy r, so
        // cpResponses keeps what was received.
        for (std::string* link : {&r.imageLink, &r.clickedLink, &r.impressionLink}) {
            if (link->empty() || IsWebAddress(*link)) continue;
            Logger::Error("the promotion \"" + r.name + "\" has an address that is not a web page; ignored",
                          TAG);
            link->clear();
        }
        kept.push_back(std::move(r));
    }
    return kept;
}

// url is a copy, so the routine does not depend on the caller's string across the await.
engine::Routine CrossPromo::DownloadImage(size_t index, std::string url) {
    const std::string path = ImagePath(index);
    if (path.empty()) co_return;
    ToFileDownloadHandler handler(path);
    engine::HttpRequest r;
    r.url = url;
    r.timeoutSeconds = Utils::DOWNLOAD_TIMEOUT;
    // The body goes to the part file, and the image's own file changes only in Complete.
    r.downloadPath = handler.PartPath();
    r.maxDownloadBytes = MAX_IMAGE_BYTES;
    WebRequest request(std::move(r));
    co_await request.Send();
    if (request.isNetworkError() || request.isHttpError()) {
        Logger::Error(request.error(), TAG);
        handler.Cancel();
    } else {
        handler.Complete();
    }
}

void CrossPromo::PreloadingImage(size_t index) {
    // The list may have been disposed of while the download was awaited, so the position is
    // checked again.
    if (index >= cpData.size()) return;
    const std::string path = ImagePath(index);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return;
    std::string why;
    auto bytes = engine::AtomicFile::ReadBytes(path, MAX_IMAGE_BYTES, &why);
    // why holds the reason of whichever step failed, the read or the decoding.
    auto texture = bytes ? CrossPromoData::DecodeTexture(Bytes(*bytes), &why) : nullptr;
    if (!texture) {
        Logger::Important(path + ": " + why, PARSE_TAG);
        return;
    }
    // The texture has to be in place first, because UpdateCrossPromoImageInfo takes the sheet's
    // size from it.
    cpData[index].texture = std::move(texture);
    UpdateCrossPromoImageInfo(cpData[index]);
}

void CrossPromo::UpdateCrossPromoImageInfo(CrossPromoData& data) {
    if (!data.texture || !data.response) return;
    const int w = data.texture->Width(), h = data.texture->Height();
    data.textureSize = {static_cast<float>(w), static_cast<float>(h)};
    // For a 1024 by 512 sheet, "128x128" gives cells of 128 and a grid of 8 by 4. "600x600"
    // exceeds the shorter side, so it is logged and cellSize keeps its value; with the default of
    // 256 the grid is 4 by 2. An empty resolution keeps cellSize too, without a log line.
    if (!data.response->resolution.empty()) {
        if (auto cell = CrossPromoData::CellSizeOf(data.response->resolution, w, h))
            data.cellSize = *cell;
        else
            Logger::Error(
                "the promotion's frame size \"" + data.response->resolution + "\" does not fit its image",
                TAG);
    }
    data.gridSize = {static_cast<float>(w) / static_cast<float>(data.cellSize),
                     static_cast<float>(h) / static_cast<float>(data.cellSize)};
}

// Drops this class's hold on the textures; one that a caller got from GetTexture lives on through
// its shared_ptr. crossPromoIndex is not reset here.
void CrossPromo::DisposeCPData() {
    for (CrossPromoData& d : cpData) d.Dispose();
    cpData.clear();
}

std::string CrossPromo::GetDirectoryPath() {
    const std::string dir = Utils::GetPersistentPath(PROMO_DIR);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories reports no error for a folder that already exists, so this branch is for
    // a real failure or a path that is not a folder.
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        Logger::Error("cannot make the folder " + dir + ": " + ec.message(), TAG);
        return {};
    }
    return dir;
}

// Creates the folder on the way, so callers need no setup of their own, but they must handle an
// empty result.
std::string CrossPromo::ImagePath(size_t index) {
    const std::string dir = GetDirectoryPath();
    if (dir.empty()) return {};
    return dir + "/" + PROMO_DATA_NAME + (index == 0 ? std::string() : std::to_string(index)) +
           PROMO_DATA_EXT;
}

// ---------------------------------------------------------------- tiles, events and the store

void CrossPromo::UpdateButton(CrossPromoTile& button, bool /*allowNativeAds*/) {
    if (!cpData.empty()) {
        const int n = static_cast<int>(cpData.size());
        // The index may come from a longer, earlier list: 4 against a new list of 3 becomes 1.
        crossPromoIndex %= n;
        // Looks for the next entry with an image, at most once round. With images at 0 and 2 and
        // the index at 1, it stops at 2 and the next fill starts at 0. If none has an image, the
        // check below fails and the default is tried.
        for (int step = 0; step < n && !cpData[static_cast<size_t>(crossPromoIndex)].texture; ++step)
            crossPromoIndex = (crossPromoIndex + 1) % n;
        if (cpData[static_cast<size_t>(crossPromoIndex)].texture) {
            const int shown = crossPromoIndex;
            SendImpressionEvent(shown);
            // Moved on before SetContent, so code run by the tile already sees the next position;
            // the tile itself is given shown.
            crossPromoIndex = (shown + 1) % n;
            button.SetContent(shown);
            return;
        }
    }
    if (HasDefaultCrossPromo())
        button.SetContent(-1);
    else
        button.Hide();
}

void CrossPromo::OnCrossPromoTap(int index) {
    // A tap on the default promotion (-1) opens its store page but sends no click event.
    SendClickEvent(index);
    OpenStore(index);
}

const CrossPromoData* CrossPromo::At(int index) const {
    if (index == -1) return &defaultData;
    if (cpData.empty()) return nullptr;
    // Other indexes are clamped: with 5 entries, 7 gives the last one and -3 the first. The
    // pointer is into cpData, so it must not be kept across a refill.
    return &cpData[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(cpData.size()) - 1))];
}

std::shared_ptr<engine::Texture> CrossPromo::GetTexture(int index) const {
    const CrossPromoData* d = At(index);
    return d ? d->texture : nullptr;
}

std::string CrossPromo::GetGameName(int index) const {
    const CrossPromoData* d = At(index);
    return d && d->response ? d->response->name : std::string();
}

engine::Vec2 CrossPromo::GetGridSize(int index) const {
    const CrossPromoData* d = At(index);
    return d ? d->gridSize : engine::Vec2{0, 0};
}

bool CrossPromo::HasTexture(int index) const {
    // Unlike At, this does not clamp, and it answers false for -1 even when the default has an
    // image.
    return index >= 0 && static_cast<size_t>(index) < cpData.size() &&
           cpData[static_cast<size_t>(index)].texture;
}

void CrossPromo::SendImpressionEvent(int index) {
    if (index == -1 || cpData.empty()) return;
    const CrossPromoData* d = At(index);
    // response can be read without a check: entries of cpData are added with it set, and the test
    // above rules out the default and a null d.
    SDK::TrackingManager::Instance()->SendCrossPromoEvent("impression_cross_promo", d->response->campaignId);
    if (cpResponses) Ping(d->response->impressionLink);
}

void CrossPromo::SendClickEvent(int index) {
    if (index == -1 || cpData.empty()) return;
    const CrossPromoData* d = At(index);
    SDK::TrackingManager::Instance()->SendCrossPromoEvent("clicked_cross_promo", d->response->campaignId);
    if (cpResponses) Ping(d->response->clickedLink);
}

// Nobody reads the answer; the request is only kept until it ends, so it is not cancelled.
void CrossPromo::Ping(const std::string& url) {
    // Finished requests are removed first, so the limit below counts only those still running.
    pings.erase(std::remove_if(pings.begin(), pings.end(), [](const auto& p) { return p->isDone(); }),
                pings.end());
    if (url.empty()) return;
    if (pings.size() >= MAX_PINGS) {
        Logger::Error("too many promotion pings under way; one is dropped", TAG);
        return;
    }
    auto request = std::make_unique<WebRequest>(Utils::GetDownloadRequest(url, Utils::SERVICE_TIMEOUT));
    request->Request().maxBufferBytes = 64 * 1024;
    request->Send();
    pings.push_back(std::move(request));
}

bool CrossPromo::IsPackageName(std::string_view bundleId) {
    // "com.example.game" matches; "game" has no dot and "com.1game" has a part starting with a
    // digit, so both fail. The full match also refuses a trailing "&x=1", which would add a
    // parameter to the store link.
    static const RE2 pattern(R"([A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*)+)");
    return bundleId.size() <= 255 && RE2::FullMatch(bundleId, pattern);
}

bool CrossPromo::IsWebAddress(std::string_view address) {
    const std::string scheme = engine::UrlOpener::AcceptedScheme(address);
    return scheme == "http" || scheme == "https";
}

std::string CrossPromo::StoreLink(const CrossPromoResponse& r) {
    if (!IsPackageName(r.bundleId)) return {};
    // The bundle id goes in unescaped, which works because IsPackageName admits only letters,
    // digits, underscores and dots.
    std::string link = STORE_LINK + r.bundleId;
    // "%253D" is "=" escaped twice, to match EscapeTwice: campaign "a&b" ends as
    // "campaign_id%253Da%2526b".
    if (!r.campaignId.empty()) link += "&referrer=campaign_id%253D" + EscapeTwice(r.campaignId);
    return link;
}

void CrossPromo::OpenStore(int index) {
    const CrossPromoData* d = At(index);
    if (!d || !d->response) return;
    const std::string link = StoreLink(*d->response);
    if (link.empty()) {
        Logger::Error("the bundle id of the promotion \"" + d->response->name.substr(0, 100) +
                          "\" is not a package name; no store page opened",
                      TAG);
        return;
    }
    engine::UrlOpener::Open(link);
}

}  // namespace Orvane
