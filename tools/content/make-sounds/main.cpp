// make-sounds: writes the game's effect and interface sounds as mono Ogg Vorbis files.
#include <filesystem>
#include <iostream>
#include <string>

#include "content/EffectSounds.h"
#include "content/FileWriter.h"
#include "content/OggWriter.h"

namespace {

constexpr const char* kHelp =
    "usage: make-sounds OUTDIR | --list\n"
    "Renders the driving level's effects (hit, explosion, with variants) and the\n"
    "interface sounds of the sound system's clip table, and writes each as\n"
    "OUTDIR/<path>.ogg (mono Ogg Vorbis). The same build always gives the same bytes.\n"
    "The shipped files are assets/Resources/Sounds, made by the build target \"sounds\".\n"
    "  --list   print the paths (under Sounds/, without the extension) and stop\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << kHelp;
        return 2;
    }
    std::string arg = argv[1];
    if (arg == "--help" || arg == "-h") {
        std::cout << kHelp;
        return 0;
    }
    if (arg == "--list") {
        // Prints the level effects before the interface sounds, one path a line, without rendering
        // anything.
        for (const auto& effect : {"hit", "explosion"})
            for (const auto& path : Content::EffectSounds::LevelVariants(effect)) std::cout << path << "\n";
        for (const auto& path : Content::EffectSounds::InterfaceSounds()) std::cout << path << "\n";
        return 0;
    }
    // Keeps a mistyped option from being taken as the name of an output directory.
    if (arg.rfind("--", 0) == 0) {
        std::cerr << kHelp;
        return 2;
    }
    // Each file gets its own stream serial, counted from 1 in the order of All. Inserting a sound
    // in the middle therefore shifts the serials, and so the bytes, of every file after it.
    uint32_t serial = 1;
    for (const auto& sound : Content::EffectSounds::All()) {
        std::string error;
        Content::OggWriter::Options options;
        options.mono = true;
        options.quality = 0.3f;
        options.serial = serial++;
        auto bytes = Content::OggWriter::Encode(sound.bus, options, &error);
        // The sound's path may contain folders, so the parent directory is made for each file and
        // not once for OUTDIR.
        std::filesystem::path file = std::filesystem::path(arg) / (sound.path + ".ogg");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        // Testing bytes first keeps the dereference from running on a failed encode. Either
        // failure leaves its text in error and stops the run, with earlier files kept.
        if (!bytes || !Content::FileWriter::Write(file.string(), *bytes, &error)) {
            std::cerr << "make-sounds: " << sound.path << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}
