// make-song: renders a song description (JSON) to a WAV file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "content/SongDescription.h"
#include "content/SongRenderer.h"
#include "content/WavWriter.h"

namespace {

constexpr const char* kHelp =
    "usage: make-song SONG.json OUT.wav [--mono] [--solo PART]\n"
    "Renders the song description SONG.json to a 16-bit PCM WAV file. The same\n"
    "description always gives the same bytes.\n"
    "  --mono       write one channel instead of two\n"
    "  --solo PART  render one part alone (kick, snare, clap, hat, ohat, perc, crash,\n"
    "               riser, bass, pad, arp, lead), unnormalised\n";

}  // namespace

int main(int argc, char** argv) {
    std::string in, out, solo;
    bool mono = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (a == "--mono")
            mono = true;
        else if (a == "--solo" && i + 1 < argc)
            solo = argv[++i];
        else if (in.empty())
            in = a;
        else if (out.empty())
            out = a;
        else {
            std::cerr << kHelp;
            return 2;
        }
    }
    if (in.empty() || out.empty()) {
        std::cerr << kHelp;
        return 2;
    }
    std::ifstream f(in, std::ios::binary);
    if (!f) {
        std::cerr << "make-song: cannot read " << in << "\n";
        return 1;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    std::string error;
    auto song = Content::SongDescription::Parse(ss.str(), &error);
    if (!song) {
        std::cerr << "make-song: " << in << ": " << error << "\n";
        return 1;
    }
    Content::SongRenderer::Options options;
    options.solo = solo;
    auto bus = Content::SongRenderer::Render(*song, options);
    if (!Content::WavWriter::WriteFile(out, Content::WavWriter::Encode(bus, mono), &error)) {
        std::cerr << "make-song: " << error << "\n";
        return 1;
    }
    return 0;
}
