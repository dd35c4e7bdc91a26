// The maker service endpoints: the bodies with their key order, the requests as a fake
// service on the loopback address receives them, and the answers the callers rely on.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Base64.h"
#include "services/endpoints/MakerEndpoints.h"
#include "support/LoopbackServer.h"

namespace {

using namespace Orvane::SDK;
using Orvane::GameInfo;
using Orvane::WebRequest;

// The body is taken from the request itself, so a test can compare what the server received with
// what was built.
std::string Body(const WebRequest& r) { return r.Request().body; }

// Whole texts are compared, so a moved key, a left-out empty field or a number written another way
// fails the test, even where the JSON would mean the same.
TEST(MakerEndpointsTest, BodiesKeepTheirKeyOrder) {
    // The values are positional, in the order of the expected keys. The last two are empty and
    // must still appear, as "ovUid" and "facebookId".
    AuthenInfo auth{"ad", "dev", "com.drive", "Android", "VN", "Pixel", "14", "", ""};
    RemoteConfigRequestInfo rc{"com.drive", "42", "Android", 17};
    TrackingEvent e{"open", "", 1700000000123, "s1", "localConfig", "0.1.0-1", "3"};
    // The SDK version is not set here, yet the text must hold "0.1.4". When that version changes,
    // the expected text has to change with it.
    TrackingMessage batch;
    batch.bundleId = "com.drive";
    batch.country = "VN";
    batch.device = "Pixel";
    batch.platform = "Android";
    batch.ovUid = "42";
    batch.osVersion = "14";
    batch.subMessages = {e};
    // Only six fields are set. The strings left alone are expected as "" and not left out.
    TrackingImpressionEvent imp;
    imp.adUnitId = "u";
    imp.revenue = 0.25;
    imp.adgroupPriority = -1;
    imp.impressions = 1;
    // The same moment as in the event above, but expected as 1700000000123.0 here and without the
    // fraction there. The two forms are not interchangeable in this comparison.
    imp.timestamp = 1700000000123;
    imp.mediation = "mopub";
    CrossPromoRequest promo{"42", "Android", "com.drive"};
    // No platform is given, and "FCM" is expected in its place.
    PushRegisterParams push;
    push.token = "tok";
    push.ovUid = "42";
    push.bundleId = "com.drive";
    push.country = "VN";
    VersionData version{"com.drive", "android"};

    struct Case {
        const char* what;
        std::string json;
        const char* expected;
    };
    using Orvane::JsonRecord;
    const Case cases[] = {
        {"AuthenInfo", JsonRecord::ToText(auth),
         "{\"advertisingId\":\"ad\",\"developerDeviceId\":\"dev\",\"bundleId\":\"com.drive\",\"platform\":"
         "\"Android\",\"country\":\"VN\",\"device\":\"Pixel\",\"osVersion\":\"14\",\"ovUid\":\"\","
         "\"facebookId\":"
         "\"\"}"},
        {"RemoteConfigRequestInfo", JsonRecord::ToText(rc),
         "{\"bundleId\":\"com.drive\",\"ovUid\":\"42\",\"platform\":\"Android\",\"buildNumber\":17}"},
        {"TrackingMessage", JsonRecord::ToText(batch),
         "{\"bundleId\":\"com.drive\",\"country\":\"VN\",\"device\":\"Pixel\",\"platform\":\"Android\","
         "\"ovUid\":"
         "\"42\",\"osVersion\":\"14\",\"ovSdkVersion\":\"0.1.4\",\"subMessages\":[{\"eventName\":\"open\","
         "\"value\":"
         "\"\",\"timeInMs\":1700000000123,\"id\":\"s1\",\"cfgId\":\"localConfig\",\"appVersion\":\"0.1.0-1\","
         "\"level\":\"3\"}]}"},
        {"TrackingImpressionEvent", JsonRecord::ToText(imp),
         "{\"adUnitId\":\"u\",\"adUnitName\":\"\",\"adUnit\":\"\",\"currency\":\"\",\"revenue\":0.25,"
         "\"adNetwork\":"
         "\"\",\"placement\":\"\",\"adgroupPriority\":-1,\"country\":\"\",\"precision\":\"\",\"impressions\":"
         "1,"
         "\"date\":\"\",\"timestamp\":1700000000123.0,\"advertisingId\":\"\",\"advertisingIdType\":\"\","
         "\"userId\":"
         "\"\",\"mediation\":\"mopub\",\"platform\":\"\",\"bundleId\":\"\"}"},
        {"CrossPromoRequest", JsonRecord::ToText(promo),
         "{\"ovUid\":\"42\",\"platform\":\"Android\",\"bundleId\":\"com.drive\"}"},
        {"PushRegisterParams", JsonRecord::ToText(push),
         "{\"token\":\"tok\",\"platform\":\"FCM\",\"ovUid\":\"42\",\"bundleId\":\"com.drive\",\"country\":"
         "\"VN\"}"},
        {"VersionData", JsonRecord::ToText(version), "{\"bundleId\":\"com.drive\",\"platform\":\"android\"}"},
    };
    // The left side is a std::string, so the texts are compared by content and not by address.
    for (const Case& c : cases) EXPECT_EQ(c.json, c.expected) << c.what;
}

// All eight requests are in flight together against one server, then each is matched with what
// arrived on its path.
TEST(MakerEndpointsTest, EveryEndpointIsAPostWithTokenAndJsonToItsPath) {
    engine::Log::SetStderr(false);
    loopback::Server server;
    GameInfo info;
    // The setting holds the base address as Base64 text. Paths are appended without a slash, so
    // the base must end in one: "/api/" and "player/auth" give "/api/player/auth".
    info.apiURL = engine::Base64::Encode(server.Url("/api/"));
    // Only three of the eight paths are set through the game's info. The other five are expected
    // although no field here names them.
    info.playerAuthAPI = "player/auth";
    info.remoteConfigAPI = "rc/config";
    info.trackingEventAPI = "tracking/event";
    info.orvaneToken = "T0KEN";
    struct Case {
        WebRequest request;
        const char* path;
        int timeout;
    };
    // The table is not const, because each request is sent from its place here and later asked for
    // its answer. It has to outlive the wait below.
    Case cases[] = {
        {MakerEndpoints::UserId(info, {}), "/api/player/auth", 5},
        {MakerEndpoints::RemoteConfig(info, {}), "/api/rc/config", 5},
        {MakerEndpoints::TrackingEvents(info, {}), "/api/tracking/event", 5},
        {MakerEndpoints::XPromoEvents(info, {}), "/api/tracking/xpromo", 5},
        {MakerEndpoints::Impression(info, {}), "/api/tracking/impression", 30},
        {MakerEndpoints::PromoFetch(info, {}), "/api/player/promo/fetch/v2", 5},
        {MakerEndpoints::PushRegistration(info, {}), "/api/player/push/registration", 5},
        {MakerEndpoints::BuildCheck(info, {}), "/api/rc/build", 5},
    };
    // Declared after the server and the table, so it is destroyed before both of them.
    engine::HttpClient client;
    for (Case& c : cases) {
        // The answer is registered before the request goes out; otherwise the request could arrive
        // at a path the server does not know yet.
        server.Reply(c.path, 200, "{}", "application/json");
        EXPECT_EQ(c.request.Request().timeoutSeconds, c.timeout) << c.path;
        c.request.Send(client);
    }
    // An assertion and not an expectation, because the checks below read answers that exist only
    // once each request is done.
    ASSERT_TRUE(loopback::PollUntil(client, [&] {
        for (Case& c : cases)
            if (!c.request.isDone()) return false;
        return true;
    }));
    auto seen = server.Requests();
    // Equal counts show that no request was lost or sent twice. With the paths all different, each
    // lookup below then finds its own request.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(MakerEndpoints::IsOk(c.request));
        // The requests run side by side, so the order of arrival need not be that of the table.
        // They are looked up by path.
        auto it =
            std::find_if(seen.begin(), seen.end(), [&](const loopback::Seen& s) { return s.path == c.path; });
        // The lines below dereference the iterator, so the test must stop here if nothing was
        // found.
        ASSERT_NE(it, seen.end());
        EXPECT_EQ(it->method, "POST");
        EXPECT_EQ(it->Header("Orvane-Token"), "T0KEN");
        EXPECT_EQ(it->Header("Content-Type"), "application/json");
        EXPECT_EQ(it->body, Body(c.request));
        // Even an argument left at its defaults goes out as a JSON object.
        EXPECT_EQ(it->body.front(), '{');
    }
    engine::Log::SetStderr(true);
}

