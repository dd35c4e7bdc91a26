// Something other than a file where the game expects one of its files: a named pipe,
// a folder, a device, a socket, or a link to one. Every read comes back at once with an
// error that says what was found; none waits (a pipe without a writer would block an
// open for ever).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>

#include "engine/store/AtomicFile.h"

namespace fs = std::filesystem;
using engine::AtomicFile;

namespace {

constexpr auto kPrompt = std::chrono::seconds(2);

class AtomicFileForeignTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "foreign-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        if (socket_ >= 0) close(socket_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string Pipe(const std::string& name) {
        const std::string p = dir_ + "/" + name;
        EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
        return p;
    }
    std::string Socket(const std::string& name) {
        const std::string p = dir_ + "/" + name;
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (p.size() >= sizeof addr.sun_path) return {};
        std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
        if (bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return {};
        return p;
    }
    std::string Link(const std::string& name, const std::string& target) {
        const std::string p = dir_ + "/" + name;
        fs::create_symlink(target, p);
        return p;
    }

    std::string dir_;
    int socket_ = -1;
};

struct Outcome {
    bool returned = false;  // within kPrompt
    bool read = false;
    std::string error;
};

// The read runs on a thread; should it hang on a pipe, a writer that opens and closes the
// pipe lets it go, so the test itself never hangs.
template <class Read>
Outcome ReadPromptly(const std::string& path, Read read) {
    auto task = std::async(std::launch::async, [path, read] {
        std::string error;
        const bool ok = read(path, &error);
        return std::make_pair(ok, error);
    });
    Outcome out;
    if (task.wait_for(kPrompt) == std::future_status::ready) {
        out.returned = true;
    } else {
        int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    }
    auto [ok, error] = task.get();
    out.read = ok;
    out.error = error;
    return out;
}

TEST_F(AtomicFileForeignTest, ForeignFilesAreRefusedAtOnceAndNamed) {
    const std::string file = dir_ + "/game.bin";
    { std::ofstream(file) << "saved"; }
    struct Case {
        const char* what;
        std::string path;
        const char* kind;  // part of the error text; null for a file that reads
    };
    std::vector<Case> cases = {
        {"a named pipe", Pipe("game.bin.pipe"), "a named pipe"},
        {"a link to a named pipe", Link("data.db", dir_ + "/game.bin.pipe"), "a named pipe"},
        {"a folder", (fs::create_directory(dir_ + "/beatmap.txt"), dir_ + "/beatmap.txt"), "a folder"},
        {"a device", "/dev/null", "a character device"},
        {"a link to a device", Link("zero", "/dev/zero"), "a character device"},
        {"a link to a regular file", Link("game.link", file), nullptr},
        {"a regular file", file, nullptr},
    };
    if (std::string s = Socket("sock"); !s.empty()) cases.push_back({"a socket", s, "a socket"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto text = [](const std::string& p, std::string* e) {
            return AtomicFile::ReadText(p, 1 << 20, e).has_value();
        };
        const auto bytes = [](const std::string& p, std::string* e) {
            return AtomicFile::ReadBytes(p, 1 << 20, e).has_value();
        };
        for (const Outcome& o : {ReadPromptly(c.path, text), ReadPromptly(c.path, bytes)}) {
            EXPECT_TRUE(o.returned) << "the read waited";
            EXPECT_EQ(o.read, c.kind == nullptr) << o.error;
            if (c.kind) {
                EXPECT_NE(o.error.find("not a regular file"), std::string::npos) << o.error;
                EXPECT_NE(o.error.find(c.kind), std::string::npos) << o.error;
                EXPECT_NE(o.error.find(c.path), std::string::npos) << o.error;
            }
        }
    }
    // Nothing was created or changed on the way.
    EXPECT_TRUE(fs::is_fifo(dir_ + "/game.bin.pipe"));
    EXPECT_TRUE(fs::is_directory(dir_ + "/beatmap.txt"));
}

TEST_F(AtomicFileForeignTest, ForeignKindNamesWhatIsThere) {
    const std::string file = dir_ + "/f";
    std::ofstream(file) << "x";
    EXPECT_EQ(AtomicFile::ForeignKind(file), std::nullopt);
    EXPECT_EQ(AtomicFile::ForeignKind(dir_ + "/missing"), std::nullopt);
    EXPECT_EQ(AtomicFile::ForeignKind(dir_), "a folder");
    EXPECT_EQ(AtomicFile::ForeignKind(Pipe("p")), "a named pipe");
    EXPECT_EQ(AtomicFile::ForeignKind("/dev/null"), "a character device");
}

TEST_F(AtomicFileForeignTest, KeepAsideNeverOverwritesAnEarlierCopy) {
    const std::string file = dir_ + "/game.bin";
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        std::ofstream(file, std::ios::trunc) << "damaged " << i;
        std::string aside, error;
        ASSERT_TRUE(AtomicFile::KeepAside(file, ".damaged", AtomicFile::Aside::Move, &aside, &error))
            << error;
        EXPECT_FALSE(fs::exists(file));
        names.push_back(aside);
    }
    EXPECT_EQ(names, (std::vector<std::string>{file + ".damaged", file + ".damaged.1", file + ".damaged.2"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(AtomicFile::ReadText(names[i]), "damaged " + std::to_string(i));

    // A link keeps the file where it was as well.
    std::ofstream(file, std::ios::trunc) << "still here";
    std::string aside;
    ASSERT_TRUE(AtomicFile::KeepAside(file, ".damaged", AtomicFile::Aside::Link, &aside));
    EXPECT_EQ(aside, file + ".damaged.3");
    EXPECT_EQ(AtomicFile::ReadText(file), "still here");
    EXPECT_EQ(AtomicFile::ReadText(aside), "still here");
}

}  // namespace
