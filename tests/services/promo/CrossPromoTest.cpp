// Cross-promotion against a fake service: the fetch and its offline copy under
// "promo_save_v2", image files by list position, tiles filled in turn with one impression
// each, click and impression pings, store links, the default promotion, and replies that
// try to make the game fetch, ping or open what it should not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/render/Image.h"
#include "services/ServiceRig.h"
#include "services/analytics/TrackingManager.h"
#include "services/promo/CrossPromo.h"
#include "shell/orvane/OfflineData.h"

namespace {

namespace fs = std::filesystem;
using Orvane::CrossPromo;
using Orvane::OfflineData;
using Orvane::SDK::TrackingManager;

// Plays the promotion service, the image host and the ping addresses on the loopback server and
// drives a CrossPromo component against them. Serve sets the list reply and Fetch runs one check
// to its end; after that the list, image files and textures can be examined. UpdateButton and
// OnCrossPromoTap are then judged by what the tile recorded, by TrackingManager's queue, by the
// log and by the requests the server counted. The saved list in OfflineData and the image files
// outlive a component, and the offline tests build on that.
constexpr const char* kFetch = "/api/player/promo/fetch/v2";

// SavePng writes to a path, so the bytes take a detour through a temporary file. Two calls with
// the same size must give equal bytes, as a test compares a stored image with a fresh call.
std::string Png(int w, int h) {
    testsupport::TempFolder dir("dg-png");
    engine::Image image(w, h);
    EXPECT_TRUE(image.SavePng(dir.File("i.png")));
    std::ifstream in(dir.File("i.png"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file that can't be opened gives an empty string, not an error, so a caller that needs the file
// has to check for that.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the indexes in the order they were shown, so tests can check the turn-taking. Index -1
// stands for the default promotion.
struct RecordingTile : Orvane::CrossPromoTile {
    std::vector<int> shown;
    int hidden = 0;
    void SetContent(int index) override { shown.push_back(index); }
    void Hide() override { ++hidden; }
};

class CrossPromoTest : public servicestest::ServiceRig {
protected:
    void SetUp() override {
        ServiceRig::SetUp();
        // The sizes are chosen to divide evenly: 1024x512 gives 8x4 frames of 128 pixels or 4x2 of
        // 256, and 512x256 gives 2x1 of 256.
        server.Reply("/img/sheet.png", 200, Png(1024, 512), "image/png");
        server.Reply("/img/small.png", 200, Png(512, 256), "image/png");
        server.Reply("/img/other.png", 200, Png(64, 64), "image/png");
        server.Reply("/img/missing.png", 404, "", "text/plain");
        promo = engine::Object::Create("CrossPromo")->AddComponent<CrossPromo>();
        // The fetch body takes its ovUid and platform from this object, so it has to be set before
        // the first check.
        promo->SetDeviceInfo(&*device);
    }
    void TearDown() override {
        // The package list is static and would otherwise hide promotions from later tests.
        engine::DeviceFacts::SetInstalledPackages({});
        ServiceRig::TearDown();
    }

    // One promotion of the reply, as the service writes it.
    std::string Promotion(const std::string& name, const std::string& image, const std::string& bundle,
                          const std::string& campaign = "", const std::string& resolution = "") const {
        // An empty path stays empty, which makes a promotion without an image; other paths become
        // full addresses on this server.
        auto link = [&](const std::string& path) { return path.empty() ? path : server.Url(path); };
        return R"({"imageLink":")" + link(image) + R"(","clickedLink":")" +
               server.Url("/ping/click-" + name) + R"(","name":")" + name + R"(","impressionLink":")" +
               server.Url("/ping/shown-" + name) + R"(","campaignId":")" + campaign + R"(","bundleId":")" +
               bundle + R"(","appId":"1","resolution":")" + resolution + R"("})";
    }
    // Replaces the reply set before, and keeps the exact text in served so that the stored copy
    // can be compared with it.
    void Serve(const std::vector<std::string>& promotions) {
        std::string reply = "[";
        for (size_t i = 0; i < promotions.size(); ++i) reply += (i ? "," : "") + promotions[i];
        reply += "]";
        server.Reply(kFetch, 200, reply, "application/json");
        served = reply;
    }
    ::testing::AssertionResult Fetch() {
        // The call only starts the check; the ticks below carry it on. Success means that the
        // check ended, not that it found anything: a 503 passes too, so callers look at Count or
        // HasCrossPromo themselves.
        promo->CheckCrossPromoLink(info);
        return loopback::PollUntil(
            engine::HttpClient::Shared(), [&] { return !promo->IsChecking(); }, [&] { world->Tick(); });
    }
    // Reads the queue without emptying it, so events add up over a test and a later check has to
    // allow for the earlier ones.
    std::vector<std::string> XPromoEvents() const {
        std::vector<std::string> out;
        for (const auto& e : TrackingManager::Instance()->GetXPromoQueue())
            out.push_back(e.eventName + ":" + e.value);
        return out;
    }
    ::testing::AssertionResult WaitForRequests(const std::string& path, size_t n) {
        // Pings may still be under way when the call that caused them returns, hence the wait. It
        // is met by n or more requests, so it doesn't rule out extra ones.
        return loopback::PollUntil(
            engine::HttpClient::Shared(), [&] { return server.Count(path) >= n; }, [&] { world->Tick(); });
    }

    // The component belongs to its engine object; after that object is destroyed this pointer must
    // be set again before use.
    CrossPromo* promo = nullptr;
    std::string served;
};

TEST_F(CrossPromoTest, TheFetchedListIsKeptAndItsImagesFillTilesInTurn) {
    Serve({Promotion("First", "/img/sheet.png", "com.example.first", "c1", "128x128"),
           Promotion("Second", "", "com.example.second", "c2"),
           Promotion("Third", "/img/small.png", "com.example.third", "c3")});
    ASSERT_TRUE(Fetch());
    // The list has to be requested before any image, since the image addresses come from it.
    const loopback::Seen fetch = server.Requests().front();
    EXPECT_EQ(fetch.path, kFetch);
    EXPECT_EQ(fetch.Header("Orvane-Token"), "T0KEN-secret");
    EXPECT_EQ(fetch.body, R"({"ovUid":")" + device->OVUID() + R"(","platform":")" + device->Platform() +
                              R"(","bundleId":"com.orvane.drivegame"})");
    EXPECT_EQ(OfflineData::GetString(CrossPromo::PROMO_SAVE), served);

    ASSERT_EQ(promo->Count(), 3u);
    EXPECT_TRUE(fs::exists(CrossPromo::ImagePath(0)));
    // A promotion without an image leaves a gap: the third one keeps position 2 and the name
    // data2.bin. Closing the gap would pair images with the wrong promotions.
    EXPECT_FALSE(fs::exists(CrossPromo::ImagePath(1)));
    EXPECT_TRUE(fs::exists(CrossPromo::ImagePath(2)));
    EXPECT_EQ(fs::path(CrossPromo::ImagePath(2)).filename(), "data2.bin");
    // 1024 / 128 = 8 columns and 512 / 128 = 4 rows.
    EXPECT_EQ(promo->GetGridSize(0), (engine::Vec2{8, 4}));
    EXPECT_EQ(promo->GetGridSize(2), (engine::Vec2{2, 1}));  // no resolution: 256-pixel frames
    EXPECT_EQ(promo->GetGameName(1), "Second");
    EXPECT_EQ(promo->GetGameName(99), "Third");  // clamped
    EXPECT_FALSE(promo->HasTexture(1));

    RecordingTile tile;
    // Index 1 has no texture and is passed over, and the turn wraps at the end of the list: 0, 2,
    // 0, 2.
    for (int i = 0; i < 4; ++i) promo->UpdateButton(tile, false);
    EXPECT_EQ(tile.shown, (std::vector<int>{0, 2, 0, 2}));
    EXPECT_EQ(XPromoEvents(),
              (std::vector<std::string>{"impression_cross_promo:c1", "impression_cross_promo:c3",
                                        "impression_cross_promo:c1", "impression_cross_promo:c3"}));
    // Each of the two promotions was shown twice, and a repeat pings again.
    EXPECT_TRUE(WaitForRequests("/ping/shown-First", 2));
    EXPECT_TRUE(WaitForRequests("/ping/shown-Third", 2));
    EXPECT_EQ(server.Count("/ping/shown-Second"), 0u);
}

