// make-bundle: packs a song's music and beatmaps into a song bundle.
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/BeatmapThinner.h"
#include "content/BundleWriter.h"

namespace {

constexpr const char* kHelp =
    "usage: make-bundle --music FILE --out BUNDLE [--chart DIFF=FILE]... [--thin DIFF=FROM]...\n"
    "Writes the song bundle BUNDLE: the music as the entry \"music\" and one beatmap\n"
    "per difficulty, named after it.\n"
    "  --music FILE     the song's audio (WAV or Ogg)\n"
    "  --chart D=FILE   the beatmap text of difficulty D\n"
    "  --thin D=FROM    derive difficulty D (easy or normal) from the chart of FROM by\n"
    "                   dropping notes onto a coarser beat grid\n"
    "Difficulties: easy, normal, hard, insane, expert, expert_plus.\n";

// These names become entry names in the bundle. None of them is "music", so a beatmap can't
// collide with the audio entry.
const std::set<std::string> kDifficulties = {"easy", "normal", "hard", "insane", "expert", "expert_plus"};

// Leaves out untouched if the file can't be opened. An empty file counts as read and gives no
// bytes.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// Splits at the first '=', so the value may hold more of them: "hard=a=b.txt" gives "hard" and
// "a=b.txt". An empty side is refused, and a and b are then left as they were.
bool SplitPair(const std::string& arg, std::string& a, std::string& b) {
    auto eq = arg.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size()) return false;
    a = arg.substr(0, eq);
    b = arg.substr(eq + 1);
    return true;
}

}  // namespace

// Returns 0 on success or help, 1 when a file can't be read, thinned or written, and 2 for bad
// arguments. Everything is gathered in memory and written last, so an earlier error ends the run
// before the output is touched.
int main(int argc, char** argv) {
    std::string music, out;
    std::map<std::string, std::string> charts;               // difficulty -> file
    std::vector<std::pair<std::string, std::string>> thins;  // difficulty, from
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        std::string k, v;
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            return 0;
        }
        // An option without a value after it matches no branch below and ends in the usage text.
        bool hasValue = i + 1 < argc;
        if (a == "--music" && hasValue)
            music = argv[++i];
        else if (a == "--out" && hasValue)
            out = argv[++i];
        else if ((a == "--chart" || a == "--thin") && hasValue && SplitPair(argv[i + 1], k, v)) {
            // SplitPair only looked at the next argument, so it is stepped over here.
            i++;
            if (!kDifficulties.count(k)) {
                std::cerr << "make-bundle: unknown difficulty \"" << k << "\"\n";
                return 2;
            }
            // A repeated --chart for one difficulty replaces the earlier file, whereas each --thin
            // is kept, in the order given.
            if (a == "--chart")
                charts[k] = v;
            else
                thins.emplace_back(k, v);
        } else {
            std::cerr << kHelp;
            return 2;
        }
    }
    if (music.empty() || out.empty() || (charts.empty() && thins.empty())) {
        std::cerr << kHelp;
        return 2;
    }
    std::vector<Content::BundleWriter::Entry> entries;
    Content::BundleWriter::Entry m{"music", {}, false};
    if (!ReadFile(music, m.bytes)) {
        std::cerr << "make-bundle: cannot read " << music << "\n";
        return 1;
    }
    entries.push_back(std::move(m));
    // Being sorted by name, this map fixes the order of the beatmap entries, whatever the order of
    // the options.
    std::map<std::string, std::string> texts;
    for (const auto& [d, file] : charts) {
        std::vector<uint8_t> bytes;
        if (!ReadFile(file, bytes)) {
            std::cerr << "make-bundle: cannot read " << file << "\n";
            return 1;
        }
        texts[d] = std::string(bytes.begin(), bytes.end());
    }
    // Each result joins texts, so a later --thin can build on it: normal=hard followed by
    // easy=normal works, but the other way round fails unless normal has a chart of its own.
    for (const auto& [d, from] : thins) {
        if (d != "easy" && d != "normal") {
            std::cerr << "make-bundle: only easy and normal can be derived, not \"" << d << "\"\n";
            return 2;
        }
        // Must come before texts[from] below, which would quietly insert an empty chart for a
        // missing name.
        if (!texts.count(from)) {
            std::cerr << "make-bundle: no chart \"" << from << "\" to derive \"" << d << "\" from\n";
            return 2;
        }
        // Catches a second --thin for a difficulty as well as one that already has a --chart.
        if (texts.count(d)) {
            std::cerr << "make-bundle: difficulty \"" << d << "\" given twice\n";
            return 2;
        }
        std::string error;
        auto thin = Content::BeatmapThinner::Thin(
            texts[from], d == "easy" ? Content::BeatmapThinner::Easy() : Content::BeatmapThinner::Normal(),
            &error);
        if (!thin) {
            std::cerr << "make-bundle: chart \"" << from << "\": " << error << "\n";
            return 1;
        }
        texts[d] = *thin;
    }
    for (const auto& [d, text] : texts)
        entries.push_back({d, std::vector<uint8_t>(text.begin(), text.end()), true});
    std::string error;
    if (!Content::BundleWriter::Write(out, entries, &error)) {
        std::cerr << "make-bundle: " << error << "\n";
        return 1;
    }
    return 0;
}
