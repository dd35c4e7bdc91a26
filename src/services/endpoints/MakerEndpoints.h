#pragma once
// The maker service as the game uses it, in one place: every request goes to the
// configuration asset's base address (base64-decoded) followed directly by a path, as a
// POST with the "Orvane-Token" header carrying the asset's token, a JSON body whose keys
// are the request record's fields in declaration order, and a time-out of 5 seconds
// (30 for ad impressions).
//
//   path                         body                      what the caller relies on
//   GameInfo.playerAuthAPI       AuthenInfo                200, {"ovuid":"<id>"}          ParseUserId
//   GameInfo.remoteConfigAPI     RemoteConfigRequestInfo   200, ResponseData: the address
//                                                          of the configuration file when
//                                                          its message contains "http"    ParseResponseData
//   GameInfo.trackingEventAPI    TrackingMessage (1-5)     200; a network or HTTP error
//                                                          puts the batch back in its
//                                                          queue, another status drops it
//   "tracking/xpromo"            TrackingMessage           as the analytics batches
//   "tracking/impression"        TrackingImpressionEvent   200, else tried again, at most
//                                                          3 attempts
//   "player/promo/fetch/v2"      CrossPromoRequest         200, a JSON array of
//                                                          CrossPromoResponse             ParseCrossPromoList
//   "player/push/registration"   PushRegisterParams        200; the body is not read
//   "rc/build"                   VersionData               200, ResponseData whose message
//                                                          is the newest build number     ParseBuildNumber
//
// A configuration file that cannot be downloaded from its own address is asked for once
// more through the proxy: a GET of the proxy address + "game/proxy?link=" + the address as
// it is, answering the file's text.
//
// No caller waits longer than its request's time-out and none depends on the service
// being reachable; each reads the finished request (IsOk and the parsers) and falls back
// as its own part of the game says.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/endpoints/AuthenInfo.h"
#include "services/endpoints/CrossPromoRequest.h"
#include "services/endpoints/CrossPromoResponse.h"
#include "services/endpoints/PushRegisterParams.h"
#include "services/endpoints/RemoteConfigRequestInfo.h"
#include "services/endpoints/ResponseData.h"
#include "services/endpoints/TrackingImpressionEvent.h"
#include "services/endpoints/TrackingMessage.h"
#include "services/endpoints/VersionData.h"
#include "shell/orvane/GameInfo.h"
#include "shell/orvane/Utils.h"
#include "shell/orvane/WebRequest.h"

namespace Orvane::SDK {

class MakerEndpoints {
public:
    static constexpr const char* XPROMO_TRACKING = "tracking/xpromo";
    static constexpr const char* IMPRESSION_TRACKING = "tracking/impression";
    static constexpr const char* PROMO_FETCH = "player/promo/fetch/v2";
    static constexpr const char* PUSH_REGISTRATION = "player/push/registration";
    static constexpr const char* BUILD_CHECK = "rc/build";
    static constexpr const char* PROXY_PATH = "game/proxy?link=";
    static constexpr int IMPRESSION_ATTEMPTS = 3;

    // The decoded base address followed directly by the path.
    static std::string Address(const GameInfo& info, std::string_view path);

    // A POST of the record's JSON to the base address + path, with the asset's token.
    template <class T>
    static WebRequest Post(const GameInfo& info, std::string_view path, const T& body,
                           int timeout = Utils::SERVICE_TIMEOUT) {
        return Utils::GetRequest(Address(info, path), "POST", info.orvaneToken,
                                 Utils::GetBodyRawFromSerializeClass(body), timeout);
    }

    static WebRequest UserId(const GameInfo& info, const AuthenInfo& body);
    static WebRequest RemoteConfig(const GameInfo& info, const RemoteConfigRequestInfo& body);
    static WebRequest TrackingEvents(const GameInfo& info, const TrackingMessage& body);
    static WebRequest XPromoEvents(const GameInfo& info, const TrackingMessage& body);
    static WebRequest Impression(const GameInfo& info, const TrackingImpressionEvent& body);
    static WebRequest PromoFetch(const GameInfo& info, const CrossPromoRequest& body);
    static WebRequest PushRegistration(const GameInfo& info, const PushRegisterParams& body);
    static WebRequest BuildCheck(const GameInfo& info, const VersionData& body);
    // The proxy retry of a configuration download: a GET without token or body.
    static WebRequest ProxyDownload(const std::string& proxyAddress, const std::string& url);

    // Finished with status 200 and neither a network nor an HTTP error.
    static bool IsOk(const WebRequest& request);

    // The user id of {"ovuid":"<id>"} (the key compared in lower case); empty when the first
    // key is another; nothing (with the reason) when the reply is not such an object.
    static std::optional<std::string> ParseUserId(std::string_view body, std::string* error = nullptr);
    static std::optional<ResponseData> ParseResponseData(std::string_view body, std::string* error = nullptr);
    // Whether the configuration reply names a file to download.
    static bool NamesConfigFile(const ResponseData& reply);
    // The newest build number of the version reply; nothing unless it is decimal digits.
    static std::optional<long long> ParseBuildNumber(const ResponseData& reply);
    static std::optional<std::vector<CrossPromoResponse>> ParseCrossPromoList(std::string_view body,
                                                                              std::string* error = nullptr);
};

}  // namespace Orvane::SDK