TEST_F(CrossPromoTest, AGameOnTheDeviceIsNeverShownAndTakesNoFilePosition) {
    // Set before the fetch, because the list is filtered before images are downloaded.
    engine::DeviceFacts::SetInstalledPackages({"com.example.installed"});
    Serve({Promotion("Installed", "/img/sheet.png", "com.example.installed"),
           Promotion("Mine", "/img/sheet.png", "com.orvane.drivegame"),
           Promotion("Other", "/img/other.png", "com.example.other")});
    ASSERT_TRUE(Fetch());
    ASSERT_EQ(promo->Count(), 1u);
    // "Other" was third in the reply and moves to position 0 once the installed game and this
    // game's own bundle are dropped.
    EXPECT_EQ(promo->GetGameName(0), "Other");
    // File positions count after the filtering, so data for position 0 is the 64x64 image of
    // "Other". The sheet of the dropped entries is never requested.
    EXPECT_EQ(ReadFile(CrossPromo::ImagePath(0)), Png(64, 64));
    EXPECT_EQ(server.Count("/img/sheet.png"), 0u);
}

TEST_F(CrossPromoTest, TheOfflineCopyStandsInForTheServiceAndABadOneIsDeleted) {
    Serve({Promotion("Kept", "/img/small.png", "com.example.kept")});
    ASSERT_TRUE(Fetch());
    ASSERT_EQ(promo->Count(), 1u);

    // A later run: the service is down, the copy and the kept image serve.
    promo = nullptr;
    // Destroyed and ticked before a new component is made, so nothing held in memory by the first
    // run can answer for the second.
    engine::Object::Destroy(CrossPromo::Instance()->gameObject());
    world->Tick();
    promo = engine::Object::Create("CrossPromo")->AddComponent<CrossPromo>();
    promo->SetDeviceInfo(&*device);
    server.Reply(kFetch, 503, "", "text/plain");
    // With the image gone from the server too, the texture can only come from the file kept by the
    // first run.
    server.Reply("/img/small.png", 404, "", "text/plain");
    ASSERT_TRUE(Fetch());
    ASSERT_EQ(promo->Count(), 1u);
    EXPECT_EQ(promo->GetGameName(0), "Kept");
    EXPECT_TRUE(promo->HasTexture(0));

    // A copy that does not read is deleted, and a reply that does not read is not kept.
    engine::Object::Destroy(promo->gameObject());
    world->Tick();
    promo = engine::Object::Create("CrossPromo")->AddComponent<CrossPromo>();
    promo->SetDeviceInfo(&*device);
    // A list cut off in the middle. The service still answers 503 from above, so the check falls
    // back to this text.
    OfflineData::SetString(CrossPromo::PROMO_SAVE, "[{\"name\":");
    ASSERT_TRUE(Fetch());
    EXPECT_FALSE(promo->HasCrossPromo());
    EXPECT_FALSE(OfflineData::ContainsKey(CrossPromo::PROMO_SAVE));
    // Valid JSON with status 200, but an object where a list is expected; it must not be stored as
    // the offline copy.
    server.Reply(kFetch, 200, R"({"not":"a list"})", "application/json");
    ASSERT_TRUE(Fetch());
    EXPECT_FALSE(OfflineData::ContainsKey(CrossPromo::PROMO_SAVE));
}

