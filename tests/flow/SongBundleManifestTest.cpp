// The song-bundle manifest: its file, the update rules, and the download hooks.
#include <gtest/gtest.h>

#include <set>

#include "flow/AppRig.h"
#include "flow/CatalogueReader.h"

namespace {

using apptest::AppRig;
using cataloguetest::ReadBytes;

// The whole file as one string, so that files are compared byte for byte.
std::string Text(const std::string& path) {
    auto b = ReadBytes(path);
    return std::string(b.begin(), b.end());
}

void WriteText(const std::string& path, const std::string& text) {
    cataloguetest::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Records what the application object forwards.
class FakeQueue : public BundleDownloadQueue {
public:
    void Download(const std::string& name, const std::string& url) override {
        queued.emplace_back(name, url);
    }
    void Update() override { updates++; }
    // This and the next two queries say yes to one name each, and to a different one, so a call
    // forwarded to the wrong query gives the wrong answer.
    bool IsDownloadingBundle(const std::string& name) const override { return name == "running"; }
    bool IsPendingBundle(const std::string& name) const override { return name == "waiting"; }
    bool IsErrorBundle(const std::string& name) const override { return name == "failed"; }
    void ReDownloadErrorBundle(const std::string& name) override { retried.push_back(name); }
    std::vector<std::pair<std::string, std::string>> queued;
    std::vector<std::string> retried;
    int updates = 0;
};

using SongBundleManifestTest = AppRig;

// "zeta" goes in before "alpha", so a file sorted by name would not match.
TEST_F(SongBundleManifestTest, TheFileListsEntriesInTheOrderTheyCameIn) {
    EXPECT_TRUE(app->UpdateSongBundleMap("zeta", "https://example.invalid/zeta", "h1"));
    EXPECT_TRUE(app->UpdateSongBundleMap("alpha", "https://example.invalid/alpha", "h2"));
    app->OnFinishDownloadingBundle("alpha", true);  // marks it cached and saves
    const std::string golden = Text(std::string(DG_TEST_FIXTURES) + "/appdata/bundle_manifest.json");
    EXPECT_EQ(Text(DataFile("bundle_manifest")), golden);

    // Read back at the next start.
    world.reset();
    // A new world and a new application object, so the entries checked below have to come from the
    // file that Init reads.
    world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.01));
    app = GameApplication::Create();
    app->Init();
    EXPECT_TRUE(app->HasCachedBundle("alpha"));
    EXPECT_FALSE(app->HasCachedBundle("zeta"));
    ASSERT_EQ(app->GetSongBundleMap().Size(), 2u);
    EXPECT_EQ(app->GetSongBundleMap().Items()[0].name, "zeta");
}

