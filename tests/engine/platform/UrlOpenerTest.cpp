// Opening addresses: what goes to xdg-open and with which argument vector, what is refused,
// the store link shown as a toast, and a real start of a stand-in xdg-open that proves no
// shell reads the address.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Toast.h"
#include "engine/platform/UrlOpener.h"
#include "support/FrameRunner.h"
#include "support/TempDataFolder.h"

namespace engine {
namespace {

// Replaces the launcher with one that records the argument vectors, so these tests start no
// program.
class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        // The launcher captures this fixture, so TearDown has to reset it before the fixture is
        // gone.
        UrlOpener::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return launchWorks;
        });
    }
    void TearDown() override {
        UrlOpener::ResetLauncher();
        Log::SetStderr(true);
    }
    std::vector<std::vector<std::string>> launched;
    // What the recording launcher reports back. False stands for a program that could not be
    // started, which Open turns into Failed.
    bool launchWorks = true;
};

TEST_F(UrlOpenerTest, WebAndMailAddressesGoToXdgOpenAsOneArgument) {
    // The schemes are matched without regard to case, and the last address is full of characters a
    // shell would act on. All of them have to arrive unchanged.
    const char* addresses[] = {
        "https://example.com/page?a=1&b=2",
        "HTTP://example.com",
        "mailto:support@example.com?subject=Hi%20there&body=a%0Ab",
        "https://example.com/$(touch%20x);`id`|cat",
    };
    for (const char* a : addresses) {
        SCOPED_TRACE(a);
        // Emptied in each round, so that the size of 1 below counts the launches of this address
        // alone.
        launched.clear();
        EXPECT_EQ(UrlOpener::Open(a), UrlOpener::Result::Launched);
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", a}));
    }
    launchWorks = false;
    EXPECT_EQ(UrlOpener::Open("https://example.com"), UrlOpener::Result::Failed);
}

TEST_F(UrlOpenerTest, AnythingElseIsRefusedAndNothingStarts) {
    // The prefix has 20 characters, so this is 20 over the limit whatever the limit is.
    const std::string tooLong = "https://example.com/" + std::string(UrlOpener::kMaxLength, 'a');
    // The entries are std::string because one holds a zero byte. Its length of 22 is given by
    // hand: 20 characters, the zero and the x. As a C string it would end at the zero and look
    // like a valid address.
    const std::string refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "/usr/bin/xterm",
        "--help",
        "-e https://example.com",
        "https://example.com/a b",
        "https://example.com/\nsecond",
        std::string("https://example.com/\0x", 22),
        "http:",
        "https:/no-host",
        "https:///path",
        "mailto:",
        "market:",
        "ftp://example.com",
        tooLong,
    };
    for (const std::string& a : refused) {
        // Cut short so that the overlong address does not fill the failure message.
        SCOPED_TRACE(a.substr(0, 60));
        EXPECT_EQ(UrlOpener::Open(a), UrlOpener::Result::Refused);
    }
    // The list is not cleared between addresses, so this one check covers the whole loop.
    EXPECT_TRUE(launched.empty());
}

TEST_F(UrlOpenerTest, AStoreLinkIsShownAsAToastAndLaunchesNothing) {
    testsupport::TempDataFolder data("dg-opener");
    Resources::SetAssetsRoot(DG_ASSETS_DIR);
    PlatformConfig pc;
    pc.headless = true;
    // Gives the test its frames: the loop at the end ticks it until the toast's time is over.
    Platform platform(pc);
    LogCapture log;
    const std::string link = "market://details?id=com.example.game";
    EXPECT_EQ(UrlOpener::Open(link), UrlOpener::Result::StoreShown);
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(log.Contains(link));
    EXPECT_EQ(Toast::Current(), "Store page: " + link);
    // A second message takes the same toast's place.
    EXPECT_EQ(UrlOpener::Open("market://details?id=com.example.other"), UrlOpener::Result::StoreShown);
    EXPECT_EQ(Toast::Current(), "Store page: market://details?id=com.example.other");
    // It goes after its time.
    const double until = Time::realtimeSinceStartup() + Toast::SHOW_SECONDS + 0.5;
    while (Time::realtimeSinceStartup() < until) platform.Tick();
    // The wait runs on real time with half a second to spare, so this test takes a little longer
    // than the toast is shown. Empty text means no toast is up.
    EXPECT_EQ(Toast::Current(), "");
}

// The default launcher, for real: a stand-in xdg-open on PATH writes the arguments it got,
// one a line. A shell would have run the $(...) and the backquotes.
TEST(UrlOpenerSpawn, StartsTheProgramWithTheAddressAsItsOnlyArgument) {
    // Uses no fixture, since the recording launcher would keep the program from starting.
    testsupport::TempFolder dir("dg-xdg-open");
    const std::string out = dir.File("args");
    const std::string marker = dir.File("ran-by-a-shell");
    {
        std::ofstream script(dir.File("xdg-open"));
        // The script writes the number of arguments first and then each on its own line. An
        // address split in two would give a count of 2 and an extra line.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out << "'\n";
    }
    ::chmod(dir.File("xdg-open").c_str(), 0755);
    // The value is copied before PATH is changed, because setenv may invalidate the pointer that
    // getenv returned.
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.path() + ":" + savedPath).c_str(), 1);
    const std::string address = "https://example.com/?q=$(touch%20" + marker + ")&r=`touch%20" + marker + "`";
    // Makes sure the default launcher is in place, whatever ran before.
    UrlOpener::ResetLauncher();
    EXPECT_EQ(UrlOpener::Open(address), UrlOpener::Result::Launched);
    ::setenv("PATH", savedPath.c_str(), 1);
    std::string got;
    // The script is a process of its own and may finish after Open has returned, so its output is
    // polled for. A file that does not exist yet reads as empty text and the wait goes on.
    EXPECT_TRUE(testsupport::RunFramesUntil([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); },
                                            [&] {
                                                std::ifstream in(out);
                                                got.assign(std::istreambuf_iterator<char>(in), {});
                                                return got.size() > address.size();
                                            }));
    EXPECT_EQ(got, "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace engine