// Of the four replies only a success status with a body counts. A 204 without a body, a 500 with
// one and a refused connection are all no answer.
TEST(MakerEndpointsTest, WhatCountsAsAnAnswer) {
    loopback::Server server;
    server.Reply("/ok", 200, "{}");
    server.Reply("/empty", 204, "");
    server.Reply("/fail", 500, "x");
    engine::HttpClient client;
    std::vector<std::pair<WebRequest, bool>> cases;
    cases.emplace_back(Orvane::Utils::GetRequest(server.Url("/ok"), "POST", std::string("t"), "{}", 5), true);
    cases.emplace_back(Orvane::Utils::GetRequest(server.Url("/empty"), "POST", std::string("t"), "{}", 5),
                       false);
    cases.emplace_back(Orvane::Utils::GetRequest(server.Url("/fail"), "POST", std::string("t"), "{}", 5),
                       false);
    // Nothing listens at this address, so there is no status at all. The request must still become
    // done, or the wait below would run out.
    cases.emplace_back(
        Orvane::Utils::GetRequest(loopback::RefusedUrl("/x"), "POST", std::string("t"), "{}", 5), false);
    // Bound by reference, so the stored requests themselves are sent and the wait below sees them
    // finish.
    for (auto& [r, ok] : cases) r.Send(client);
    ASSERT_TRUE(loopback::PollUntil(client, [&] {
        // Done means finished in whatever way, failures included. Whether the answer is usable is
        // asked separately, with IsOk.
        return std::all_of(cases.begin(), cases.end(), [](auto& c) { return c.first.isDone(); });
    }));
    for (auto& [r, ok] : cases) EXPECT_EQ(MakerEndpoints::IsOk(r), ok) << r.Request().url;
    // A request still running is no answer either.
    WebRequest unsent = Orvane::Utils::GetDownloadRequest(server.Url("/ok"));
    EXPECT_FALSE(MakerEndpoints::IsOk(unsent));
}

