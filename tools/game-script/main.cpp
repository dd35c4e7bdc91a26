// game-script: starts the whole game as drivegame does and follows a script of taps, drags,
// typing, waits and checks through the real input path (tests/scripts/ holds the scripts).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "ScriptDevice.h"
#include "ScriptParser.h"
#include "ScriptRunner.h"
#include "app/GameStart.h"
#include "engine//core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/CommandLine.h"
#include "flow/GameApplication.h"
#include "services/ads/MopubMediation.h"
#include "shell/localization/Localization.h"
#include "shell/orvane/OfflineData.h"

namespace {

// Turns a script file into an exit code by running the real game around it. Options are parsed and
// the script is read and checked first, so bad input ends the run before a GameStart exists. The
// game is then built, given its data and language, and booted, in that order. After the boot a
// runner is attached to the world and follows the parsed steps while platform.Run() turns the
// frames. A present hook keeps the last step seen, and when the loop returns main combines it with
// the runner's result into the final message.
struct Options {
    std::string script;
    bool headless = false;
    std::string dataDir;
    std::string screenshotDir;
    // Empty here, as for language below, means the option was not given, and main then leaves the
    // matching setting alone.
    std::string gameData;
    std::string language;
    bool debugMode = false;
};

void Usage(std::FILE* to) {
    std::fprintf(
        to, "%s\n\n%s\n",
        "usage: game-script SCRIPT [--headless] [--data-dir DIR] [--screenshot-dir DIR]\n"
        "  Starts the game as drivegame does (the Game scene, the view manager, the campaign's first\n"
        "  song) and follows SCRIPT, one step a line, inside the game's frame loop. Taps, drags and\n"
        "  typing are mouse and text events through the input system, at the element's place on the\n"
        "  screen. Exit 0 when every step holds; 1 with the failed line, its number and the reason\n"
        "  (also for a script that does not parse, or a game that does not start); 2 for bad options.\n"
        "  --headless          no window: the null renderer (rectangles are still laid out), the\n"
        "                      virtual audio device and the manual clock; time is game time\n"
        "  --data-dir DIR      folder for saved progress and settings (default $XDG_DATA_HOME/drivegame)\n"
        "  --screenshot-dir D  where a relative screenshot FILE goes (default: the working folder);\n"
        "                      headless, screenshot steps save nothing: they log a line and pass\n"
        "  --game-data FILE    a game data archive (data.db) the game takes as its device copy in\n"
        "                      place of the shipped one (a test catalogue)\n"
        "  --language CODE     the player's language choice (EN, DE, ...), as the language picker\n"
        "                      keeps it\n"
        "  --debug-mode        starts in the game's debug mode, as its debug code turns it on (reward\n"
        "                      videos succeed at once, the skip button wins)",
        GameScript::ScriptParser::Reference());
}

// False stands for bad usage, which main answers with exit 2; help leaves the process from inside
// the loop. One bare word is taken as the script: "a.txt --headless" parses, while "a.txt b.txt"
// is refused at the second name.
bool Parse(int argc, char** argv, Options& o) {
    engine::CommandLine args(argc, argv);
    std::string_view a;
    while (args.Next(a)) {
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--data-dir") {
            if (!args.Text(o.dataDir)) return false;
        } else if (a == "--screenshot-dir") {
            if (!args.Text(o.screenshotDir)) return false;
        } else if (a == "--game-data") {
            if (!args.Text(o.gameData)) return false;
        } else if (a == "--language") {
            if (!args.Text(o.language)) return false;
        } else if (a == "--debug-mode") {
            o.debugMode = true;
        } else if (a == "--help" || a == "-h") {
            Usage(stdout);
            std::exit(0);
        } else if (!a.empty() && a[0] == '-') {
            // Tested after the known options, so a misspelt one is refused here instead of being
            // taken as the script's name.
            return false;
        } else if (o.script.empty()) {
            o.script = a;
        } else {
            return false;
        }
    }
    return !o.script.empty();
}

