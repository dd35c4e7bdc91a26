#pragma once
// The road baker: builds the road-piece templates from their source descriptions with
// the pieces' own CreateMesh, checks them, and writes the templates, meshes,
// materials and the segment-length table. tools/bake-roads is its command line.
//
// Source folder:
//   roads.json           {"materials": {NAME: {"_Color": [r, g, b(, a)], "_Metallic": m,
//                                              "_Roughness": r}, ...},
//                         "profiles": {NAME: {"materials": [slot names], "crossSection": [
//                             {"position": [x, y], "normal": [x, y], "u": u,
//                              "material": slot name of the strip to the next point, or
//                                          null for none}, ...]}},
//                         "pieces": [piece names, in segment-table order]}
//   pieces/NAME.json     {"kind": "straight" | "jump" | "curve", "profile": NAME,
//                         "materials": [slot names replacing the profile's, optional],
//                         "speed": 64, "time": seconds, "textureScaleV": 1,
//                         "textureOffsetV": 0, "cameraName": "normal",
//                         straight and jump: "segmentCount": 1,
//                         jump: "gravity": g, "jumpAngle": degrees,
//                         curve: "splitDistance": 0.5, "points": [{"position": [x, y, z],
//                                "heading": deg (right +), "slope": deg (climbing +),
//                                "bank": deg (right edge up +)}, ...]}
//   Cross-sections are listed from the road's right edge to its left, so that the
//   strips face up; the first curve point must be the origin facing +Z, level.
//
// Output folder (the game's Resources/Tracks), resource paths under "Tracks/":
//   NAME.json (template), NAME.mesh (straight, curve), NAME_RunUp.mesh and
//   NAME_Landing.mesh (jump), Materials/NAME.mat, and SegmentLengths.json:
//   {"segments": [{"name": NAME, "timeMs": whole ms, "length": units}, ...]}, and the same
//   table as text for the level editor, SegmentLengths.txt: "NAME ms" a line.
//
// Every built piece is written, read back as the game reads it, and checked: it starts
// at its origin, its pose at its length is its end pose (for the centre and the lane
// edges), its mesh's first and last rows lie on those poses, a curve's table ends at
// speed x time, and a jump's flight meets its roads. Anything refused or failing a
// check fails the whole bake; the same sources always give the same bytes.
#include <map>
#include <string>
#include <vector>

class RoadBaker {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitRefused = 1;  // bad source or a piece that fails its checks
    static constexpr int kExitUsage = 2;
    static constexpr int kExitWriteFailed = 3;
    static constexpr const char* kResourceFolder = "Tracks";
    static constexpr const char* kSegmentTable = "SegmentLengths.json";
    static constexpr const char* kSegmentText = "SegmentLengths.txt";

    // Reads and builds everything; false when anything is refused (see errors()).
    // Needs no world: one is made for the bake when none exists.
    bool Bake(const std::string& sourceDir);
    // The output files, by path relative to the output folder.
    const std::map<std::string, std::string>& files() const { return files_; }
    const std::vector<std::string>& errors() const { return errors_; }
    // Writes files() under outDir, making folders; false (see errors()) on a failure.
    bool WriteFiles(const std::string& outDir);
    // Bake and write: the exit code of the command.
    int Run(const std::string& sourceDir, const std::string& outDir);

private:
    bool BakeAll(const std::string& sourceDir);
    std::map<std::string, std::string> files_;
    std::vector<std::string> errors_;
};
