// The road baker: same sources, same bytes; the committed outputs are what the sources
// make; bad sources are refused with a non-zero exit and nothing written.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "TrackTestSupport.h"
#include "gameplay/track/RoadBaker.h"

namespace tracktest {
namespace {

namespace fs = std::filesystem;
using engine::Json;

// Keys are paths relative to dir with forward slashes, so two trees in different places compare
// equal when their files match. Binary mode keeps the bytes exact. A missing folder gives an empty
// map, and folders themselves leave no entry.
std::map<std::string, std::string> ReadTree(const fs::path& dir) {
    std::map<std::string, std::string> out;
    if (!fs::exists(dir)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        out[fs::relative(e.path(), dir).generic_string()] = ss.str();
    }
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

class RoadBakerTest : public TrackWorld {};

TEST_F(RoadBakerTest, SameSourcesGiveTheSameBytesAndTheCommittedOutputsAreCurrent) {
    RoadBaker first, second;
    ASSERT_TRUE(first.Bake(RoadSources())) << Joined(first.errors());
    ASSERT_TRUE(second.Bake(RoadSources())) << Joined(second.errors());
    // The outputs held in memory are compared first, then both written trees. Matching written
    // against files() also shows that Run writes exactly what Bake produced, under the same
    // relative names.
    EXPECT_EQ(first.files(), second.files());
    const fs::path a = FreshDir("bake-a"), b = FreshDir("bake-b");
    ASSERT_EQ(first.Run(RoadSources(), a.string()), RoadBaker::kExitOk);
    ASSERT_EQ(second.Run(RoadSources(), b.string()), RoadBaker::kExitOk);
    const auto written = ReadTree(a);
    EXPECT_EQ(written, ReadTree(b));
    EXPECT_EQ(written, first.files());

    // Every baked output is committed as the sources make it (run bake-roads after
    // changing tools/roads).
    const auto committed = ReadTree(BakedTracks());
    // The walk goes over the fresh outputs, so other files in the committed folder are not
    // compared.
    for (const auto& [rel, bytes] : written) {
        auto it = committed.find(rel);
        ASSERT_NE(it, committed.end()) << rel << " is not committed";
        // Comparing inside EXPECT_TRUE makes a failure name the path; EXPECT_EQ would print the
        // contents of both files.
        EXPECT_TRUE(it->second == bytes) << rel << " differs from a fresh bake";
    }

    // The segment table: every piece in source order, in whole milliseconds.
    Json table = Json::parse(written.at(RoadBaker::kSegmentTable));
    ASSERT_TRUE(table["segments"].is_array());
    EXPECT_EQ(table["segments"][0]["name"], "Straight");
    EXPECT_EQ(table["segments"][0]["timeMs"], 2000);
    EXPECT_EQ(table["segments"][0]["length"], 128.0);
    std::string text;
    for (const auto& s : table["segments"]) {
        const std::string name = s["name"];
        EXPECT_TRUE(written.count(name + ".json")) << name;
        // Rebuilds the text form from the JSON table, one line a piece, such as "Straight 2000",
        // so the two written copies cannot drift apart.
        text += name + " " + std::to_string(s["timeMs"].get<int>()) + "\n";
    }
    // The editor's copy of the table says the same.
    EXPECT_EQ(written.at(RoadBaker::kSegmentText), text);
}

// A small source that bakes, for the refusal cases to spoil one thing at a time.
struct Source {
    // The two cross-section points make one strip. The first point names the strip's material; the
    // last one starts no strip and so names none.
    Json roads = {
        {"materials", {{"M", {{"_Color", {0.1, 0.1, 0.1}}, {"_Metallic", 0}, {"_Roughness", 0.9}}}}},
        {"profiles",
         {{"P",
           {{"materials", {"M"}},
            {"crossSection",
             {{{"position", {2, 0}}, {"normal", {0, 1}}, {"u", 0}, {"material", "M"}},
              {{"position", {-2, 0}}, {"normal", {0, 1}}, {"u", 1}}}}}}}},
        {"pieces", {"S", "J", "C"}}};
    // Each key becomes a file name under pieces/. The jump fits with room to spare: at speed 64
    // its flight lasts 2 x 64 x sin 15 / 40 = 0.83 s of its 2 s.
    std::map<std::string, Json> pieces = {
        {"S", {{"kind", "straight"}, {"profile", "P"}, {"time", 1}}},
        {"J", {{"kind", "jump"}, {"profile", "P"}, {"time", 2}, {"gravity", 40}, {"jumpAngle", 15}}},
        {"C",
         {{"kind", "curve"},
          {"profile", "P"},
          {"time", 1},
          {"splitDistance", 2},
          {"points", {{{"position", {0, 0, 0}}}, {{"position", {-10, 0, 60}}, {"heading", -20}}}}}}};
    std::string rawRoads;  // replaces roads.json when set

    void WriteTo(const fs::path& dir) const {
        fs::create_directories(dir / "pieces");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before a baker reads it. rawRoads goes out as it stands, which allows
        // text that a Json value could not hold.
        std::ofstream(dir / "roads.json") << (rawRoads.empty() ? roads.dump(2) : rawRoads);
        for (const auto& [name, j] : pieces) std::ofstream(dir / "pieces" / (name + ".json")) << j.dump(2);
    }
};

TEST_F(RoadBakerTest, RefusesBadSourcesWithANonZeroExitAndWritesNothing) {
    {
        // The unspoiled source has to bake first; otherwise the refusals below could come from a
        // fault in the source itself and not from the one thing each case changes.
        const fs::path src = FreshDir("good-src"), out = FreshDir("good-out");
        Source().WriteTo(src);
        RoadBaker baker;
        ASSERT_EQ(baker.Run(src.string(), out.string()), RoadBaker::kExitOk) << Joined(baker.errors());
        // Three pieces give three templates but four meshes, because a jump draws two roads, one
        // before and one after its gap. With one material and the table in two forms that makes 10
        // files.
        EXPECT_EQ(ReadTree(out).size(), 3 + 4 + 1 + 2u);  // templates, meshes, material, table and its text
    }
    struct Case {
        const char* name;
        std::function<void(Source&)> spoil;
        const char* says;  // in the errors or the log
    } cases[] = {
        {"malformed", [](Source& s) { s.rawRoads = "{\"pieces\": ["; }, "not valid JSON"},
        {"unknown key", [](Source& s) { s.pieces["S"]["speeed"] = 64; }, "\"speeed\": unknown key"},
        {"other kind's key", [](Source& s) { s.pieces["S"]["gravity"] = 40; },
         "not a value of a straight piece"},
        {"jump does not fit",
         [](Source& s) {
             // Weaker gravity and a steeper ramp stretch the flight to 2 x 64 x sin 30 / 9.81 =
             // 6.52 s, far beyond the piece's 2 s; the expected message quotes that number.
             s.pieces["J"]["gravity"] = 9.81;
             s.pieces["J"]["jumpAngle"] = 30;
         },
         "Fly time is too long 6.52"},
        {"split distance 0", [](Source& s) { s.pieces["C"]["splitDistance"] = 0; },
         "splitDistance must be positive"},
        {"negative split", [](Source& s) { s.pieces["C"]["splitDistance"] = -2; },
         "splitDistance must be positive"},
        {"curve off its origin",
         [](Source& s) {
             s.pieces["C"]["points"][0]["position"] = {1, 0, 0};
         },
         "its pose at 0 is not its origin"},
        {"curve turned at its start", [](Source& s) { s.pieces["C"]["points"][0]["heading"] = 10; },
         "its pose at 0 is not its origin"},
        {"one control point", [](Source& s) { s.pieces["C"]["points"].erase(1); },
         "at least 2 control points"},
        {"no time", [](Source& s) { s.pieces["S"].erase("time"); }, "\"time\": missing"},
        {"negative time", [](Source& s) { s.pieces["S"]["time"] = -1; }, "\"time\": must be positive"},
        {"no segments", [](Source& s) { s.pieces["S"]["segmentCount"] = 0; },
         "\"segmentCount\": must be from 1"},
        {"unknown material", [](Source& s) { s.roads["profiles"]["P"]["materials"] = {"Nope"}; },
         "names a material that roads.json does not define"},
        {"strip of no slot",
         [](Source& s) {
             // N is defined as a copy of M, so the name itself is known. The refusal must
             // therefore come from the profile, whose material list has no slot for it.
             s.roads["materials"]["N"] = s.roads["materials"]["M"];
             s.roads["profiles"]["P"]["crossSection"][0]["material"] = "N";
         },
         "is not one of the profile's materials"},
        {"one cross-section point", [](Source& s) { s.roads["profiles"]["P"]["crossSection"].erase(1); },
         "expected at least 2 points"},
        {"unsafe name", [](Source& s) { s.roads["pieces"] = {"../S"}; }, "names must be unique"},
        {"twice the same name",
         [](Source& s) {
             // A repeated name draws the same message as the name with a path in it, so both cases
             // look for one text.
             s.roads["pieces"] = {"S", "S"};
         },
         "names must be unique"},
        {"missing piece file", [](Source& s) { s.roads["pieces"].push_back("Gone"); },
         "pieces/Gone.json: cannot read"},
        {"colour out of range",
         [](Source& s) {
             s.roads["materials"]["M"]["_Color"] = {2, 0, 0};
         },
         "expected 3 or 4 numbers from 0 to 1"},
    };
    for (const auto& c : cases) {
        // FreshDir empties both folders for each case, so piece files or outputs from the case
        // before cannot affect this one.
        const fs::path src = FreshDir("bad-src"), out = FreshDir("bad-out");
        Source s;
        c.spoil(s);
        s.WriteTo(src);
        // The capture has to exist before Run, since some refusals are reported through the log
        // and not through errors(); the check below accepts either.
        engine::LogCapture log;
        RoadBaker baker;
        EXPECT_EQ(baker.Run(src.string(), out.string()), RoadBaker::kExitRefused) << c.name;
        EXPECT_TRUE(Joined(baker.errors()).find(c.says) != std::string::npos || log.Contains(c.says))
            << c.name << ":\n"
            << Joined(baker.errors());
        EXPECT_TRUE(ReadTree(out).empty()) << c.name;
        EXPECT_TRUE(baker.files().empty()) << c.name;
    }
}

#ifdef DG_BAKE_ROADS
// Runs the built program through the shell and sends both of its output streams to one file.
// Callers quote paths inside args themselves. The result is the exit status, or -1 when the
// program did not end by exiting, a value no real exit status can equal.
int RunCommand(const std::string& args, const fs::path& output) {
    const std::string cmd =
        std::string("\"") + DG_BAKE_ROADS + "\" " + args + " > \"" + output.string() + "\" 2>&1";
    // std::system returns a wait status, not the exit code, so it must be decoded with the macros
    // below before it is compared.
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RoadBakerTest, CommandExitsWithItsDocumentedStatus) {
    const fs::path dir = FreshDir("command");
    const fs::path log = dir / "output.txt";
    EXPECT_EQ(RunCommand("--help", log), RoadBaker::kExitOk);
    // The help text is read before the next command runs, because each run overwrites the same
    // output file.
    std::ifstream help(log);
    std::stringstream text;
    text << help.rdbuf();
    EXPECT_NE(text.str().find("Usage: bake-roads"), std::string::npos);
    EXPECT_NE(text.str().find("Exit status"), std::string::npos);

    EXPECT_EQ(RunCommand("--frobnicate", log), RoadBaker::kExitUsage);
    // --out without a folder after it is a usage error, just like an unknown option.
    EXPECT_EQ(RunCommand("--out", log), RoadBaker::kExitUsage);

    Source bad;
    // The 0.83 s flight no longer fits into half a second, so the bake is refused.
    bad.pieces["J"]["time"] = 0.5;
    bad.WriteTo(dir / "bad");
    EXPECT_EQ(
        RunCommand("--source \"" + (dir / "bad").string() + "\" --out \"" + (dir / "out").string() + "\"",
                   log),
        RoadBaker::kExitRefused);
    // The refused run must come before the good one, which uses the same output path. Nothing here
    // creates that folder beforehand, so the two runs show that a refusal leaves no folder behind
    // and that a successful bake makes its own.
    EXPECT_FALSE(fs::exists(dir / "out"));

    Source().WriteTo(dir / "good");
    EXPECT_EQ(
        RunCommand("--source \"" + (dir / "good").string() + "\" --out \"" + (dir / "out").string() + "\"",
                   log),
        RoadBaker::kExitOk);
    EXPECT_TRUE(fs::exists(dir / "out" / "J.json"));
}
#endif

}  // namespace
}  // namespace tracktest