// The url field doubles as the state of a bundle: the word "cached" means downloaded, and
// otherwise it is the address to fetch from.
TEST_F(SongBundleManifestTest, UpdateRules) {
    struct Case {
        const char* what;
        const char* url;
        const char* hash;
        bool changed;
        const char* urlAfter;
    };
    // Each row starts from the entry {"song", "h", "cached"}.
    const Case cases[] = {
        {"nothing new", "https://a", "h", false, "cached"},
        {"only the address changed: still downloaded", "https://b", "h", false, "cached"},
        {"a new hash: to be downloaded again", "https://a", "h2", true, "https://a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BundleManifest m;
        m.items = {{"song", "h", "cached"}};
        // Puts the starting entry back, whatever the row before did to it.
        app->LoadSongBundleManifest(m);
        // The return value tells whether the entry changed. A new hash replaces "cached" with the
        // address; a new address under the same hash leaves "cached" alone, since the stored
        // bundle still matches.
        EXPECT_EQ(app->UpdateSongBundleMap("song", c.url, c.hash), c.changed);
        EXPECT_EQ(app->GetSongBundleMap().Find("song")->url, c.urlAfter);
        EXPECT_EQ(app->HasCachedBundle("song"), std::string(c.urlAfter) == "cached");
    }
    // Not downloaded yet: a new address replaces the old one.
    BundleManifest m;
    m.items = {{"song", "h", "https://a"}};
    app->LoadSongBundleManifest(m);
    // With an address in url instead of "cached", the same hash and a new address do count as a
    // change. Making the same call again changes nothing and returns false.
    EXPECT_TRUE(app->UpdateSongBundleMap("song", "https://b", "h"));
    EXPECT_EQ(app->GetSongBundleMap().Find("song")->url, "https://b");
    EXPECT_FALSE(app->UpdateSongBundleMap("song", "https://b", "h"));
}

TEST_F(SongBundleManifestTest, TheCatalogueUpdatesRemoteSongsAndSavesOnce) {
    // "Beta" of the fixture catalogue is remote, with the hash "b1".
    BundleManifest m;
    // "beta" carries the hash of the catalogue's "Beta", so the first catalogue finds nothing to
    // update. "old" has to come through both catalogues untouched.
    m.items = {{"beta", "b1", "cached"}, {"old", "x", "https://old"}};
    app->LoadSongBundleManifest(m);
    std::string error;
    auto c = CatalogueReader::ReadBytes(cataloguetest::Zip(cataloguetest::BaseEntries()), &error);
    ASSERT_TRUE(c) << error;
    app->SetCatalogue(*c);
    EXPECT_TRUE(app->HasCachedBundle("beta"));
    EXPECT_FALSE(std::filesystem::exists(DataFile("bundle_manifest")));  // nothing changed, nothing written

    // The hash goes from b1 to b2, so "cached" must give way to the address that follows "remote|"
    // in the song list.
    auto changed = CatalogueReader::ReadBytes(
        cataloguetest::Zip(cataloguetest::With(cataloguetest::BaseEntries(), "song_list",
                                               "{Beta}\nid=2\ndataPathAndroid=remote|https://new/beta\n"
                                               "dataHashAndroid=b2\ndifficulty=hard\nversion=1\n")),
        &error);
    ASSERT_TRUE(changed) << error;
    app->SetCatalogue(*changed);
    EXPECT_FALSE(app->HasCachedBundle("beta"));
    // SetCatalogue has saved the file itself. The full text also shows that "beta" was updated in
    // its place, ahead of "old".
    EXPECT_EQ(Text(DataFile("bundle_manifest")),
              "{\"items\":[{\"name\":\"beta\",\"hash\":\"b2\",\"url\":\"https://new/beta\"},"
              "{\"name\":\"old\",\"hash\":\"x\",\"url\":\"https://old\"}]}");
}

TEST_F(SongBundleManifestTest, DamagedFilesAreDeletedAndUnsafeNamesDropped) {
    struct Case {
        const char* what;
        const char* text;
        // Whether the file is still on disk after the load.
        bool kept;
        std::set<std::string> names;
    };
    // A file that does not parse or has the wrong shape is lost as a whole, while an unsafe name
    // costs just its own entry, so "good" survives. An object without items is a valid empty
    // manifest and stays.
    const Case cases[] = {
        {"not json", "{\"items\":[", false, {}},
        {"wrong shape", "{\"items\":{\"name\":\"a\"}}", false, {}},
        {"a number for a name", "{\"items\":[{\"name\":5}]}", false, {}},
        {"unsafe names dropped",
         "{\"items\":[{\"name\":\"../../evil\",\"hash\":\"h\",\"url\":\"cached\"},"
         "{\"name\":\"a/b\",\"url\":\"cached\"},{\"name\":\"good\",\"hash\":\"h\",\"url\":\"cached\"}]}",
         true,
         {"good"}},
        {"no items", "{}", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs the fixture's cycle by hand, so that no row sees the map or the file of the row
        // before.
        TearDown();
        SetUp();
        WriteText(DataFile("bundle_manifest"), c.text);
        engine::LogCapture log;
        app->LoadLocalSongBundleManifest();
        EXPECT_EQ(std::filesystem::exists(DataFile("bundle_manifest")), c.kept);
        std::set<std::string> names;
        for (const BundleItem& i : app->GetSongBundleMap().Items()) names.insert(i.name);
        EXPECT_EQ(names, c.names);
        // An error is due when the file was deleted or a name was dropped. The size of 1 picks out
        // the row with dropped names, the one row that expects a name at all; for "{}" both sides
        // are false. A new row with one good name and nothing dropped would need a different
        // condition.
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, !c.kept || c.names.size() == 1);
    }
}

TEST_F(SongBundleManifestTest, AFailedWriteKeepsTheOldManifest) {
    app->UpdateSongBundleMap("a", "https://a", "h");
    ASSERT_TRUE(app->SaveLocalSongBundleManifest());
    const std::string before = Text(DataFile("bundle_manifest"));
    app->UpdateSongBundleMap("b", "https://b", "h");
    {
        // The limit is the size of the old file, and the manifest with two entries is longer, so
        // the save cannot complete. The inner block keeps the limit to this one save.
        apptest::FileSizeLimit full(before.size());
        engine::LogCapture log;
        EXPECT_FALSE(app->SaveLocalSongBundleManifest());
        EXPECT_TRUE(log.Contains("cannot write bundle_manifest"));
    }
    // The old text must be there in full, neither cut short nor partly overwritten.
    EXPECT_EQ(Text(DataFile("bundle_manifest")), before);
}

TEST_F(SongBundleManifestTest, DownloadHooks) {
    auto owned = std::make_unique<FakeQueue>();
    // Kept because ownership moves to the application object on the next line. It is not to be
    // used once the queue is replaced by null further down.
    FakeQueue* queue = owned.get();
    app->SetDownloadManager(std::move(owned));
    app->UpdateSongBundleMap("song", "https://a", "h");

    app->DownloadBundle("song", "https://a");
    engine::LogCapture log;
    app->DownloadBundle("../song", "https://a");  // would name a file outside the folder
    // One pair: the unsafe name has to be stopped before it reaches the queue.
    EXPECT_EQ(queue->queued, (std::vector<std::pair<std::string, std::string>>{{"song", "https://a"}}));
    EXPECT_TRUE(log.Contains("unsafe bundle name"));
    EXPECT_TRUE(app->IsDownloadingBundle("running"));
    EXPECT_TRUE(app->IsPendingBundle("waiting"));
    EXPECT_TRUE(app->IsErrorBundle("failed"));
    EXPECT_FALSE(app->IsErrorBundle("song"));
    app->ReDownloadErrorBundle("failed");
    EXPECT_EQ(queue->retried, std::vector<std::string>{"failed"});
    world->Tick();
    world->Tick();
    // Each tick of the world passes one Update on to the queue.
    EXPECT_EQ(queue->updates, 2);

    std::vector<std::string> calls;
    // Its address identifies the owner of the callbacks, and the number pair tells them apart.
    // Unregistering takes the same address and pair again.
    int key = 0;
    app->RegisterFinishDownloadBundleCallback(
        "song", [&](bool ok) { calls.push_back(ok ? "song ok" : "song failed"); },
        engine::CallbackKey{&key, {1, 0}});
    app->RegisterFinishDownloadBundleCallback(
        "unlisted", [&](bool ok) { calls.push_back(ok ? "unlisted ok" : "unlisted failed"); },
        engine::CallbackKey{&key, {2, 0}});
    // 0.5 has an exact binary form, so the truncating cast gives 50 and the call is noted as "song
    // 50".
    app->RegisterUpdateDownloadBundleCallback(
        "song", [&](float p) { calls.push_back("song " + std::to_string(static_cast<int>(p * 100))); },
        engine::CallbackKey{&key, {3, 0}});

    app->OnUpdateDownloadingBundle("song", 0.5f);
    // A failure reaches the callback but leaves the entry as it was, so no manifest file is
    // written.
    app->OnFinishDownloadingBundle("song", false);  // the address stays
    EXPECT_FALSE(app->HasCachedBundle("song"));
    EXPECT_FALSE(std::filesystem::exists(DataFile("bundle_manifest")));
    app->OnFinishDownloadingBundle("song", true);
    EXPECT_TRUE(app->HasCachedBundle("song"));
    EXPECT_NE(Text(DataFile("bundle_manifest")).find("\"url\":\"cached\""), std::string::npos);
    app->OnFinishDownloadingBundle("unlisted", true);  // no entry: the callbacks still hear of it
    EXPECT_EQ(app->GetSongBundleMap().Find("unlisted"), nullptr);
    app->UnregisterFinishDownloadBundleCallback("song", engine::CallbackKey{&key, {1, 0}});
    // The callback for "song" has been removed, so this second success adds nothing: calls holds
    // "song ok" once.
    app->OnFinishDownloadingBundle("song", true);
    EXPECT_EQ(calls, (std::vector<std::string>{"song 50", "song failed", "song ok", "unlisted ok"}));

    // Without a queue nothing is downloading, and a request says so in the log.
    app->SetDownloadManager(nullptr);
    // The fake queue said yes to this very name, so the false now comes from having no queue.
    EXPECT_FALSE(app->IsDownloadingBundle("running"));
    app->DownloadBundle("song", "https://a");
    EXPECT_TRUE(log.Contains("no download queue"));
}

// The queue the application object sets up for itself: a bundle comes from the server, is
// stored under its name and marked downloaded, and the song rows hear of it.
TEST_F(SongBundleManifestTest, TheGamesOwnQueueDownloadsABundleAndMarksItCached) {
    loopback::Server server;
    server.Reply("/bundles/song", 200, "song bundle bytes");
    // Sets up the application's own queue, which is why no SetDownloadManager call is needed here.
    app->Init();
    // The entry must be there before the download ends, because finishing a bundle without one
    // marks nothing as cached.
    app->UpdateSongBundleMap("song", server.Url("/bundles/song"), "h");
    std::vector<std::string> calls;
    int key = 0;
    app->RegisterFinishDownloadBundleCallback(
        "song", [&](bool ok) { calls.push_back(ok ? "ok" : "failed"); }, engine::CallbackKey{&key, {1, 0}});
    app->DownloadBundle("song", server.Url("/bundles/song"));
    // Asked before the world ticks, so the bundle is still waiting.
    EXPECT_TRUE(app->IsPendingBundle("song"));
    // Both the shared HTTP client and the world are kept going, because the bytes arrive through
    // the one and the application hears of the end through the other.
    ASSERT_TRUE(loopback::PollUntil(
        engine::HttpClient::Shared(), [&] { return !calls.empty(); }, [&] { world->Tick(); }));
    EXPECT_EQ(calls, std::vector<std::string>{"ok"});
    EXPECT_TRUE(app->HasCachedBundle("song"));
    EXPECT_EQ(Text(DataFile("song")), "song bundle bytes");
}

TEST_F(SongBundleManifestTest, Paths) {
    // Both paths are plain joins of folder, slash and name, and a slash inside the name is kept.
    // That is why a bundle name such as "../song" has to be refused before it is used as a path.
    EXPECT_EQ(GameApplication::GetPersistentPath("song"), data + "/song");
    EXPECT_EQ(GameApplication::GetStreamingPath("Songs/a"), streaming + "/Songs/a");
}

}  // namespace