// There are three outcomes: an id, an empty id, and no value with a reason. Callers have to tell
// the last two apart.
TEST(MakerEndpointsTest, UserIdReplies) {
    struct Case {
        const char* body;
        std::optional<std::string> id;
    };
    // The key matches in either case, and a colon inside the value is kept, as in "a:b". Only the
    // first key counts: with "id" before "ovuid" the result is an empty id, not "2". An empty
    // object, a number as the id or an array gives no value.
    const Case cases[] = {
        {"{\"ovuid\":\"123\"}", "123"},
        {"{\"OVUID\":\"123\"}", "123"},
        {" {\"ovuid\" : \"a:b\"} ", "a:b"},
        {"{\"id\":\"123\"}", ""},
        {"{\"id\":\"1\",\"ovuid\":\"2\"}", ""},
        {"ovuid", std::nullopt},
        {"", std::nullopt},
        {"{}", std::nullopt},
        {"{\"ovuid\":123}", std::nullopt},
        {"[\"ovuid\"]", std::nullopt},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by an earlier one cannot pass for this one's.
        std::string why;
        EXPECT_EQ(MakerEndpoints::ParseUserId(c.body, &why), c.id) << c.body;
        if (!c.id) {
            EXPECT_FALSE(why.empty()) << c.body;
        }
    }
}