TEST_F(CrossPromoTest, AFailedImageDownloadKeepsTheImageOfAnEarlierRun) {
    Serve({Promotion("Game", "/img/sheet.png", "com.example.game")});
    ASSERT_TRUE(Fetch());
    const std::string before = ReadFile(CrossPromo::ImagePath(0));
    // Guards the comparison below, which two missing files would pass as two empty strings.
    ASSERT_FALSE(before.empty());
    // Same game and position, but the new image address answers 404. The old file must stay byte
    // for byte, with no ".part" file left beside it.
    Serve({Promotion("Game", "/img/missing.png", "com.example.game")});
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(ReadFile(CrossPromo::ImagePath(0)), before);
    EXPECT_FALSE(fs::exists(CrossPromo::ImagePath(0) + ".part"));
    EXPECT_TRUE(promo->HasTexture(0));
    // The kept sheet is 1024x512 and no resolution is given, so frames of 256 make 4x2.
    EXPECT_EQ(promo->GetGridSize(0), (engine::Vec2{4, 2}));
}

TEST_F(CrossPromoTest, ASecondCheckWhileOneRunsDoesNothing) {
    Serve({Promotion("Game", "/img/sheet.png", "com.example.game")});
    promo->CheckCrossPromoLink(info);
    // No tick lies between the two calls, so the first check is still running when the second
    // arrives.
    promo->CheckCrossPromoLink(info);
    ASSERT_TRUE(loopback::PollUntil(
        engine::HttpClient::Shared(), [&] { return !promo->IsChecking(); }, [&] { world->Tick(); }));
    EXPECT_EQ(server.Count(kFetch), 1u);
    ASSERT_TRUE(Fetch());  // once it has ended, a check fetches again
    EXPECT_EQ(server.Count(kFetch), 2u);
}

