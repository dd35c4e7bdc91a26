// Fetching the game data archive: the shipped copy, the device copy and downloads from a
// fake service on the loopback address. A downloaded archive replaces the device copy
// only when it reads whole; otherwise the old copy stays and the log says why.
#include <gtest/gtest.h>

#include "flow/AppRig.h"
#include "shell/orvane/OfflineData.h"

namespace {

using apptest::AppRig;
using cataloguetest::BaseEntries;
using cataloguetest::ReadBytes;
using cataloguetest::With;
using cataloguetest::WriteBytes;
using cataloguetest::Zip;

// Puts the device into a chosen starting state, runs LoadGameData and checks everything it may
// change: the catalogue, the bytes of data.db, the "DatabaseURL" key, the requests sent and the
// log. Two readable archives with different songs tell the sources apart, Alpha standing for the
// shipped one and Gamma for the one the server offers. The table names archives by Copy and
// addresses by path, and the fixture turns both into real bytes and URLs once the server is up.
enum class Copy { NONE, SHIPPED, OTHER, GARBAGE };

class GameDataLoadTest : public AppRig {
protected:
    void SetUp() override {
        AppRig::SetUp();
        shipped = Zip(BaseEntries());  // its songs: Alpha, Beta
        // Replaces the song list and keeps the other entries, so this archive reads as well as the
        // shipped one and differs in its songs.
        other = Zip(With(BaseEntries(), "song_list", "{Gamma}\nid=9\ndifficulty=hard\nversion=1\n"));
        WriteBytes(streaming + "/data.db", shipped);
        server.Reply("/good", 200, std::string(other.begin(), other.end()));
        server.Reply("/bad", 200, "this is not an archive");
        server.Reply("/gone", 404, "no");
    }
    // Serves both for writing the starting file and for the bytes expected afterwards. NONE gives
    // an empty vector, which the test never writes: no file and an empty file are different
    // starting points.
    std::vector<uint8_t> Bytes(Copy c) const {
        switch (c) {
            case Copy::SHIPPED:
                return shipped;
            case Copy::OTHER:
                return other;
            case Copy::GARBAGE:
                return std::vector<uint8_t>(300, 0x50);
            default:
                return {};
        }
    }
    // The table cannot hold full addresses because they come from the running server. "refused"
    // gives an address where no connection is accepted, so the download fails without any HTTP
    // answer.
    std::string Address(const std::string& path) const {
        if (path.empty()) return "";
        if (path == "refused") return loopback::RefusedUrl("/db");
        return server.Url(path);
    }