// False covers both an unreadable file and a script with errors. The messages are already on
// stderr by then, so main only has to return 1.
bool ReadScript(const std::string& path, GameScript::Script& script) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "game-script: cannot read %s\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    script = GameScript::ScriptParser::Parse(text.str());
    // Goes through the whole error list before returning, so one run shows each bad line with its
    // number, source and message.
    for (const auto& e : script.errors)
        std::fprintf(stderr, "%s:%d: %s\n  %s\n", path.c_str(), e.line, e.source.c_str(), e.message.c_str());
    return script.ok();
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        Usage(stderr);
        return 2;
    }
    GameScript::Script script;
    if (!ReadScript(opt.script, script)) return 1;

    GameStartOptions so;
    so.headless = opt.headless;
    so.dataDir = opt.dataDir;
    GameStart start(so);
    // Has to stay between the GameStart constructor, which is handed the data folder, and Boot(),
    // which starts the game. The call is made only when a file was given.
    if (!opt.gameData.empty() && !GameApplication::InstallDeviceGameData(opt.gameData)) {
        std::fprintf(stderr, "game-script: cannot take %s as the game data\n", opt.gameData.c_str());
        return 1;
    }
    if (!opt.language.empty()) Orvane::OfflineData::SetString(Localization::LANGUAGE_KEY, opt.language);
    engine::Platform& platform = start.platform();
    // A headless run has no window by design, so a missing one is an error only without that
    // option.
    if (!opt.headless && !platform.window()) {
        std::fprintf(stderr, "game-script: no window could be made (no display?); use --headless\n");
        return 1;
    }
    if (!start.Boot()) {
        std::fprintf(stderr, "game-script: the game did not start\n");
        return 1;
    }
    engine::World& world = platform.world();
    // As the debug code does in play: once the Game scene's services are up (the debug mode
    // turns their ads off).
    if (opt.debugMode)
        world.onPresent.Add([] {
            // Runs on each present, because the application or the mediation may not exist in the
            // first frames. Once IsDebugMode() reports true it does nothing more.
            GameApplication* app = GameApplication::Instance();
            if (app && !app->IsDebugMode() && MopubMediation::Instance()) app->EnableDebugMode();
        });
    auto device = std::make_shared<GameScript::ScriptDevice>(platform);
    auto* runner = engine::Object::Create("GameScript", world.persistentScene())
                       ->AddComponent<GameScript::ScriptRunner>();
    runner->Setup(script.steps, device, opt.screenshotDir);
    // A Ref instead of the raw pointer, since the runner belongs to the world and may be gone
    // before main reads it. Both uses below test Get() for null.
    engine::Ref<GameScript::ScriptRunner> ref(runner);
    // The hook below holds these by reference, so they must outlive platform.Run().
    int lastLine = 0;
    std::string lastSource;
    world.onPresent.Add([&] {
        // A frame without a runner or a current step leaves the last values in place, so they
        // still name the step that was under way.
        if (GameScript::ScriptRunner* r = ref.Get())
            if (const GameScript::ScriptStep* s = r->current()) lastLine = s->line, lastSource = s->source;
    });
    platform.Run();

    GameScript::ScriptRunner::Result result;
    if (GameScript::ScriptRunner* r = ref.Get()) result = r->result();
    using Status = GameScript::ScriptRunner::Result::Status;
    if (result.status == Status::Passed) {
        std::printf("game-script: %s passed (%d steps)\n", opt.script.c_str(), result.stepsPassed);
        return 0;
    }
    if (result.status == Status::Running) {
        result.line = lastLine;
        result.source = lastSource;
        result.reason = "the game quit before the script ended";
    }
    std::fprintf(stderr, "%s:%d: %s\n  failed: %s\n", opt.script.c_str(), result.line, result.source.c_str(),
                 result.reason.c_str());
    return 1;
}