// Clicks ping and open the store page: with the campaign in the referrer when there is one;
// the default promotion opens its page and reports nothing.
TEST_F(CrossPromoTest, TapsReportAClickAndOpenTheStorePage) {
    std::filesystem::create_directories(streaming->path());
    {
        // Each temporary stream closes at the end of its statement, so both files are complete
        // before LoadDefaultData reads them.
        std::ofstream(streaming->File(CrossPromo::DEFAULT_DATA_PATH))
            << R"({"name":"Default","bundleId":"com.orvane.othergame","campaignId":"ignored"})";
        std::ofstream(streaming->File(CrossPromo::DEFAULT_IMAGE_PATH), std::ios::binary) << Png(256, 256);
    }
    ASSERT_TRUE(Run(promo->LoadDefaultData()));
    ASSERT_TRUE(promo->HasDefaultCrossPromo());
    Serve({Promotion("Plain", "/img/other.png", "com.example.plain"),
           Promotion("Campaign", "/img/other.png", "com.example.campaign", "spring_2")});
    ASSERT_TRUE(Fetch());

    struct Case {
        int index;
        const char* link;
        const char* event;
    };
    // The referrer is encoded twice, since it is a query inside a query: "=" becomes %3D, then
    // %253D. Without a campaign the referrer is left out and the event has an empty value. Index
    // -1 does put its campaign id into the link; only the event is absent.
    const Case cases[] = {
        {0, "market://details?id=com.example.plain", "clicked_cross_promo:"},
        {1, "market://details?id=com.example.campaign&referrer=campaign_id%253Dspring_2",
         "clicked_cross_promo:spring_2"},
        {-1, "market://details?id=com.orvane.othergame&referrer=campaign_id%253Dignored", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // A fresh capture per case, so the link logged by one tap can't satisfy the check of the
        // next.
        engine::LogCapture log;
        const size_t events = XPromoEvents().size();
        promo->OnCrossPromoTap(c.index);
        // The desktop has no store to open, so the logged link is what shows where the tap would
        // have gone.
        EXPECT_TRUE(log.Contains(std::string("no store on this desktop for ") + c.link));
        if (c.event) {
            ASSERT_EQ(XPromoEvents().size(), events + 1);
            EXPECT_EQ(XPromoEvents().back(), c.event);
        } else {
            EXPECT_EQ(XPromoEvents().size(), events);
        }
    }
    EXPECT_TRUE(WaitForRequests("/ping/click-Plain", 1));
    EXPECT_TRUE(WaitForRequests("/ping/click-Campaign", 1));
}

TEST_F(CrossPromoTest, WithNothingToShowTheTileShowsTheDefaultOrHides) {
    {
        // A build without a default promotion: no error for it.
        engine::LogCapture log;
        ASSERT_TRUE(Run(promo->LoadDefaultData()));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        EXPECT_FALSE(promo->HasDefaultCrossPromo());
    }
    RecordingTile tile;
    promo->UpdateButton(tile, true);
    EXPECT_EQ(tile.hidden, 1);
    EXPECT_TRUE(tile.shown.empty());
    // A list whose images are all missing falls back the same way.
    Serve({Promotion("NoImage", "/img/missing.png", "com.example.a")});
    ASSERT_TRUE(Fetch());
    // A promotion without a texture doesn't count as something to show, so the hidden count goes
    // from 1 to 2 and shown stays empty.
    promo->UpdateButton(tile, true);
    EXPECT_EQ(tile.hidden, 2);

    std::filesystem::create_directories(streaming->path());
    {
        std::ofstream(streaming->File(CrossPromo::DEFAULT_DATA_PATH))
            << R"({"name":"Default","bundleId":"com.a.b"})";
        std::ofstream(streaming->File(CrossPromo::DEFAULT_IMAGE_PATH), std::ios::binary) << Png(512, 256);
    }
    // The earlier load found no files; loading again once they exist must work, so the first
    // attempt can't be final.
    ASSERT_TRUE(Run(promo->LoadDefaultData()));
    promo->UpdateButton(tile, true);
    EXPECT_EQ(tile.shown, std::vector<int>{-1});
    EXPECT_EQ(promo->GetGameName(-1), "Default");
    EXPECT_EQ(promo->GetGridSize(-1), (engine::Vec2{2, 1}));
    // Showing the default adds no impression, and the tile that was hidden twice added none
    // either.
    EXPECT_TRUE(XPromoEvents().empty());
}

TEST_F(CrossPromoTest, AHostileReplyIsNotFollowed) {
    // The order matters below: 0 to 2 are the entries with bad links, bundle and campaign, 3 to 7
    // the five bad resolutions, and fillers follow up to five more than the limit.
    std::vector<std::string> list = {
        // Addresses that are no web pages: nothing fetched, nothing pinged.
        R"x({"imageLink":"file:///etc/passwd","clickedLink":"javascript:alert(1)","name":"Links",)x"
        R"x("impressionLink":"ftp://127.0.0.1/x","campaignId":"","bundleId":"com.example.links","resolution":""})x",
        // A store link that would not be a package name, and a campaign that would break the query.
        Promotion("BadBundle", "/img/other.png", "com.x;xdg-open evil"),
        Promotion("BadCampaign", "/img/other.png", "com.example.campaign", "a&b=c%d"),
    };
    // Frame sizes that do not fit: unknown, so 256-pixel frames.
    for (const char* resolution : {"0x0", "-64x64", "99999x1", "abcx1", "x128"})
        list.push_back(
            Promotion(std::string("Res") + resolution, "/img/small.png", "com.example.res", "", resolution));
    // More promotions than the game takes.
    while (list.size() < CrossPromo::MAX_PROMOTIONS + 5)
        list.push_back(Promotion("Extra" + std::to_string(list.size()), "", "com.example.extra"));
    Serve(list);
    ASSERT_TRUE(Fetch());
    // The surplus is cut off and the rest kept; an overlong list isn't refused as a whole.
    EXPECT_EQ(promo->Count(), CrossPromo::MAX_PROMOTIONS);
    EXPECT_FALSE(promo->HasTexture(0));
    // All five use the 512x256 image, so falling back to 256-pixel frames gives 2x1. Taken
    // literally, 0x0 would divide by zero and 99999x1 would be wider than the image.
    for (size_t i = 3; i < 8; ++i) {
        SCOPED_TRACE(promo->GetGameName(int(i)));
        EXPECT_EQ(promo->GetGridSize(int(i)), (engine::Vec2{2, 1}));
    }
    // Starts after the fetch, so it holds only what is logged from the taps on.
    engine::LogCapture log;
    promo->OnCrossPromoTap(0);
    promo->OnCrossPromoTap(1);
    promo->OnCrossPromoTap(2);
    EXPECT_TRUE(log.Contains("is not a package name"));
    // The refusal is logged without the rejected text, so the bundle string doesn't reach the log
    // either.
    EXPECT_FALSE(log.Contains("com.x;xdg-open"));
    // The campaign "a&b=c%d" stays one value: "&" becomes %26 and then %2526, "=" %253D and "%"
    // %2525, so none of them can start a new parameter in the link.
    EXPECT_TRUE(log.Contains(
        "no store on this desktop for "
        "market://details?id=com.example.campaign&referrer=campaign_id%253Da%2526b%253Dc%2525d"));
    // Waits for the ping of the last tap before the requests are searched, so that requests from
    // the taps have had time to arrive.
    ASSERT_TRUE(WaitForRequests("/ping/click-BadCampaign", 1));
    for (const loopback::Seen& s : server.Requests()) EXPECT_EQ(s.path.find("passwd"), std::string::npos);
}

}  // namespace
