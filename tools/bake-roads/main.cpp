// bake-roads: builds the road-piece templates, meshes, materials and the segment-length
// table from their sources (see gameplay/track/RoadBaker.h) and writes them into the
// game's assets. Same sources, same bytes.
#include <iostream>
#include <string>
#include <string_view>

#include "gameplay/track/RoadBaker.h"

namespace {

// The two DG_ macros must be string literals: the compiler joins them with the text around them,
// so the help shows the defaults of this very build. main sets the same defaults again, so a
// change there belongs here too.
constexpr const char* kUsage =
    "Usage: bake-roads [--source DIR] [--out DIR]\n"
    "\n"
    "Builds the road pieces described under DIR (roads.json and pieces/NAME.json) with\n"
    "the game's own track code, checks each one as the game will load it (it starts at\n"
    "its origin, its pose at its length is its end pose, its mesh meets its neighbours,\n"
    "a curve's arc-length table ends at speed x time, a jump's flight fits its time) and\n"
    "writes NAME.json templates, .mesh files, Materials/*.mat, SegmentLengths.json and\n"
    "SegmentLengths.txt (the same table as the level editor reads it).\n"
    "\n"
    "  --source DIR  the road sources (default: " DG_ROADS_SOURCE
    ")\n"
    "  --out DIR     where the results go (default: " DG_ASSETS_DIR
    "/Resources/Tracks)\n"
    "  --help        this text\n"
    "\n"
    "Exit status: 0 written; 1 a source was refused or a piece failed its checks\n"
    "(nothing is written); 2 a bad command line; 3 a file could not be written.\n";

}  // namespace

// Reads the options, runs the baker once and returns its code as the exit status. When an option
// is repeated, the last value wins.
int main(int argc, char** argv) {
    std::string source = DG_ROADS_SOURCE;
    std::string out = std::string(DG_ASSETS_DIR) + "/Resources/Tracks";
    for (int i = 1; i < argc; i++) {
        std::string_view a = argv[i];
        // Help ends the run at once with success, so arguments after it are not looked at.
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return RoadBaker::kExitOk;
        }
        // An option without a value fails this test and drops to the error below: `bake-roads
        // --out` is reported as an unexpected argument. A value is taken as it stands, even if it
        // looks like an option.
        if ((a == "--source" || a == "--out") && i + 1 < argc) {
            (a == "--source" ? source : out) = argv[++i];
            continue;
        }
        std::cerr << "bake-roads: unexpected argument \"" << a << "\"\n\n" << kUsage;
        return RoadBaker::kExitUsage;
    }
    RoadBaker baker;
    const int code = baker.Run(source, out);
    // Printed whatever the code, while the count of files is given on success only.
    for (const auto& e : baker.errors()) std::cerr << "bake-roads: " << e << "\n";
    if (code == RoadBaker::kExitOk)
        std::cout << "bake-roads: wrote " << baker.files().size() << " files to " << out << "\n";
    return code;
}
