// The bundle download queue against a fake server on the loopback address: three at once
// and the rest in line, progress, failures, a server that stalls, names that would leave the
// data folder, and a finished file that cannot be put in place.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "services/downloads/DownloadManager.h"
#include "support/LoopbackServer.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;
using Orvane::DownloadManager;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DownloadManagerTest : public ::testing::Test {
protected:
    struct Report {
        std::string name;
        bool finished = false;
        bool result = false;
        float progress = 0;
    };

    void SetUp() override {
        engine::Log::SetStderr(false);
        ASSERT_FALSE(data.path().empty());
        // A bundle: its bytes whole.
        server.On("/bundle", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(Body(req.get_param_value("n")), "application/octet-stream");
        });
        server.Reply("/missing", 404, "no such bundle", "text/plain");
        // Held until released: a download that stays running.
        server.On("/held", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string n = req.get_param_value("n");
            WaitFor([&] { return released.load() || releasedOne.load() == std::stoi(n); });
            res.set_content(Body(n), "application/octet-stream");
        });
        // Half of the announced length, then the rest when released.
        server.On("/halves", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(
                2000, "application/octet-stream", [this](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset == 0) return sink.write(std::string(1000, 'a').data(), 1000);
                    WaitFor([&] { return released.load(); });
                    return released.load() && sink.write(std::string(1000, 'b').data(), 1000);
                });
        });
        // Headers and a little, then nothing at all until the test ends.
        server.On("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100000, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) return sink.write("0123456789", 10);
                                         WaitFor([&] { return released.load(); });
                                         return false;
                                     });
        });
        MakeQueue(engine::HttpClient::Options{});
    }

    // A queue over a client of its own; a short stall time makes a stalled download fail soon.
    void MakeQueue(const engine::HttpClient::Options& options) {
        queue.reset();
        client = std::make_unique<engine::HttpClient>(options);
        DownloadManager::Hooks hooks;
        hooks.onUpdate = [this](const std::string& name, float p) {
            reports.push_back({name, false, false, p});
        };
        hooks.onFinish = [this](const std::string& name, bool ok) { reports.push_back({name, true, ok, 0}); };
        hooks.persistentPath = [this](const std::string& file) { return data.File(file); };
        queue = std::make_unique<DownloadManager>(std::move(hooks), *client);
    }

    void TearDown() override {
        released = true;
        queue.reset();
        client.reset();
        server.Stop();
        engine::Log::SetStderr(true);
    }

    static std::string Body(const std::string& n) { return "bundle " + n + std::string(5000, '#'); }
    std::string Url(const std::string& path, int n) const {
        return server.Url(path + "?n=" + std::to_string(n));
    }

    void WaitFor(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // One frame of the game: the client polled, then the queue advanced.
    void Frame() {
        client->Poll();
        queue->Update();
    }
    ::testing::AssertionResult FramesUntil(const std::function<bool()>& done) {
        return loopback::PollUntil(*client, done, [this] { queue->Update(); });
    }

    std::vector<Report> Finished() const {
        std::vector<Report> out;
        for (const Report& r : reports)
            if (r.finished) out.push_back(r);
        return out;
    }
    size_t FinishedCount(const std::string& name) const {
        size_t n = 0;
        for (const Report& r : reports) n += r.finished && r.name == name;
        return n;
    }
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(data.path()))
            if (e.path().filename().string().rfind("tmp_", 0) == 0)
                out.push_back(e.path().filename().string());
        return out;
    }

    testsupport::TempDataFolder data{"dg-downloads"};
    loopback::Server server;
    std::unique_ptr<engine::HttpClient> client;
    std::unique_ptr<DownloadManager> queue;
    std::vector<Report> reports;
    std::atomic<bool> released{false};
    std::atomic<int> releasedOne{-1};
};

