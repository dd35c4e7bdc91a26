/*
 * Checks ZipArchive against real archives that the fixture writes with libzip into a temporary
 * folder. Make() creates a file, Bytes() loads it back, and the tests open it by path or from
 * memory, sometimes after altering the bytes. They cover lookup without regard to case, the
 * caller's limits on entry count and size, entries that hold more than their headers say, and
 * inputs that are damaged or not regular files. Refusals are checked by their message as well as
 * their result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/data/ZipArchive.h"
#include "support/TempDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string name;
    std::string data;
    bool stored = false;  // no compression
};

class ZipArchiveTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test writes to a path built
    // from an empty folder name.
    void SetUp() override { ASSERT_FALSE(scratch_.path().empty()); }

    // Writes the entries in the order given, so an entry's position in the vector is its index in
    // the archive. An existing file of the same name is replaced.
    std::string Make(const std::string& file, const std::vector<Entry>& entries) {
        std::string path = (dir_ / file).string();
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(z, nullptr);
        for (const Entry& e : entries) {
            // The final 0 leaves the buffer with the caller: libzip neither copies nor frees it.
            // It reads the data in zip_close(), so the entries must live until then, which they do
            // as the caller's argument.
            zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
            zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
            EXPECT_GE(index, 0) << zip_strerror(z);
            if (e.stored) zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }

    static std::vector<std::uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    testsupport::TempFolder scratch_{"dg-zip"};
    // Has to stay declared after scratch_, because members are initialised in that order and this
    // one takes its path from it.
    const fs::path dir_{scratch_.path()};
};

// The order matters to the tests: song_list is expected at index 1.
const std::vector<Entry> kCatalogue = {
    {"game_params", "levelCoin=10\n"},
    {"song_list", "{intro}\nid=1\n"},
    {"car_list", std::string(5000, 'c')},
};

TEST_F(ZipArchiveTest, FindsEntriesWithoutRegardToCaseFromFileAndMemory) {
    std::string path = Make("data.db", kCatalogue);
    std::string error;
    auto fromFile = ZipArchive::OpenFile(path, &error);
    ASSERT_TRUE(fromFile) << error;
    auto fromMemory = ZipArchive::OpenMemory(Bytes(path), &error);
    ASSERT_TRUE(fromMemory) << error;

    // The same checks run on both archives, so opening from a file and from memory cannot drift
    // apart.
    for (ZipArchive* zip : {fromFile.get(), fromMemory.get()}) {
        EXPECT_EQ(zip->EntryCount(), 3u);
        EXPECT_EQ(zip->Find("SONG_LIST"), 1u);
        EXPECT_EQ(*zip->ReadText("Song_List"), "{intro}\nid=1\n");
        EXPECT_EQ(*zip->ReadText("car_list"), std::string(5000, 'c'));
        EXPECT_FALSE(zip->Contains("hat_list"));
        EXPECT_FALSE(zip->Read("hat_list", &error));
        EXPECT_NE(error.find("no entry hat_list"), std::string::npos) << error;
    }
}

TEST_F(ZipArchiveTest, TheFirstOfEntriesDifferingOnlyInCaseWins) {
    std::string path = Make("case.zip", {{"Data", "first"}, {"data", "second"}});
    auto zip = ZipArchive::OpenFile(path);
    ASSERT_TRUE(zip);
    EXPECT_EQ(*zip->ReadText("DATA"), "first");
    EXPECT_EQ(*zip->ReadText("data"), "first");
    EXPECT_EQ(zip->EntryName(1), "data");
    // Names that differ just in case hide the later entry from lookup by name; its index still
    // reaches it.
    auto second = zip->ReadIndex(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(std::string(second->begin(), second->end()), "second");
}

TEST_F(ZipArchiveTest, EntryCountAndSizeAreBounded) {
    std::string path = Make("data.db", kCatalogue);
    std::string error;
    ZipArchive::Limits fewEntries;
    fewEntries.maxEntries = 2;
    EXPECT_FALSE(ZipArchive::OpenFile(path, fewEntries, &error));
    EXPECT_NE(error.find("3 entries (at most 2)"), std::string::npos) << error;

    ZipArchive::Limits small;
    // The size limit applies when an entry is read, not when the archive is opened. The archive
    // therefore opens, the 13 bytes of song_list can be read, and the 5000 bytes of car_list are
    // refused.
    small.maxEntryBytes = 100;
    auto zip = ZipArchive::OpenFile(path, small, &error);
    ASSERT_TRUE(zip) << error;
    EXPECT_TRUE(zip->Read("song_list"));
    EXPECT_FALSE(zip->Read("car_list", &error));
    EXPECT_NE(error.find("5000 bytes (at most 100)"), std::string::npos) << error;
}

// An entry whose headers claim fewer bytes than its data holds: reading stops at the
// claimed size instead of inflating whatever the data gives.
TEST_F(ZipArchiveTest, DataLongerThanItsRecordedSizeIsRefused) {
    for (bool stored : {false, true}) {
        std::vector<std::uint8_t> bytes = Bytes(Make("lie.zip", {{"big", std::string(100000, 'a'), stored}}));
        // Overwrites the size field of each header that starts with the signature. The field is
        // four bytes, low byte first, so 10 is written as 0A 00 00 00.
        auto patch = [&](const char* signature, size_t sizeOffset) {
            for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
                if (std::equal(signature, signature + 4, bytes.begin() + std::ptrdiff_t(i))) {
                    bytes[i + sizeOffset] = 10;  // uncompressed size := 10
                    for (size_t k = 1; k < 4; ++k) bytes[i + sizeOffset + k] = 0;
                }
            }
        };
        // The size is recorded in two places. Both are changed alike so that the archive still
        // opens and the mismatch with the data comes to light on reading.
        patch("PK\x03\x04", 22);  // local header
        patch("PK\x01\x02", 24);  // central directory
        std::string error;
        auto zip = ZipArchive::OpenMemory(bytes, &error);
        ASSERT_TRUE(zip) << error;
        EXPECT_FALSE(zip->Read("big", &error)) << (stored ? "stored" : "deflated");
        EXPECT_NE(error.find("more data than its recorded size"), std::string::npos) << error;
    }
}

TEST_F(ZipArchiveTest, DamagedArchivesAreRefused) {
    std::vector<std::uint8_t> good = Bytes(Make("data.db", kCatalogue));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // The end record of a zip without a comment is 22 bytes long. Cutting off 10 bytes destroys
    // it; keeping those 22 alone leaves a valid end record that points to a directory which is not
    // there.
    std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"not a zip", std::vector<std::uint8_t>(200, 'x'), "Not a zip archive"},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 10), "Not a zip archive"},
        {"directory only", std::vector<std::uint8_t>(good.end() - 22, good.end()), "inconsistent"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ZipArchive::OpenMemory(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(ZipArchive::OpenFile((dir_ / "missing.zip").string(), &error));
    EXPECT_NE(error.find("missing.zip"), std::string::npos) << error;
    std::ofstream((dir_ / "empty.db").string()).close();  // what a failed copy can leave
    EXPECT_FALSE(ZipArchive::OpenFile((dir_ / "empty.db").string(), &error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
    // Opening a named pipe would wait for a writer for ever; a folder is no archive either.
    ASSERT_EQ(mkfifo((dir_ / "pipe.bundle").c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder.bundle");
    for (const char* name : {"pipe.bundle", "folder.bundle"}) {
        EXPECT_FALSE(ZipArchive::OpenFile((dir_ / name).string(), &error)) << name;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
