// drivegame: the game in a window, or headless for tests and smoke runs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/GameStart.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowSize.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "flow/Boot.h"

namespace {

// One field for each flag that carries a setting. Parse overwrites just the fields whose flags
// appear, so the values here are what a bare command line gets.
struct Options {
    bool headless = false;
    // At 0 the run has no set length as far as main is concerned, and the check for the first
    // screen is skipped.
    long frames = 0;
    std::string dataDir;
    std::string scene;
    std::string screenshot;  // saved after the last frame (--frames), for checks under Xvfb
    int width = 540, height = 960;
    bool frameCap = true;
};

void Usage() {
    std::puts(
        "usage: drivegame [--headless] [--frames N] [--data-dir DIR] [--scene NAME] [--size WxH]\n"
        "                 [--no-frame-cap] [--screenshot F]\n"
        "  --headless      no window and no sound device (null renderer, virtual audio, manual clock)\n"
        "  --frames N      stop after N frames; exit 1 if the start-up had not reached its first\n"
        "                  screen (the login screen, the song list or the first song) by then\n"
        "  --data-dir DIR  folder for saved progress and settings\n"
        "  --scene NAME    load assets/Scenes/NAME.json\n"
        "  --screenshot F  save the last frame as a PNG (with --frames)\n"
        "  --size WxH      the window's size in pixels (default 540x960)\n"
        "  --no-frame-cap  no vsync and no frame pacing: frames as fast as they are drawn");
}

// Stops at the first unknown flag or bad value and returns false, leaving the fields set so far as
// they are; main then prints the usage text and exits with 2.
bool Parse(int argc, char** argv, Options& o) {
    engine::CommandLine args(argc, argv);
    std::string_view a;
    while (args.Next(a)) {
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!args.Whole(o.frames)) return false;
        } else if (a == "--data-dir") {
            if (!args.Text(o.dataDir)) return false;
        } else if (a == "--scene") {
            if (!args.Text(o.scene)) return false;
        } else if (a == "--screenshot") {
            if (!args.Text(o.screenshot)) return false;
        } else if (a == "--no-frame-cap") {
            o.frameCap = false;
        } else if (a == "--size") {
            if (!args.Text(v) || !engine::ParseWindowSize(v, o.width, o.height)) return false;
        } else if (a == "--help" || a == "-h") {
            // Flags are read left to right, so help ends the process with 0 unless a bad flag came
            // first: "--bogus --help" exits with 2.
            Usage();
            std::exit(0);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        Usage();
        return 2;
    }
    // The frame count and the screenshot path are not handed over, since they act here in main,
    // around Run.
    GameStartOptions so;
    so.headless = opt.headless;
    so.dataDir = opt.dataDir;
    so.scene = opt.scene;
    so.width = opt.width;
    so.height = opt.height;
    so.frameCap = opt.frameCap;
    GameStart start(so);
    if (!start.Boot()) return 1;
    engine::Platform& platform = start.platform();
    engine::World& world = platform.world();
    // The frame is read back after everything is drawn and before it is presented.
    bool shotSaved = false;
    // The handler has to be added before Run, which draws the frames. It holds references to
    // locals of main, and these stay alive for the whole of Run.
    if (!opt.screenshot.empty()) {
        world.onRender.Add([&] {
            // With --frames 60, just the render whose frame count is 60 is read back.
            if (engine::Time::frameCount() != opt.frames) return;
            engine::Image frame;
            // A failed read skips the PNG, and either failure leaves shotSaved false for the check
            // after Run.
            shotSaved = platform.renderer().ReadPixels(nullptr, frame) && frame.SavePng(opt.screenshot);
        });
    }
    platform.Run(opt.frames);
    // This also catches a run that ended before the wanted frame, as the handler then never set
    // shotSaved.
    if (!opt.screenshot.empty() && !shotSaved) {
        engine::Log::Error("[drivegame] could not save the screenshot " + opt.screenshot);
        return 1;
    }
    // A run of set length says whether the game got where it was meant to, so a smoke run
    // can fail.
    if (::Boot* boot = start.boot(); boot && opt.frames > 0 && !boot->FirstScreenReached()) {
        engine::Log::Error("[drivegame] the start-up had not reached its first screen after " +
                           std::to_string(opt.frames) + " frames");
        return 1;
    }
    // Also reached when no frame count was given or start.boot() returned null, because neither
    // case can be judged by the first screen.
    return 0;
}
