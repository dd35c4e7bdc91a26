// make-song: renders a song description (JSON) to Ogg Vorbis or WAV and writes its charts.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "content/ChartMaker.h"
#include "content/FileWriter.h"
#include "content/OggWriter.h"
#include "content/OnsetDetector.h"
#include "content/RoadCatalogue.h"
#include "content/SongDescription.h"
#include "content/SongRenderer.h"
#include "content/SongScore.h"
#include "content/WavWriter.h"

namespace {

constexpr const char* kHelp =
    "usage: make-song SONG.json OUT.ogg|OUT.wav [--charts DIR --roads TABLE] [--mono] [--solo PART]\n"
    "Renders the song description SONG.json to Ogg Vorbis (OUT.ogg) or 16-bit PCM WAV\n"
    "(OUT.wav). The same description always gives the same bytes.\n"
    "  --charts DIR   also write the song's beatmaps, DIR/easy.txt, normal.txt, hard.txt,\n"
    "                 insane.txt, expert.txt and expert_plus.txt, made from its notes that\n"
    "                 are heard as onsets in the written audio\n"
    "  --roads TABLE  the road pieces the charts may lay: the road baker's\n"
    "                 SegmentLengths.json (needed with --charts)\n"
    "  --mono         write one channel instead of two\n"
    "  --solo PART    render one part alone (kick, snare, clap, hat, ohat, perc, crash,\n"
    "                 riser, bass, pad, arp, lead), unnormalised\n";

// Reads in binary so the bytes arrive unchanged. If the file can't be opened, out keeps its old
// value; an empty file returns true with out empty, which leaves judging the content to the
// parser.
bool ReadText(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

// The size test must come first: without it the unsigned subtraction would wrap for an s shorter
// than the tail. For "a.ogg" and ".ogg" the comparison starts at 5 - 4 = 1.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string in, out, solo, charts, roadsPath;
    bool mono = false;
    // The first bare argument is the input and the second the output, wherever the options stand
    // between them. An option that needs a value but comes last fails its i + 1 test, is refused
    // as a bare name for its leading "--", and so ends in the usage text, as a third bare argument
    // does.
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
        else if (a == "--charts" && i + 1 < argc)
            charts = argv[++i];
        else if (a == "--roads" && i + 1 < argc)
            roadsPath = argv[++i];
        else if (in.empty() && a.rfind("--", 0) != 0)
            in = a;
        else if (out.empty() && a.rfind("--", 0) != 0)
            out = a;
        else {
            std::cerr << kHelp;
            return 2;
        }
    }
    // The ending picks the encoder and is case-sensitive, so "x.OGG" is refused. A missing output
    // name has neither ending and is caught by the same test below.
    const bool ogg = EndsWith(out, ".ogg");
    // The last comparison is true when just one of --charts and --roads was given; they are
    // accepted together or not at all.
    if (in.empty() || (!ogg && !EndsWith(out, ".wav")) || charts.empty() != roadsPath.empty()) {
        std::cerr << kHelp;
        return 2;
    }
    std::string text, error;
    if (!ReadText(in, text)) {
        std::cerr << "make-song: cannot read " << in << "\n";
        return 1;
    }
    auto song = Content::SongDescription::Parse(text, &error);
    if (!song) {
        std::cerr << "make-song: " << in << ": " << error << "\n";
        return 1;
    }

    // The road first: a description whose road the table lacks fails before the long render.
    std::optional<Content::RoadCatalogue> roads;
    if (!charts.empty()) {
        std::string table;
        if (!ReadText(roadsPath, table)) {
            std::cerr << "make-song: cannot read " << roadsPath << "\n";
            return 1;
        }
        roads = Content::RoadCatalogue::Parse(table, &error);
        if (!roads) {
            std::cerr << "make-song: " << roadsPath << ": " << error << "\n";
            return 1;
        }
        // A trial run whose chart is thrown away; only success and the error text matter. It
        // passes no onsets, since there is no audio yet, and tries Easy alone.
        if (!Content::ChartMaker::Make(*song, Content::SongScore::Make(*song), *roads,
                                       Content::ChartMaker::Difficulty::Easy, &error)) {
            std::cerr << "make-song: " << in << ": " << error << "\n";
            return 1;
        }
    }

    Content::SongRenderer::Options options;
    options.solo = solo;
    auto bus = Content::SongRenderer::Render(*song, options);
    std::vector<uint8_t> bytes;
    if (ogg) {
        Content::OggWriter::Options o;
        o.mono = mono;
        // The stream's serial number comes from the song's seed and not from a clock or random
        // source, which would break the promise of equal bytes for equal descriptions. The cast
        // keeps the low 32 bits of a wider seed.
        o.serial = static_cast<uint32_t>(song->seed);
        auto encoded = Content::OggWriter::Encode(bus, o, &error);
        if (!encoded) {
            std::cerr << "make-song: " << error << "\n";
            return 1;
        }
        bytes = std::move(*encoded);
    } else {
        bytes = Content::WavWriter::Encode(bus, mono);
    }
    // Has to come before the onset detection below, which opens the file by its path and doesn't
    // use the samples in memory.
    if (!Content::FileWriter::Write(out, bytes, &error)) {
        std::cerr << "make-song: " << error << "\n";
        return 1;
    }

    // The charts keep to what is heard in the file just written, as a player hears it.
    if (!charts.empty()) {
        auto heard = Content::OnsetDetector::Detect(out, &error);
        if (!heard) {
            std::cerr << "make-song: " << error << "\n";
            return 1;
        }
        std::error_code ec;
        // The error code overload keeps this from throwing, and ec isn't read: a directory that
        // couldn't be made shows up when the first chart is written into it.
        std::filesystem::create_directories(charts, ec);
        const auto score = Content::SongScore::Make(*song);
        for (auto d : Content::ChartMaker::ALL) {
            // Dereferencing roads is valid here because it was filled under the same charts test
            // above, and that path returns when parsing fails. A chart that fails ends the run,
            // with the audio and the earlier charts already on disk.
            auto chart = Content::ChartMaker::Make(*song, score, *roads, d, &error, &*heard);
            std::string path = charts + "/" + std::string(Content::ChartMaker::Name(d)) + ".txt";
            if (!chart) {
                std::cerr << "make-song: " << in << ": " << error << "\n";
                return 1;
            }
            if (!Content::FileWriter::Write(path, *chart, &error)) {
                std::cerr << "make-song: " << error << "\n";
                return 1;
            }
        }
    }
    return 0;
}