// One "message" field serves two replies: the address of a configuration file or a build number.
// Each body is therefore put to both readers.
TEST(MakerEndpointsTest, ConfigurationAndVersionReplies) {
    struct Case {
        const char* body;
        bool parses;
        bool namesFile;
        std::optional<long long> build;
    };
    // A missing message still parses and names neither, while a message of the wrong type fails
    // the parse. A build number is digits only: "4 2" is not read as 4, and "-3" is refused.
    // Twenty nines exceed a long long, whose largest value is about 9.2e18, and give no number
    // instead of a cut-off one.
    const Case cases[] = {
        {"{\"message\":\"https://cdn.example/config.json\"}", true, true, std::nullopt},
        {"{\"message\":\"no config\"}", true, false, std::nullopt},
        {"{\"message\":\"42\"}", true, false, 42},
        {"{\"message\":\"\"}", true, false, std::nullopt},
        {"{\"message\":\"4 2\"}", true, false, std::nullopt},
        {"{\"message\":\"-3\"}", true, false, std::nullopt},
        {"{\"message\":\"99999999999999999999\"}", true, false, std::nullopt},
        {"{\"other\":1}", true, false, std::nullopt},
        {"{\"message\":5}", false, false, std::nullopt},
        {"not json", false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto reply = MakerEndpoints::ParseResponseData(c.body);
        ASSERT_EQ(reply.has_value(), c.parses);
        // Without a reply there is nothing to hand to the two readers, and dereferencing an empty
        // optional is undefined.
        if (!reply) continue;
        EXPECT_EQ(MakerEndpoints::NamesConfigFile(*reply), c.namesFile);
        EXPECT_EQ(MakerEndpoints::ParseBuildNumber(*reply), c.build);
    }
}

// An unknown key such as "extra" is ignored and a missing one leaves its field empty, so the
// service can add or omit keys without losing the list.
TEST(MakerEndpointsTest, PromotionLists) {
    auto list = MakerEndpoints::ParseCrossPromoList(
        "[{\"imageLink\":\"https://i/"
        "a.png\",\"name\":\"A\",\"resolution\":\"256x256\",\"extra\":1},{\"name\":\"B\"}]");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].imageLink, "https://i/a.png");
    EXPECT_EQ((*list)[0].resolution, "256x256");
    EXPECT_EQ((*list)[1].name, "B");
    EXPECT_EQ((*list)[1].clickedLink, "");
    // An empty array is a valid list of no entries, which is not the same as a failed parse.
    EXPECT_EQ(MakerEndpoints::ParseCrossPromoList("[]")->size(), 0u);
    // An object in place of the array, a name of the wrong type, a cut-off text and null each
    // refuse the list as a whole.
    for (const char* bad : {"{}", "[{\"name\":1}]", "[", "null"})
        EXPECT_FALSE(MakerEndpoints::ParseCrossPromoList(bad)) << bad;
}

// The retry carries no token header and no body, unlike the endpoint requests above.
TEST(MakerEndpointsTest, ProxyRetryIsAPlainDownloadWithATimeOut) {
    WebRequest r =
        MakerEndpoints::ProxyDownload("https://proxy.example/", "https://cdn.example/c.json?x=1&y=2");
    EXPECT_EQ(r.Request().url, "https://proxy.example/game/proxy?link=https://cdn.example/c.json?x=1&y=2");
    EXPECT_EQ(r.Request().method, "GET");
    EXPECT_TRUE(r.Request().headers.empty());
    EXPECT_TRUE(r.Request().body.empty());
    // Any positive limit will do; the exact number of seconds is left open.
    EXPECT_GT(r.Request().timeoutSeconds, 0);
}

// The two parts are joined as they are, with no slash added or checked.
TEST(MakerEndpointsTest, AddressIsTheDecodedBaseFollowedByThePath) {
    GameInfo info;
    info.apiURL = engine::Base64::Encode(std::string_view("https://svc.example/v1/"));
    EXPECT_EQ(MakerEndpoints::Address(info, MakerEndpoints::BUILD_CHECK), "https://svc.example/v1/rc/build");
    info.apiURL = "";  // the shipped setting: no service, and no address a request could reach
    EXPECT_EQ(MakerEndpoints::Address(info, "rc/build"), "rc/build");
}

}  // namespace
