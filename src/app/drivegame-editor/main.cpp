// drivegame-editor: the level editor in a window, or headless for tests.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "editor/root/LevelEditor.h"
#include "editor/ui/EditorWindow.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/store/Folders.h"

namespace {

// An empty string means the option was not given, and frames at 0 means no limit.
struct Options {
    bool headless = false;
    long frames = 0;
    std::string dataDir;
    std::string level;
    std::string music;
    std::string tab;
    std::string screenshot;
};

void Usage() {
    std::puts(
        "usage: drivegame-editor [--level FILE] [--music FILE] [--tab file|setup|compose]\n"
        "                        [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR]\n"
        "  --level FILE       open a level (beatmap text)\n"
        "  --music FILE       open a song (Ogg Vorbis or WAV) and analyse it\n"
        "  --tab NAME         show that tab first (once a level is open)\n"
        "  --headless         no window and no sound device (virtual audio, manual clock)\n"
        "  --frames N         stop after N frames, or once the song's analysis is done when it\n"
        "                     still runs then (for at most 30 s more)\n"
        "  --screenshot FILE  save the last frame as a PNG (with --frames, in a window)\n"
        "  --data-dir DIR     folder for the log");
}

// Returns false for an unknown argument, a value that cannot be read or an unknown tab name. The
// tab is checked after the loop, so when --tab is repeated only the last one counts.
bool Parse(int argc, char** argv, Options& o) {
    engine::CommandLine args(argc, argv);
    std::string_view a;
    while (args.Next(a)) {
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!args.Whole(o.frames)) return false;
        } else if (a == "--data-dir" || a == "--level" || a == "--music" || a == "--tab" ||
                   a == "--screenshot") {
            // The chain ends in screenshot, so a new text option has to be added both to the
            // condition above and here, or its value would land in o.screenshot.
            std::string& out = a == "--data-dir" ? o.dataDir
                               : a == "--level"  ? o.level
                               : a == "--music"  ? o.music
                               : a == "--tab"    ? o.tab
                                                 : o.screenshot;
            if (!args.Text(out)) return false;
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            return false;
        }
    }
    using Tab = LevelEditor::LevelEditor::TabIndex;
    static const std::map<std::string, Tab, std::less<>> TABS{
        {"file", Tab::FILE}, {"setup", Tab::SETUP}, {"compose", Tab::COMPOSE}};
    // Only the names matter for this check, and case counts: "setup" passes, "Setup" does not.
    // TabNamed does the conversion, so a new tab belongs in both places.
    return o.tab.empty() || TABS.count(o.tab) > 0;
}

LevelEditor::LevelEditor::TabIndex TabNamed(std::string_view name) {
    using Tab = LevelEditor::LevelEditor::TabIndex;
    // Any other name becomes FILE, which is why Parse turns unknown names away first.
    return name == "setup" ? Tab::SETUP : name == "compose" ? Tab::COMPOSE : Tab::FILE;
}

// Runs frames until quit, or for `frames` frames and on while the song is still being analysed
// (a picture of a run of set length then shows what the analysis found), bounded by wall time.
void Run(engine::Platform& platform, LevelEditor::LevelEditor& editor, long frames, bool& lastFrame) {
    constexpr auto MAX_WAIT = std::chrono::seconds(30);
    const auto analysing = [&editor] {
        return editor.IsAnalyzing() || editor.GetComposePanel().GetInspector().IsAnalyzing();
    };
    std::optional<std::chrono::steady_clock::time_point> due;
    // A quit request ends the loop without setting lastFrame, so no screenshot is taken and main
    // reports a requested one as failed.
    for (long frame = 1; !platform.world().quitRequested(); ++frame) {
        // The deadline is set once, on reaching the frame count, so the wait is measured from
        // there and not from the start. With frames at 100, frames 1 to 99 run freely and frame
        // 100 sets it; if nothing is being analysed, frame 100 is also the last. With 0 or less it
        // is never set and only a quit ends the run.
        if (frames > 0 && frame >= frames && !due) due = std::chrono::steady_clock::now() + MAX_WAIT;
        // Decided before the tick, because the screenshot callback reads the flag while that same
        // frame is drawn.
        lastFrame = due && (!analysing() || std::chrono::steady_clock::now() >= *due);
        platform.Tick();
        if (lastFrame) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        Usage();
        // Exit codes: 2 for a bad command line, 1 when a named file could not be opened or the
        // screenshot not saved, otherwise 0.
        return 2;
    }
    if (!opt.dataDir.empty()) engine::Folders::SetPersistentData(opt.dataDir);
    engine::Log::OpenFile(engine::Folders::PersistentData());

    engine::PlatformConfig pc;
    pc.headless = opt.headless;
    pc.width = 1280;
    pc.height = 800;
    pc.title = "drivegame-editor";
    engine::Platform platform(pc);
    engine::World& world = platform.world();

    // The road pieces' lengths as the road baker wrote them beside its templates.
    auto table = engine::Resources::Load<engine::TextAsset>("Tracks/SegmentLengths.txt");
    if (!table)
        engine::Log::Warning("[drivegame-editor] no segment-length table; every piece counts 1000 ms");
    // The view points into the table's text without owning it; table is declared before editor and
    // so outlives it. Without a table the editor gets an empty text.
    LevelEditor::LevelEditor editor(platform.audio(),
                                    table ? std::string_view(table->text) : std::string_view());
    engine::ImGuiLayer layer(world, platform.window(), pc.width, pc.height);
    LevelEditor::EditorWindow window(editor);
    layer.draw = [&] { window.Draw(); };

    // The files named on the command line open as the file panel's buttons would open them.
    int status = 0;
    LevelEditor::FilePanel& files = editor.GetFilePanel();
    // A failed file is reported and turns the exit status to 1, but does not stop the program: the
    // other file is still tried and the frames still run.
    auto open = [&](const std::string& path, void (LevelEditor::FilePanel::*click)()) {
        if (path.empty()) return;
        files.pathField = path;
        (files.*click)();
        if (files.LastFailed()) {
            std::fprintf(stderr, "drivegame-editor: %s\n", files.GetStatus().c_str());
            status = 1;
        }
    };
    open(opt.music, &LevelEditor::FilePanel::OnOpenMusicClick);
    open(opt.level, &LevelEditor::FilePanel::OnLoadClick);
    // Selected after the files are opened, since a tab is shown only once a level is open.
    if (!opt.tab.empty()) editor.SelectTab(TabNamed(opt.tab));

    // Read back after the interface is drawn and before the frame is presented.
    bool lastFrame = false;
    bool shotSaved = false;
    if (!opt.screenshot.empty()) {
        // The callback holds references to locals of main and acts only on the frame that Run
        // marks as last. shotSaved becomes true only if both reading the pixels and writing the
        // PNG succeed.
        world.onRender.Add([&] {
            if (!lastFrame) return;
            engine::Image frame;
            shotSaved = platform.renderer().ReadPixels(nullptr, frame) && frame.SavePng(opt.screenshot);
        });
    }
    Run(platform, editor, opt.frames, lastFrame);
    // Checked after Run because the callback sets shotSaved during the last frame.
    if (!opt.screenshot.empty() && !shotSaved) {
        std::fprintf(stderr, "drivegame-editor: could not save the screenshot %s\n", opt.screenshot.c_str());
        return 1;
    }
    return status;
}
