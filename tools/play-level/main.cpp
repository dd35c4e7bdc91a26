// play-level: plays one song's level, in a window or headless with the steering bot, and
// prints one result line.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowSize.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"
#include "flow/PlaySession.h"
#include "gameplay/drive/DriveLevel.h"

namespace {

// Exit codes.
constexpr int kWin = 0;
// Also returned by a screenshot run whose picture was not saved.
constexpr int kCannotPlay = 1;
constexpr int kUsage = 2;
constexpr int kLoss = 3;
// The status main starts with; it stays when the loop ends with neither a result nor a screenshot
// request to answer.
constexpr int kNoResult = 4;

// Headless runs give up this long (song time) after the last note: the level is stuck.
constexpr double kGiveUpAfter = 60;

struct Options {
    DriveGame::PlaySession::Options session;
    bool headless = false;
    // Used only as the manual clock's step, 1.0 / fps: 60 gives about 0.0167 s of game time per
    // frame.
    int fps = 60;
    bool quiet = false;
    int width = 540, height = 960;
    std::string screenshot;  // the window's picture at shotTime seconds of song time, then stop
    double shotTime = 8;
};

void Usage(std::FILE* to) {
    std::fputs(
        "usage: play-level SONG DIFFICULTY [--headless] [--bot] [--beatmap FILE] [--fps N] [--quiet]\n"
        "                  [--size WxH] [--screenshot FILE [--shot-time S]]\n"
        "  SONG            a song bundle of assets/StreamingAssets/Songs (demo_song_1, ...); its level\n"
        "                  scene is assets/Scenes/SONG.json\n"
        "  DIFFICULTY      easy, normal, hard, insane, expert or expert_plus\n"
        "  --headless      no window and no sound device: the null renderer, the virtual audio device\n"
        "                  and a manual clock, as fast as the machine goes\n"
        "  --bot           the steering bot drives, writing the steering intent a drag would\n"
        "  --beatmap FILE  plays FILE in place of the song's own chart\n"
        "  --fps N         frames per second of song time when headless (default 60)\n"
        "  --quiet         no log lines on stderr\n"
        "  --size WxH      the window's size in pixels (default 540x960)\n"
        "  --screenshot F  in a window: saves the picture at --shot-time seconds of song time\n"
        "                  (default 8) as the PNG file F and stops there (exit 0, or 1 unsaved)\n"
        "Prints one line: win or loss, score, note results, best combo, checkpoints, coins, song\n"
        "time and wall time. Exit status: 0 win, 3 loss, 1 the level cannot be played, 2 usage,\n"
        "4 no result.\n",
        to);
}

// Needs exactly two bare words, the song first and the difficulty second; options may stand
// anywhere among them. "demo_song_1 easy" parses, "demo_song_1" alone does not. Neither name is
// checked here: a wrong one shows up when the session starts.
bool Parse(int argc, char** argv, Options& o) {
    int positional = 0;
    engine::CommandLine args(argc, argv);
    std::string_view a;
    while (args.Next(a)) {
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bot") {
            o.session.bot = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--screenshot") {
            if (!args.Text(o.screenshot)) return false;
        } else if (a == "--shot-time") {
            if (!args.Number(o.shotTime, 0, std::numeric_limits<double>::max())) return false;
        } else if (a == "--size") {
            if (!args.Text(v) || !engine::ParseWindowSize(v, o.width, o.height)) return false;
        } else if (a == "--beatmap") {
            if (!args.Text(o.session.beatmapFile)) return false;
        } else if (a == "--fps") {
            // The lower bound also keeps the later 1.0 / fps away from a division by zero; the
            // step stays between 0.001 s and 0.1 s.
            if (!args.Whole(o.fps, 10, 1000)) return false;
        } else if (a == "--help" || a == "-h") {
            Usage(stdout);
            std::exit(0);
        } else if (!a.empty() && a[0] == '-') {
            return false;
        } else if (positional == 0) {
            o.session.song = std::string(a);
            positional++;
        } else if (positional == 1) {
            o.session.difficulty = std::string(a);
            positional++;
        } else {
            return false;
        }
    }
    return positional == 2;
}

