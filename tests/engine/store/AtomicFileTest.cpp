/*
 * Exercises AtomicFile's whole-file writes and bounded reads on real files in a scratch folder.
 * After writes, the tests look at the folder's listing as well as the content, since a stray
 * temporary file would show only there. The failing write runs in a forked child, so its file size
 * limit never touches the test process; the parent waits for it, then inspects the folder both
 * share.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/AtomicFile.h"
#include "support/TempDataFolder.h"

namespace fs = std::filesystem;
using engine::AtomicFile;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }

    // Names that start with a dot are listed too, so a hidden temporary file cannot escape the
    // comparison. The iteration order is unspecified, which does not matter while one name is
    // expected.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        return names;
    }

    testsupport::TempFolder scratch_{"atomic-test"};
    // Members are initialised in declaration order, so scratch_ has to stay above the two that
    // read from it.
    const std::string& dir_ = scratch_.path();
    const std::string path_ = scratch_.File("game.bin");
};

TEST_F(AtomicFileTest, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(AtomicFile::Write(path_, std::string(10000, 'a')));
    // Shorter than the first write on purpose: overwriting in place without truncating would leave
    // 9995 of the 10000 'a's behind "short".
    ASSERT_TRUE(AtomicFile::Write(path_, std::string_view("short")));
    EXPECT_EQ(AtomicFile::ReadText(path_), "short");

    // Zero bytes in front and at the end would be lost if the data passed through a C string.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 0xff, 0};
    ASSERT_TRUE(AtomicFile::Write(path_, std::span<const std::uint8_t>(bytes)));
    EXPECT_EQ(AtomicFile::ReadBytes(path_), bytes);

    ASSERT_TRUE(AtomicFile::Write(path_, std::string_view()));
    EXPECT_EQ(AtomicFile::ReadText(path_), "");
    EXPECT_EQ(Entries(), std::vector<std::string>{"game.bin"});
}

TEST_F(AtomicFileTest, OldContentSurvivesAWriteThatFailsHalfway) {
    ASSERT_TRUE(AtomicFile::Write(path_, std::string_view("old save")));
    // The child may write at most 4 KiB per file, so the 1 MiB write fails part way
    // through the temporary file (this works even for root, unlike a read-only folder).
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills a process that exceeds its file size limit. Ignored, it
        // lets the system call fail instead, so Write gets to clean up and report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        std::string error;
        bool ok = AtomicFile::Write(path_, std::string(1 << 20, 'n'), &error);
        _exit(ok ? 1 : (error.empty() ? 2 : 0));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported success, 2: no error text, 3: no limit";
    EXPECT_EQ(AtomicFile::ReadText(path_), "old save");
    EXPECT_EQ(Entries(), std::vector<std::string>{"game.bin"});
}

TEST_F(AtomicFileTest, WriteIntoAMissingFolderFails) {
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(dir_ + "/missing/game.bin", std::string_view("x"), &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(AtomicFileTest, ReadIsBounded) {
    ASSERT_TRUE(AtomicFile::Write(path_, std::string(100, 'x')));
    struct Case {
        const char* name;
        std::string path;
        size_t maxBytes;
        bool ok;
    };
    const Case cases[] = {
        {"exactly the bound", path_, 100, true}, {"one byte over", path_, 99, false},
        {"zero bound", path_, 0, false},         {"missing", dir_ + "/none", 1000, false},
        {"a folder", dir_, 1000, false},
    };
    for (auto& c : cases) {
        std::string error;
        auto text = AtomicFile::ReadText(c.path, c.maxBytes, &error);
        EXPECT_EQ(text.has_value(), c.ok) << c.name;
        EXPECT_EQ(error.empty(), c.ok) << c.name << ": " << error;
        if (text) {
            EXPECT_EQ(*text, std::string(100, 'x'));
        }
    }
}

TEST_F(AtomicFileTest, ReadOfAFileWithoutASizeIsStillBounded) {
    // Files of the /proc kind report size 0 and have content; the bound must hold.
    std::ifstream probe("/proc/self/status");
    if (!probe) GTEST_SKIP() << "no /proc";
    std::string error;
    // With a reported size of 0, a check of the size alone would accept this file (0 is under 10),
    // so the bytes really read must be counted.
    EXPECT_FALSE(AtomicFile::ReadText("/proc/self/status", 10, &error));
    EXPECT_FALSE(error.empty());
    auto whole = AtomicFile::ReadText("/proc/self/status", 1 << 20);
    ASSERT_TRUE(whole);
    EXPECT_NE(whole->find("Name:"), std::string::npos);
}

}  // namespace
