/*
 * Turns the service's request records into ready WebRequests and its reply texts into typed
 * values. The named requests that carry a body pass through Post, which joins base address and
 * path by way of Address; ProxyDownload builds its address itself. Nothing here sends a request or
 * keeps state: the caller sends it, checks IsOk and only then hands the body to the matching
 * parser.
 */
#include "services/endpoints/MakerEndpoints.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "shell/orvane/JsonHelper.h"
#include "shell/orvane/JsonRecord.h"

namespace Orvane::SDK {

std::string MakerEndpoints::Address(const GameInfo& info, std::string_view path) {
    // No separator is put between the two parts. Paths such as "rc/build" have no leading slash,
    // so the decoded base has to end with one.
    return Utils::DecodeBase64(info.apiURL) + std::string(path);
}

WebRequest MakerEndpoints::UserId(const GameInfo& info, const AuthenInfo& body) {
    return Post(info, info.playerAuthAPI, body);
}

WebRequest MakerEndpoints::RemoteConfig(const GameInfo& info, const RemoteConfigRequestInfo& body) {
    return Post(info, info.remoteConfigAPI, body);
}

WebRequest MakerEndpoints::TrackingEvents(const GameInfo& info, const TrackingMessage& body) {
    return Post(info, info.trackingEventAPI, body);
}

WebRequest MakerEndpoints::XPromoEvents(const GameInfo& info, const TrackingMessage& body) {
    return Post(info, XPROMO_TRACKING, body);
}

WebRequest MakerEndpoints::Impression(const GameInfo& info, const TrackingImpressionEvent& body) {
    return Post(info, IMPRESSION_TRACKING, body, Utils::IMPRESSION_TIMEOUT);
}

WebRequest MakerEndpoints::PromoFetch(const GameInfo& info, const CrossPromoRequest& body) {
    return Post(info, PROMO_FETCH, body);
}

WebRequest MakerEndpoints::PushRegistration(const GameInfo& info, const PushRegisterParams& body) {
    return Post(info, PUSH_REGISTRATION, body);
}

WebRequest MakerEndpoints::BuildCheck(const GameInfo& info, const VersionData& body) {
    return Post(info, BUILD_CHECK, body);
}

WebRequest MakerEndpoints::ProxyDownload(const std::string& proxyAddress, const std::string& url) {
    return Utils::GetDownloadRequest(proxyAddress + PROXY_PATH + url);
}

bool MakerEndpoints::IsOk(const WebRequest& request) {
    // isDone comes first, so the error flags and the status are read only from a finished request.
    // A 204 counts as not OK.
    return request.isDone() && !request.isNetworkError() && !request.isHttpError() &&
           request.responseCode() == 200;
}

std::optional<std::string> MakerEndpoints::ParseUserId(std::string_view body, std::string* error) {
    auto j = JsonRecord::Parse(body, error);
    if (!j) return std::nullopt;
    // begin() below needs at least one member, so an empty object is turned away here together
    // with arrays and plain values.
    if (!j->is_object() || j->empty()) {
        if (error) *error = "the reply is not an object with the user id";
        return std::nullopt;
    }
    auto first = j->begin();
    std::string key = first.key();
    // The cast to unsigned char matters: std::tolower is undefined for negative char values, which
    // non-ASCII bytes can be.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // An empty string with the error left untouched, unlike the nullopt of a malformed reply.
    if (key != "ovuid") return std::string();
    if (!first.value().is_string()) {
        if (error) *error = "the user id is not a string";
        return std::nullopt;
    }
    return first.value().get<std::string>();
}

std::optional<ResponseData> MakerEndpoints::ParseResponseData(std::string_view body, std::string* error) {
    return JsonRecord::FromText<ResponseData>(body, error);
}

bool MakerEndpoints::NamesConfigFile(const ResponseData& reply) {
    return reply.message.find("http") != std::string::npos;
}

std::optional<long long> MakerEndpoints::ParseBuildNumber(const ResponseData& reply) {
    const std::string& m = reply.message;
    // all_of is true for an empty string, hence the separate test. The digit check also stops
    // "-5", which from_chars would accept.
    if (m.empty() || !std::all_of(m.begin(), m.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long n = 0;
    auto r = std::from_chars(m.data(), m.data() + m.size(), n);
    // Digits alone can still overflow: "99999999999999999999" gives result_out_of_range and so
    // nothing, while "0042" gives 42.
    if (r.ec != std::errc() || r.ptr != m.data() + m.size()) return std::nullopt;
    return n;
}

std::optional<std::vector<CrossPromoResponse>> MakerEndpoints::ParseCrossPromoList(std::string_view body,
                                                                                   std::string* error) {
    return JsonHelper::getJsonArray<CrossPromoResponse>(body, error);
}

}  // namespace Orvane::SDK