TEST_F(DownloadManagerTest, ThreeRunAtOnceAndAFreedPlaceGoesToTheNextInLine) {
    for (int i = 0; i < 5; ++i) queue->Download("song" + std::to_string(i), Url("/held", i));
    // Queued only: nothing starts before the queue's next frame.
    EXPECT_EQ(queue->NumDownloads(), 0);
    EXPECT_TRUE(queue->IsPendingBundle("song0"));
    queue->Update();
    EXPECT_EQ(queue->NumDownloads(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(queue->IsDownloadingBundle("song" + std::to_string(i))) << i;
    EXPECT_TRUE(queue->IsPendingBundle("song3"));
    EXPECT_TRUE(queue->IsPendingBundle("song4"));
    ASSERT_TRUE(FramesUntil([&] { return server.Count("/held") == 3; }));

    releasedOne = 1;
    ASSERT_TRUE(FramesUntil([&] { return FinishedCount("song1") == 1; }));
    // The frame that took song1's result started song3 in its place, and song4 still waits.
    EXPECT_TRUE(queue->IsDownloadingBundle("song3"));
    EXPECT_TRUE(queue->IsPendingBundle("song4"));
    EXPECT_EQ(queue->NumDownloads(), 3);
    EXPECT_EQ(ReadFile(data.File("song1")), Body("1"));

    released = true;
    ASSERT_TRUE(FramesUntil([&] { return Finished().size() == 5; }));
    for (int i = 0; i < 5; ++i) {
        const std::string name = "song" + std::to_string(i);
        EXPECT_EQ(FinishedCount(name), 1u) << name;
        EXPECT_EQ(ReadFile(data.File(name)), Body(std::to_string(i))) << name;
        EXPECT_FALSE(queue->IsDownloadingBundle(name) || queue->IsPendingBundle(name) ||
                     queue->IsErrorBundle(name));
    }
    for (const Report& r : Finished()) EXPECT_TRUE(r.result) << r.name;
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(DownloadManagerTest, AskingAgainForARunningOrWaitingBundleKeepsOneEntry) {
    for (int i = 0; i < 3; ++i) queue->Download("busy" + std::to_string(i), Url("/held", i));
    queue->Download("late", Url("/missing", 0));
    queue->Download("late", Url("/bundle", 7));  // the newest address wins, the place stays
    queue->Update();
    queue->Download("busy0", Url("/bundle", 9));  // running: nothing
    EXPECT_TRUE(queue->IsDownloadingBundle("busy0"));
    EXPECT_FALSE(queue->IsPendingBundle("busy0"));
    released = true;
    ASSERT_TRUE(FramesUntil([&] { return Finished().size() == 4; }));
    EXPECT_EQ(FinishedCount("late"), 1u);
    EXPECT_EQ(FinishedCount("busy0"), 1u);
    EXPECT_EQ(ReadFile(data.File("late")), Body("7"));
    EXPECT_EQ(ReadFile(data.File("busy0")), Body("0"));
    EXPECT_EQ(server.Count("/missing"), 0u);
}

TEST_F(DownloadManagerTest, ProgressIsReportedWhileTheBundleComes) {
    queue->Download("halves", server.Url("/halves"));
    ASSERT_TRUE(FramesUntil([&] {
        for (const Report& r : reports)
            if (!r.finished && r.progress >= 0.5f) return true;
        return false;
    }));
    for (const Report& r : reports) {
        EXPECT_FALSE(r.finished);
        EXPECT_LE(r.progress, 0.5f);
    }
    EXPECT_EQ(TempFiles().size(), 1u);
    EXPECT_FALSE(fs::exists(data.File("halves")));
    released = true;
    ASSERT_TRUE(FramesUntil([&] { return FinishedCount("halves") == 1; }));
    EXPECT_TRUE(Finished().front().result);
    EXPECT_EQ(ReadFile(data.File("halves")), std::string(1000, 'a') + std::string(1000, 'b'));
}

// A failure, in each way it comes, is reported once, keeps the bundle that was there, leaves
// no temporary file and waits in the error table for a retry, which uses a new temporary file.
TEST_F(DownloadManagerTest, AFailedDownloadKeepsTheOldBundleAndCanBeRetried) {
    struct Case {
        const char* what;
        std::string url;
    };
    const Case cases[] = {
        {"an HTTP error", server.Url("/missing")},
        {"a server that stalls", server.Url("/stall")},
        {"nobody listening", loopback::RefusedUrl("/bundle")},
        {"not a web address", "file:///etc/passwd"},
    };
    engine::HttpClient::Options stalling;
    stalling.stallSeconds = 1;
    MakeQueue(stalling);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "failing" + std::to_string(n++);
        { std::ofstream(data.File(name)) << "old bundle"; }
        reports.clear();
        queue->Download(name, c.url);
        ASSERT_TRUE(FramesUntil([&] { return FinishedCount(name) == 1; }));
        for (int i = 0; i < 5; ++i) Frame();
        ASSERT_EQ(FinishedCount(name), 1u);
        EXPECT_FALSE(Finished().front().result);
        EXPECT_TRUE(queue->IsErrorBundle(name));
        EXPECT_FALSE(queue->IsDownloadingBundle(name));
        EXPECT_FALSE(queue->IsPendingBundle(name));
        EXPECT_EQ(ReadFile(data.File(name)), "old bundle");
        EXPECT_TRUE(TempFiles().empty());
    }

    // The retry goes to the address kept for it; here the server has come round.
    server.Reply("/missing", 200, "fixed", "application/octet-stream");
    reports.clear();
    queue->ReDownloadErrorBundle("failing0");
    EXPECT_FALSE(queue->IsErrorBundle("failing0"));
    EXPECT_TRUE(queue->IsPendingBundle("failing0"));
    queue->ReDownloadErrorBundle("never-failed");  // nothing to retry
    EXPECT_FALSE(queue->IsPendingBundle("never-failed"));
    std::vector<std::string> temps;
    ASSERT_TRUE(FramesUntil([&] {
        for (const std::string& t : TempFiles()) temps.push_back(t);
        return FinishedCount("failing0") == 1;
    }));
    EXPECT_TRUE(Finished().front().result);
    EXPECT_EQ(ReadFile(data.File("failing0")), "fixed");
    // Four downloads before it: the retry's file is the fifth.
    for (const std::string& t : temps) EXPECT_EQ(t, "tmp_4");
}

TEST_F(DownloadManagerTest, NamesThatWouldLeaveTheDataFolderAreRefused) {
    const std::string outside = data.path() + "-outside";
    const char* names[] = {"../escaped",
                           "a/b",
                           "/tmp/abs",
                           "..",
                           ".",
                           ".hidden",
                           "x\\y",
                           "line\nbreak",
                           "",
                           "tmp_0",
                           "preferences.db",
                           "game.bin",
                           "bundle_manifest",
                           "CrossPromoData"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        reports.clear();
        queue->Download(name, Url("/bundle", 1));
        // Refused at once, and said so.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].finished);
        EXPECT_FALSE(reports[0].result);
        EXPECT_FALSE(queue->IsPendingBundle(name));
    }
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(server.Count("/bundle"), 0u);
    EXPECT_FALSE(fs::exists(data.path() + "/../escaped"));
    EXPECT_FALSE(fs::exists(outside));
    // A plain name of an odd shape is still a bundle.
    EXPECT_TRUE(DownloadManager::IsSafeBundleName("song 2 (remix)"));
    EXPECT_TRUE(DownloadManager::IsSafeBundleName("ñandú"));
}

TEST_F(DownloadManagerTest, ABundleThatCannotBePutInPlaceIsAFailure) {
    // A folder with something in it where the bundle's file goes: the rename cannot replace it.
    fs::create_directories(data.File("blocked/inside"));
    queue->Download("blocked", Url("/bundle", 3));
    ASSERT_TRUE(FramesUntil([&] { return FinishedCount("blocked") == 1; }));
    EXPECT_FALSE(Finished().front().result);
    EXPECT_TRUE(queue->IsErrorBundle("blocked"));
    EXPECT_TRUE(fs::is_directory(data.File("blocked/inside")));
    EXPECT_TRUE(TempFiles().empty());
}

}  // namespace