// Progress and settings go to a folder of their own, removed at the end: a level played
// here must not touch the player's saves.
class ScratchFolder {
public:
    // mkdtemp makes the folder and writes its unique name over the X's in the string's own buffer,
    // so tmpl must be a writable copy. On failure path stays empty, which main tests.
    ScratchFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "play-level-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    // The error_code form does not throw, so a folder that cannot be removed is left behind
    // without a message.
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        Usage(stderr);
        return kUsage;
    }
    // Checked after parsing, because the two options can come in either order.
    if (opt.headless && !opt.screenshot.empty()) {
        std::fputs("play-level: a screenshot needs a window\n", stderr);
        return kUsage;
    }
    if (opt.quiet) engine::Log::SetStderr(false);
    ScratchFolder scratch;
    // Must come before the folders are set: with an empty path the cache would become "/cache" at
    // the root of the disk.
    if (scratch.path.empty()) {
        std::fputs("play-level: cannot make a scratch folder\n", stderr);
        return kCannotPlay;
    }
    // The folders and the shared preferences are set up before the platform and session exist, so
    // what these store through them lands in the scratch folder.
    engine::Folders::SetPersistentData(scratch.path);
    engine::Folders::SetTemporaryCache(scratch.path + "/cache");
    engine::Preferences::OpenShared(scratch.path + "/" + engine::Preferences::kFileName);

    int status = kNoResult;
    {
        // This block bounds the life of the platform and the session. Both are destroyed at its
        // end, the session first, while the shared preferences are still open.
        engine::PlatformConfig pc;
        pc.headless = opt.headless;
        pc.width = opt.width;
        pc.height = opt.height;
        pc.headlessStep = 1.0 / opt.fps;
        pc.title = "play-level " + opt.session.song + " " + opt.session.difficulty;
        engine::Platform platform(pc);
        engine::World& world = platform.world();

        DriveGame::PlaySession session;
        std::string error;
        // Start is handed the frame tick so that it can run frames itself before the loop below
        // begins.
        if (!session.Start(
                opt.session, [&] { platform.Tick(); }, &error)) {
            std::fprintf(stderr, "play-level: %s\n", error.c_str());
            status = kCannotPlay;
        } else {
            // With a track ending at 120 s, a headless run gives up once song time passes 180 s.
            const double giveUp = session.GetLevel()->GetEndTrackTime() + kGiveUpAfter;
            bool shot = false;
            if (!opt.screenshot.empty()) {
                world.onRender.Add([&] {
                    const DriveGame::DriveLevel* level = session.GetLevel();
                    // Waits for the first rendered frame at or past shotTime; once a picture is
                    // saved, later frames are skipped.
                    if (shot || !level || level->GetTrackTime() < opt.shotTime) return;
                    engine::Image picture;
                    shot =
                        platform.renderer().ReadPixels(nullptr, picture) && picture.SavePng(opt.screenshot);
                    if (!shot)
                        std::fprintf(stderr, "play-level: could not save %s\n", opt.screenshot.c_str());
                    // Quits whether or not the picture was saved; shot carries the difference to
                    // the exit status.
                    world.Quit();
                });
            }
            // Taken after Start, so the wall time leaves out loading.
            const auto t0 = std::chrono::steady_clock::now();
            while (!session.IsOver() && !world.quitRequested()) {
                platform.Tick();
                const DriveGame::DriveLevel* level = session.GetLevel();
                // Only headless runs give up; in a window the loop goes on until the session is
                // over or a quit is asked for. Breaking out does not discard a result, as IsOver()
                // is asked again below.
                if (opt.headless && (!level || level->GetTrackTime() > giveUp)) break;
            }
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            // Comes first because the hook ends the run by quitting. A quit before the picture was
            // taken gives kCannotPlay, while a level that ends before shotTime falls through and
            // reports its result as usual.
            if (!opt.screenshot.empty() && world.quitRequested()) {
                status = shot ? kWin : kCannotPlay;
            } else if (session.IsOver()) {
                const auto result = session.GetResult();
                std::printf("%s\n", DriveGame::PlaySession::FormatResult(result, wall).c_str());
                status = result.won ? kWin : kLoss;
            } else {
                std::fputs("play-level: the level ended without a result\n", stderr);
            }
        }
    }
    // Closed before scratch goes out of scope, as its destructor deletes the folder holding the
    // preferences file.
    engine::Preferences::CloseShared();
    return status;
}