    loopback::Server server;
    std::vector<uint8_t> shipped, other;
};

TEST_F(GameDataLoadTest, WhereTheCataloguesComeFrom) {
    struct Case {
        const char* what;
        const char* stored;  // "DatabaseURL" before; null for none; "@" + path for that address
        Copy device;         // the device copy before
        const char* url;     // the configured address: "" none, a server path, or "refused"
        const char* song;    // a song the catalogue then has
        Copy deviceAfter;
        const char* storedAfter;  // null: the key is gone
        size_t requests;
        const char* logged;  // part of an error line; null for no error line
    };
    const Case cases[] = {
        {"first start without an address", nullptr, Copy::NONE, "", "Alpha", Copy::SHIPPED, "local_6", 0,
         nullptr},
        {"a later start reads the device copy", "local_6", Copy::OTHER, "", "Gamma", Copy::OTHER, "local_6",
         0, nullptr},
        {"no address after a downloaded archive", "@/good", Copy::OTHER, "", "Alpha", Copy::SHIPPED,
         "local_6", 0, nullptr},
        {"a damaged device copy", "local_6", Copy::GARBAGE, "", "Alpha", Copy::SHIPPED, "local_6", 0,
         "the device copy"},
        {"a new address is downloaded and swapped in", "local_6", Copy::SHIPPED, "/good", "Gamma",
         Copy::OTHER, "@/good", 1, nullptr},
        {"the same address again asks nothing", "@/good", Copy::OTHER, "/good", "Gamma", Copy::OTHER,
         "@/good", 0, nullptr},
        {"the same address with a damaged copy downloads again", "@/good", Copy::GARBAGE, "/good", "Gamma",
         Copy::OTHER, "@/good", 1, "the device copy"},
        {"a bad archive keeps the device copy", "local_6", Copy::SHIPPED, "/bad", "Alpha", Copy::SHIPPED,
         nullptr, 1, "not a readable archive"},
        {"an HTTP error keeps the device copy", "@/old", Copy::OTHER, "/gone", "Gamma", Copy::OTHER, nullptr,
         1, "/gone is not used"},
        {"no server keeps the device copy", "local_6", Copy::OTHER, "refused", "Gamma", Copy::OTHER, nullptr,
         0, "is not used"},
        {"a bad archive and no device copy take the shipped one", nullptr, Copy::NONE, "/bad", "Alpha",
         Copy::SHIPPED, "local_6", 1, "not a readable archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so each case first takes that state down and
        // builds a new one. The last case is left set up for the framework's own TearDown.
        TearDown();
        SetUp();
        // "@/good" becomes the server's URL for /good, other text stays as it is. The pointer must
        // not be null; both callers check that first.
        auto expand = [&](const char* v) { return v[0] == '@' ? server.Url(v + 1) : std::string(v); };
        if (c.stored) Orvane::OfflineData::SetString("DatabaseURL", expand(c.stored));
        if (c.device != Copy::NONE) WriteBytes(DataFile("data.db"), Bytes(c.device));
        app->DatabaseUrl = Address(c.url);

        auto asked = [&] {
            size_t n = 0;
            for (const char* p : {"/good", "/bad", "/gone"}) n += server.Count(p);
            return n;
        };
        // The server is a member and is not rebuilt by SetUp, so its counts run on from case to
        // case: /good is asked for in the fifth case and again in the seventh. Only the difference
        // belongs to this case.
        const size_t before = asked();
        engine::LogCapture log;
        Run(app->LoadGameData());

        EXPECT_TRUE(app->HasGameData());
        EXPECT_NE(app->GetSongData(c.song), nullptr);
        EXPECT_EQ(ReadBytes(DataFile("data.db")), Bytes(c.deviceAfter));
        if (c.storedAfter) {
            EXPECT_EQ(Orvane::OfflineData::GetString("DatabaseURL"), expand(c.storedAfter));
        } else {
            // After a failed download that leaves the old copy in use, no address is remembered,
            // so the next start finds none equal to the configured one.
            EXPECT_FALSE(Orvane::OfflineData::ContainsKey("DatabaseURL"));
        }
        EXPECT_EQ(asked() - before, c.requests);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        }
    }
}

TEST_F(GameDataLoadTest, WithoutAnyReadableArchiveTheCataloguesStayEmpty) {
    // Overwrites the good archive SetUp put there. With no device copy and no address, nothing
    // else is left to read.
    WriteBytes(streaming + "/data.db", std::vector<uint8_t>(10, 1));
    engine::LogCapture log;
    Run(app->LoadGameData());
    EXPECT_FALSE(app->HasGameData());
    EXPECT_TRUE(app->GetSongList().empty());
    EXPECT_TRUE(log.Contains("no game data archive could be read"));
    // The unreadable shipped archive must not be left behind as the device copy.
    EXPECT_FALSE(std::filesystem::exists(DataFile("data.db")));
}

TEST_F(GameDataLoadTest, InitGameDataReadsAFile) {
    WriteBytes(DataFile("x.db"), other);
    EXPECT_TRUE(app->InitGameData(DataFile("x.db")));
    EXPECT_NE(app->GetSongData("Gamma"), nullptr);
    // The capture starts after the good load, so the one error counted below belongs to the
    // missing file.
    engine::LogCapture log;
    EXPECT_FALSE(app->InitGameData(DataFile("missing.db")));
    EXPECT_NE(app->GetSongData("Gamma"), nullptr);  // what was there stays
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
