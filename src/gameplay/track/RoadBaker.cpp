/*
 * Turns a folder of JSON road sources into baked meshes, materials, templates and a piece table.
 * Baking reads materials, then profiles, then the listed pieces, because each stage looks up names
 * stored by the one before. A piece is built as live objects, turned into text, loaded again from
 * that text and checked by PieceCheck, so the check sees what a game would load. Results gather in
 * memory in files_ and faults in errors_; a failed bake empties files_, and WriteFiles touches the
 * disk only after a bake has succeeded.
 */
#include "gameplay/track/RoadBaker.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/AtomicFile.h"
#include "gameplay/track/BakedJson.h"
#include "gameplay/track/CurveRaceTrack.h"
#include "gameplay/track/JumpRaceTrack.h"
#include "gameplay/track/StraightRaceTrack.h"
#include "gameplay/track/TemplateWriter.h"

using engine::Json;
using engine::Quat;
using engine::Vec3;

namespace {

// Read limit for one source file: 4 x 2^20 = 4194304 bytes.
constexpr size_t kMaxSourceBytes = 4u << 20;

// Accepts 1 to 64 ASCII letters, digits or underscores. Names become output file names and
// resource paths, so a dot or a slash must not get through: "Curve_01" passes, "a/b" does not. The
// ranges are spelled out so that the answer does not depend on the locale.
bool IsSafeName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

std::string ResourcePath(const std::string& name) {
    return std::string(RoadBaker::kResourceFolder) + "/" + name;
}
std::string MaterialPath(const std::string& name) { return ResourcePath("Materials/" + name); }

std::optional<Json> ReadJsonFile(const std::string& path, const std::string& label,
                                 std::vector<std::string>& errors) {
    std::string why;
    auto text = engine::AtomicFile::ReadText(path, kMaxSourceBytes, &why);
    if (!text) {
        errors.push_back(label + ": cannot read (" + why + ")");
        return std::nullopt;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // test turns into an ordinary error line.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        errors.push_back(label + ": not valid JSON");
        return std::nullopt;
    }
    return j;
}

// Reads one JSON object of a source file: every key must be known, every value of
// the expected kind; each fault is one error line naming the file and the key.
class Reader {
public:
    // Keeps references to the JSON value and the error list, so both must outlive the reader.
    // Faults do not throw: a getter records the fault and returns its fallback, which lets a
    // caller gather several faults in one pass and then test ok() before using what it read.
    Reader(const Json& j, std::string where, std::vector<std::string>& errors, std::set<std::string> keys)
        : j_(j), where_(std::move(where)), errors_(errors) {
        if (!j.is_object()) {
            Fail("", "expected an object");
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!keys.count(it.key())) Fail(it.key(), "unknown key");
    }
    bool ok() const { return ok_; }
    // A key set to null counts as absent, so it takes the fallback or is reported as missing. The
    // object test comes first because looking up a key is only meaningful on an object.
    bool Has(const char* k) const { return j_.is_object() && j_.contains(k) && !j_[k].is_null(); }
    const Json* Node(const char* k) const { return Has(k) ? &j_[k] : nullptr; }

    // An empty fallback marks the key as required. The value is tested after conversion to float,
    // because a valid JSON number such as 1e39 becomes infinite there.
    float Number(const char* k, std::optional<float> fallback) {
        if (!Has(k)) {
            if (!fallback) Fail(k, "missing");
            return fallback.value_or(0.0f);
        }
        const Json& v = j_[k];
        if (!v.is_number() || !std::isfinite(v.get<float>())) {
            Fail(k, "expected a number");
            return fallback.value_or(0.0f);
        }
        return v.get<float>();
    }
    int Integer(const char* k, int fallback) {
        if (!Has(k)) return fallback;
        const Json& v = j_[k];
        // A value written as 2.0 is refused too, because the JSON library keeps it as a
        // floating-point number. The range is compared in 64 bits before the value is narrowed to
        // int.
        if (!v.is_number_integer() || v.get<int64_t>() < -1000000 || v.get<int64_t>() > 1000000) {
            Fail(k, "expected a whole number");
            return fallback;
        }
        return v.get<int>();
    }
    std::string Text(const char* k, std::optional<std::string> fallback) {
        if (!Has(k)) {
            if (!fallback) Fail(k, "missing");
            return fallback.value_or("");
        }
        if (!j_[k].is_string()) {
            Fail(k, "expected a string");
            return fallback.value_or("");
        }
        return j_[k].get<std::string>();
    }
    // n numbers (2 or 3), the rest 0.
    Vec3 Vector(const char* k, size_t n, std::optional<Vec3> fallback) {
        if (!Has(k)) {
            if (!fallback) Fail(k, "missing");
            return fallback.value_or(Vec3{});
        }
        const Json& v = j_[k];
        Vec3 out;
        // The count must match exactly, so a third number in a two-number position is a fault. The
        // loop stops at the first bad element, and the whole vector gets one error line.
        bool good = v.is_array() && v.size() == n;
        for (size_t i = 0; good && i < n; i++) {
            good = v[i].is_number() && std::isfinite(v[i].get<float>());
            if (good) out[static_cast<int>(i)] = v[i].get<float>();
        }
        if (!good) {
            Fail(k, "expected " + std::to_string(n) + " numbers");
            return fallback.value_or(Vec3{});
        }
        return out;
    }
    // Clears ok_ for good and adds one line, for example: roads.json: "pieces": expected a list of
    // piece names. Callers also use it for their own range checks, so ok() covers those as well;
    // an empty key names the object as a whole.
    void Fail(const std::string& k, const std::string& why) {
        errors_.push_back(where_ + (k.empty() ? "" : ": \"" + k + "\"") + ": " + why);
        ok_ = false;
    }
    const std::string& where() const { return where_; }

private:
    const Json& j_;
    std::string where_;
    std::vector<std::string>& errors_;
    bool ok_ = true;
};

// A point's submesh is an index into slots, so the order of slots has to stay as it was when the
// points were read.
struct Profile {
    std::vector<std::string> slots;  // material per submesh
    std::vector<RaceTrack::Vertex> crossSection;
};

struct ControlPoint {
    Vec3 position;
    Quat rotation;
};

// One piece file after its checks. The slots are the profile's own or the piece's replacement for
// them, equal in number either way, so the submesh indices in crossSection fit both. Gravity and
// jumpAngle stay 0 except for a jump, and points stays empty except for a curve.
struct PieceSource {
    std::string name, kind, cameraName;
    std::vector<std::string> slots;
    std::vector<RaceTrack::Vertex> crossSection;
    float speed = 64, time = 0, textureScaleV = 1, textureOffsetV = 0;
    int segmentCount = 1;
    float gravity = 0, jumpAngle = 0, splitDistance = 0.5f;
    std::vector<ControlPoint> points;
};

// Compares where two axes end up instead of the four components, because q and -q are the same
// rotation. Two axes are enough, since they fix the third. The tolerance of 1e-4 on unit vectors
// is about 0.006 degrees.
bool SameRotation(Quat a, Quat b) {
    const float tol = 1e-4f;
    return (a * Vec3::Right() - b * Vec3::Right()).Length() < tol &&
           (a * Vec3::Forward() - b * Vec3::Forward()).Length() < tol;
}

std::string Describe(Vec3 v) {
    return "(" + engine::Numbers::Format(v.x) + ", " + engine::Numbers::Format(v.y) + ", " +
           engine::Numbers::Format(v.z) + ")";
}

// The checks every baked piece must pass, on the copy read back from its template.
class PieceCheck {
public:
    PieceCheck(const std::string& label, std::vector<std::string>& errors) : label_(label), errors_(errors) {}

    void Run(const RaceTrack& t) {
        const float length = t.GetLength();
        if (!(length > 0)) {
            Fail("its length is not positive");
            return;
        }
        // The tolerance grows with the piece because float error does: a length of 128 gives 0.001
        // + 0.00128 = 0.00228. The other checks read tol_, so it is set before they run.
        tol_ = 1e-3f + 1e-5f * length;
        float half = 0;
        for (const auto& v : t.crossSectionVertices) half = std::max(half, std::fabs(v.position.x));
        const Vec3 origin = t.transform().position();
        const Quat start = t.transform().rotation();
        // The centre alone would not show an offset applied along the wrong axis, so both edges of
        // the road are queried too; half is the largest distance of a profile point from the
        // centre line.
        for (float x : {0.0f, -half, half}) {
            Vec3 p;
            Quat r;
            t.GetTransform(0, x, p, r);
            Expect(p, r, origin + start * Vec3{x, 0, 0}, start, "its pose at 0 is not its origin");
            t.GetTransform(length, x, p, r);
            Expect(p, r, t.GetEndPosition() + t.GetEndRotation() * Vec3{x, 0, 0}, t.GetEndRotation(),
                   "its pose at its length is not its end pose");
        }
        if (const auto* c = dynamic_cast<const CurveRaceTrack*>(&t)) CheckCurve(*c, length);
        // A jump has no mesh of its own, so the meshes of its two roads are checked instead. A
        // missing road is reported by CheckJump, which is why it is merely skipped here.
        if (const auto* j = dynamic_cast<const JumpRaceTrack*>(&t)) {
            CheckJump(*j);
            if (j->startSegment) CheckMesh(*j->startSegment, "run-up");
            if (j->endSegment) CheckMesh(*j->endSegment, "landing");
        } else {
            CheckMesh(t, "road");
        }
    }

private:
    void Fail(const std::string& why) { errors_.push_back(label_ + ": " + why); }
    void Expect(Vec3 p, Quat r, Vec3 wantP, Quat wantR, const std::string& why) {
        // Only the positions are printed, so when the rotation alone is wrong the message can show
        // two equal points.
        if ((p - wantP).Length() > tol_ || !SameRotation(r, wantR))
            Fail(why + ": " + Describe(p) + " against " + Describe(wantP));
    }

    // Checks what a binary search of the table relies on: entries that name existing segments,
    // with distances and segment indices that never decrease. It returns at the first broken
    // entry, since one fault tends to bring many more behind it.
    void CheckCurve(const CurveRaceTrack& c, float length) {
        const auto& table = c.distancePoints;
        if (table.empty() || c.curves.empty()) {
            Fail("its curve has no table");
            return;
        }
        for (size_t i = 0; i < table.size(); i++) {
            const auto& e = table[i];
            if (e.curveIndex < 0 || static_cast<size_t>(e.curveIndex) >= c.curves.size()) {
                Fail("its table names a missing segment");
                return;
            }
            if (i > 0 && (e.distance < table[i - 1].distance || e.curveIndex < table[i - 1].curveIndex)) {
                Fail("its table is out of order");
                return;
            }
            const bool lastOfSegment = i + 1 == table.size() || table[i + 1].curveIndex != e.curveIndex;
            // The comparison is exact on purpose: the last sample of a segment has to hold the
            // very value of T2. A table that reached the end by adding up steps and missed it by
            // one rounding is refused.
            if (lastOfSegment && e.t != c.curves[static_cast<size_t>(e.curveIndex)].T2()) {
                Fail("a segment's table does not end at its end");
                return;
            }
        }
        // For a length of 128 the table may miss by 0.0128 + 0.0001 = 0.0129, which is wider than
        // tol_ because the distances are a sum over many samples.
        if (std::fabs(table.back().distance - length) > 1e-4f * length + 1e-4f)
            Fail("its table ends at " + engine::Numbers::Format(table.back().distance) +
                 ", not at speed x time " + engine::Numbers::Format(length));
    }

    void CheckJump(const JumpRaceTrack& j) {
        const RaceTrack* runUp = j.startSegment.Get();
        const RaceTrack* landing = j.endSegment.Get();
        if (!runUp || !landing) {
            Fail("its run-up or landing is missing");
            return;
        }
        // Flight at its start and at its end, against the roads it joins.
        Vec3 p;
        Quat r;
        j.GetTransform(j.speed * j.runTime, 0, p, r);
        if ((p - runUp->GetEndPosition()).Length() > tol_)
            Fail("the run-up does not end where the flight starts");
        j.GetTransform(j.speed * (j.runTime + j.jumpTime), 0, p, r);
        if ((p - landing->transform().position()).Length() > tol_)
            Fail("the flight does not land where the landing road starts: " + Describe(p) + " against " +
                 Describe(landing->transform().position()));
    }

    // The mesh's first row is the cross-section at the piece's origin and its last row
    // the cross-section at its end pose, in the piece's own frame: pieces meet seamlessly.
    void CheckMesh(const RaceTrack& t, const std::string& what) {
        // The base piece has no mesh field, so the holder is found through the concrete type. A
        // type that is neither straight nor curved leaves it null and is reported as having no
        // mesh.
        const engine::MeshRenderer* holder = nullptr;
        if (const auto* s = dynamic_cast<const StraightRaceTrack*>(&t)) holder = s->meshFilter.Get();
        if (const auto* c = dynamic_cast<const CurveRaceTrack*>(&t)) holder = c->meshFilter.Get();
        if (!holder || !holder->mesh) {
            Fail("the " + what + " has no mesh");
            return;
        }
        const auto& verts = holder->mesh->Vertices();
        const auto& cs = t.crossSectionVertices;
        const size_t n = cs.size();
        // Vertices lie row after row, n to a row, and a road needs at least a first and a last
        // row. With n = 4 and 12 vertices there are 3 rows, and the last one starts at index 8.
        if (n == 0 || verts.size() < 2 * n || verts.size() % n != 0) {
            Fail("the " + what + " mesh is not whole rows of the cross-section");
            return;
        }
        const size_t last = verts.size() - n;
        for (size_t i = 0; i < n; i++) {
            if ((verts[i] - cs[i].position).Length() > tol_) {
                Fail("the " + what + " mesh does not start at the cross-section");
                return;
            }
            // Uses the stored endPosition and endRotation, not the world versions, because mesh
            // vertices are in the piece's own frame.
            if ((verts[last + i] - (t.endPosition + t.endRotation * cs[i].position)).Length() > tol_) {
                Fail("the " + what + " mesh does not end at the end pose");
                return;
            }
        }
    }

    std::string label_;
    std::vector<std::string>& errors_;
    float tol_ = 1e-3f;
};

// One bake from start to finish. It writes into the caller's file map and error list by reference,
// while materials_ and profiles_ carry what the early stages read to the later ones, so an object
// serves for one Run.
class Baking {
public:
    Baking(std::map<std::string, std::string>& files, std::vector<std::string>& errors)
        : files_(files), errors_(errors) {}

    bool Run(const std::string& dir) {
        auto doc = ReadJsonFile(dir + "/roads.json", "roads.json", errors_);
        if (!doc) return false;
        Reader top(*doc, "roads.json", errors_, {"materials", "profiles", "pieces"});
        if (!top.ok()) return false;
        // The order matters: a profile may name only materials that are already in materials_, and
        // a piece only profiles that are already in profiles_.
        if (!ReadMaterials(top) || !ReadProfiles(top)) return false;
        const Json* list = top.Node("pieces");
        if (!list || !list->is_array() || list->empty()) {
            top.Fail("pieces", "expected a list of piece names");
            return false;
        }
        std::set<std::string> seen;
        Json table = Json::array();
        // The same table as the level editor reads it: name and whole milliseconds, one piece a line.
        std::string text;
        for (const Json& n : *list) {
            // A piece's name is the key of its output files, so a repeated name would overwrite
            // the first piece. The name is inserted into seen only after its type and letters have
            // passed.
            if (!n.is_string() || !IsSafeName(n.get<std::string>()) ||
                !seen.insert(n.get<std::string>()).second) {
                top.Fail("pieces", "names must be unique and made of letters, digits and '_'");
                return false;
            }
            const std::string name = n.get<std::string>();
            PieceSource src;
            // The first piece that fails ends the bake; its own file may still have given several
            // error lines.
            if (!ReadPiece(dir, name, src) || !BuildPiece(src)) return false;
            const float length = src.speed * src.time;
            // Rounding matters because most decimal times are not exact in binary: 1.9 as a float
            // is about 1.89999998, or 1899.99998 ms, which cutting off would turn into 1899
            // instead of 1900.
            const int timeMs = engine::Mathf::RoundToIntHalfEven(static_cast<double>(src.time) * 1000.0);
            table.push_back({{"name", name}, {"timeMs", timeMs}, {"length", length}});
            text += name + " " + std::to_string(timeMs) + "\n";
        }
        Json segments{{"segments", table}};
        BakedJson::CompactFloats(segments);
        files_[RoadBaker::kSegmentTable] = BakedJson::Dump(segments);
        files_[RoadBaker::kSegmentText] = text;
        return true;
    }

private:
    bool ReadMaterials(Reader& top) {
        const Json* mats = top.Node("materials");
        if (!mats || !mats->is_object() || mats->empty()) {
            top.Fail("materials", "expected an object of materials");
            return false;
        }
        for (auto it = mats->begin(); it != mats->end(); ++it) {
            const std::string where = "roads.json: material \"" + it.key() + "\"";
            if (!IsSafeName(it.key())) {
                errors_.push_back(where + ": names are made of letters, digits and '_'");
                return false;
            }
            Reader m(it.value(), where, errors_, {"_Color", "_Metallic", "_Roughness"});
            if (!m.ok()) return false;
            const Json* color = m.Node("_Color");
            bool good = color && color->is_array() && (color->size() == 3 || color->size() == 4);
            Json rgba = Json::array();
            for (size_t i = 0; good && i < color->size(); i++) {
                good =
                    (*color)[i].is_number() && (*color)[i].get<float>() >= 0 && (*color)[i].get<float>() <= 1;
                if (good) rgba.push_back((*color)[i].get<float>());
            }
            // A colour of three numbers gets an alpha of 1, so the written material has four in
            // either case.
            if (good && rgba.size() == 3) rgba.push_back(1.0f);
            if (!good) m.Fail("_Color", "expected 3 or 4 numbers from 0 to 1");
            const float metallic = m.Number("_Metallic", std::nullopt);
            const float roughness = m.Number("_Roughness", std::nullopt);
            // A missing number was read as 0 and passes this range test, so it is reported once,
            // as missing.
            if (metallic < 0 || metallic > 1) m.Fail("_Metallic", "expected a number from 0 to 1");
            if (roughness < 0 || roughness > 1) m.Fail("_Roughness", "expected a number from 0 to 1");
            if (!m.ok()) return false;
            Json mat{{"shader", "Lit"},
                     {"properties", {{"_Color", rgba}, {"_Metallic", metallic}, {"_Roughness", roughness}}}};
            BakedJson::CompactFloats(mat);
            files_["Materials/" + it.key() + ".mat"] = BakedJson::Dump(mat);
            // Baking needs only the material's name and resource path, so it is made without a
            // shader. BuildPiece puts it on the renderers, and registers it under this same path
            // while the template is read back.
            auto placeholder = std::make_shared<engine::Material>(nullptr, it.key());
            placeholder->resourcePath = MaterialPath(it.key());
            materials_[it.key()] = placeholder;
        }
        return true;
    }

    bool ReadProfiles(Reader& top) {
        const Json* profs = top.Node("profiles");
        if (!profs || !profs->is_object() || profs->empty()) {
            top.Fail("profiles", "expected an object of profiles");
            return false;
        }
        for (auto it = profs->begin(); it != profs->end(); ++it) {
            const std::string where = "roads.json: profile \"" + it.key() + "\"";
            Reader p(it.value(), where, errors_, {"materials", "crossSection"});
            if (!p.ok()) return false;
            Profile prof;
            // The slots come first because the points below name their material by slot.
            if (!ReadSlots(p, "materials", prof.slots)) return false;
            const Json* cs = p.Node("crossSection");
            if (!cs || !cs->is_array() || cs->size() < 2) {
                p.Fail("crossSection", "expected at least 2 points");
                return false;
            }
            for (size_t i = 0; i < cs->size(); i++) {
                Reader v((*cs)[i], where + " point " + std::to_string(i), errors_,
                         {"position", "normal", "u", "material"});
                RaceTrack::Vertex vx;
                // Only X and Y are given, and Z stays 0: the profile is a flat outline across the
                // start of the road.
                vx.position = v.Vector("position", 2, std::nullopt);
                vx.normal = v.Vector("normal", 2, std::nullopt).Normalized();
                vx.uCoord = v.Number("u", 0.0f);
                // A point without a material starts no strip. Otherwise the name becomes its index
                // in the slots, so the second of two names gives 1; if a name is listed twice the
                // later slot wins, because the loop runs on.
                vx.submesh = -1;
                if (v.Has("material")) {
                    const std::string slot = v.Text("material", std::nullopt);
                    for (size_t s = 0; s < prof.slots.size(); s++)
                        if (prof.slots[s] == slot) vx.submesh = static_cast<int>(s);
                    if (vx.submesh < 0)
                        v.Fail("material", "\"" + slot + "\" is not one of the profile's materials");
                }
                if (vx.normal == Vec3{}) v.Fail("normal", "must not be zero");
                if (!v.ok()) return false;
                prof.crossSection.push_back(vx);
            }
            profiles_[it.key()] = std::move(prof);
        }
        return true;
    }

    // Replaces the contents of slots with the listed names in their order, since the position in
    // the list is the submesh number. Repeated names are allowed, so two submeshes can share a
    // material.
    bool ReadSlots(Reader& r, const char* key, std::vector<std::string>& slots) {
        const Json* list = r.Node(key);
        if (!list || !list->is_array() || list->empty()) {
            r.Fail(key, "expected a list of material names");
            return false;
        }
        slots.clear();
        for (const Json& s : *list) {
            if (!s.is_string() || !materials_.count(s.get<std::string>())) {
                r.Fail(key, "names a material that roads.json does not define");
                return false;
            }
            slots.push_back(s.get<std::string>());
        }
        return true;
    }

    bool ReadPiece(const std::string& dir, const std::string& name, PieceSource& src) {
        const std::string label = "pieces/" + name + ".json";
        auto doc = ReadJsonFile(dir + "/" + label, label, errors_);
        if (!doc) return false;
        Reader r(*doc, label, errors_,
                 {"kind", "profile", "materials", "speed", "time", "textureScaleV", "textureOffsetV",
                  "cameraName", "segmentCount", "gravity", "jumpAngle", "splitDistance", "points"});
        if (!r.ok()) return false;
        src.name = name;
        src.kind = r.Text("kind", std::nullopt);
        // Runs parallel to kinds below: index 0 is straight, 1 is jump and 2 is curve, and the
        // tests on kind further down use these numbers. A new kind needs an entry in both arrays
        // and in the loop's bound.
        const std::set<std::string> kindKeys[] = {
            {"segmentCount"}, {"segmentCount", "gravity", "jumpAngle"}, {"splitDistance", "points"}};
        const char* kinds[] = {"straight", "jump", "curve"};
        int kind = -1;
        for (int i = 0; i < 3; i++)
            if (src.kind == kinds[i]) kind = i;
        if (kind < 0) {
            r.Fail("kind", "expected \"straight\", \"jump\" or \"curve\"");
            return false;
        }
        // The reader above accepts the keys of all three kinds, so a key of the wrong kind is
        // caught here with a clearer message. It does not return at once; the final r.ok() refuses
        // the piece after the other values have been looked at.
        for (const char* k : {"segmentCount", "gravity", "jumpAngle", "splitDistance", "points"})
            if (r.Has(k) && !kindKeys[kind].count(k)) r.Fail(k, "is not a value of a " + src.kind + " piece");

        const std::string profile = r.Text("profile", std::nullopt);
        auto pit = profiles_.find(profile);
        if (pit == profiles_.end()) {
            r.Fail("profile", "\"" + profile + "\" is not a profile of roads.json");
            return false;
        }
        // These are copies, so a piece that brings its own materials leaves the profile unchanged
        // for the next piece.
        src.crossSection = pit->second.crossSection;
        src.slots = pit->second.slots;
        if (r.Has("materials")) {
            if (!ReadSlots(r, "materials", src.slots)) return false;
            // The submesh numbers were worked out against the profile's list. A shorter list would
            // leave some of them without a material.
            if (src.slots.size() != pit->second.slots.size())
                r.Fail("materials", "must name as many materials as the profile");
        }
        src.speed = r.Number("speed", 64.0f);
        src.time = r.Number("time", std::nullopt);
        src.textureScaleV = r.Number("textureScaleV", 1.0f);
        src.textureOffsetV = r.Number("textureOffsetV", 0.0f);
        src.cameraName = r.Text("cameraName", std::string("normal"));
        if (!(src.speed > 0)) r.Fail("speed", "must be positive");
        if (!(src.time > 0)) r.Fail("time", "must be positive");
        if (src.cameraName.empty()) r.Fail("cameraName", "must not be empty");
        src.segmentCount = r.Integer("segmentCount", 1);
        if (src.segmentCount < 1 || src.segmentCount > 1000) r.Fail("segmentCount", "must be from 1 to 1000");
        if (kind == 1) {
            // Only presence and type are checked here. The allowed ranges are tested by
            // JumpRaceTrack::CreateMesh, whose refusal makes BuildPiece fail.
            src.gravity = r.Number("gravity", std::nullopt);
            src.jumpAngle = r.Number("jumpAngle", std::nullopt);
        }
        if (kind == 2) {
            // Positivity is the piece's own check; its refusal is reported below.
            src.splitDistance = r.Number("splitDistance", 0.5f);
            const Json* pts = r.Node("points");
            if (!pts || !pts->is_array() || pts->size() < 2) {
                r.Fail("points", "expected at least 2 control points");
                return false;
            }
            for (size_t i = 0; i < pts->size(); i++) {
                Reader p((*pts)[i], label + " point " + std::to_string(i), errors_,
                         {"position", "heading", "slope", "bank"});
                ControlPoint cp;
                cp.position = p.Vector("position", 3, std::nullopt);
                // Pitch about +X noses down, so climbing is a negative pitch.
                cp.rotation =
                    Quat::Euler(-p.Number("slope", 0.0f), p.Number("heading", 0.0f), p.Number("bank", 0.0f));
                // Each point has its own reader, so its faults do not show in r.ok() and must be
                // tested here.
                if (!p.ok()) return false;
                src.points.push_back(cp);
            }
        }
        return r.ok();
    }

    std::vector<std::shared_ptr<engine::Material>> MaterialsOf(const PieceSource& src) {
        std::vector<std::shared_ptr<engine::Material>> out;
        // Indexing would add a null entry for an unknown name; ReadSlots has already made sure
        // that each name is in the map.
        for (const auto& s : src.slots) out.push_back(materials_[s]);
        return out;
    }

    void SetCommon(RaceTrack& t, const PieceSource& src) {
        t.crossSectionVertices = src.crossSection;
        t.speed = src.speed;
        t.time = src.time;
        t.textureScaleV = src.textureScaleV;
        t.textureOffsetV = src.textureOffsetV;
        t.cameraName = src.cameraName;
    }

    // Puts a renderer and a straight road on the same object and links them, so that the build has
    // a holder for its mesh. It serves both a straight piece and the two roads of a jump.
    StraightRaceTrack* AddStraight(engine::Object* o, const PieceSource& src) {
        auto* holder = o->AddComponent<engine::MeshRenderer>();
        holder->sharedMaterials = MaterialsOf(src);
        auto* t = o->AddComponent<StraightRaceTrack>();
        SetCommon(*t, src);
        t->segmentCount = src.segmentCount;
        t->meshFilter = holder;
        return t;
    }

    // Builds the piece under one root object in the current world, collects its files, then loads
    // them back for checking. The root is destroyed on the failed path as well as at the end, so
    // that one piece leaves nothing behind for the next.
    bool BuildPiece(const PieceSource& src) {
        const std::string label = "pieces/" + src.name + ".json";
        engine::Object* root = engine::Object::Create(src.name);
        struct MeshOut {
            std::string file, path;
            std::shared_ptr<engine::Mesh> mesh;
        };
        std::vector<MeshOut> meshes;
        bool built = false;
        if (src.kind == "straight") {
            StraightRaceTrack* t = AddStraight(root, src);
            built = t->CreateMesh();
            if (built) meshes.push_back({src.name, ResourcePath(src.name), t->meshFilter->mesh});
        } else if (src.kind == "jump") {
            auto* jump = root->AddComponent<JumpRaceTrack>();
            SetCommon(*jump, src);
            jump->gravity = src.gravity;
            jump->jumpAngle = src.jumpAngle;
            // Both roads start with the jump's full time and texture values; the jump's CreateMesh
            // replaces those with each road's share. The cross-section and segmentCount are kept
            // as set here.
            StraightRaceTrack* runUp = AddStraight(engine::Object::Create("RunUp", root), src);
            StraightRaceTrack* landing = AddStraight(engine::Object::Create("Landing", root), src);
            jump->startSegment = runUp;
            jump->endSegment = landing;
            built = jump->CreateMesh();
            if (built) {
                meshes.push_back(
                    {src.name + "_RunUp", ResourcePath(src.name + "_RunUp"), runUp->meshFilter->mesh});
                meshes.push_back(
                    {src.name + "_Landing", ResourcePath(src.name + "_Landing"), landing->meshFilter->mesh});
            }
        } else {
            auto* holder = root->AddComponent<engine::MeshRenderer>();
            holder->sharedMaterials = MaterialsOf(src);
            auto* curve = root->AddComponent<CurveRaceTrack>();
            SetCommon(*curve, src);
            curve->splitDistance = src.splitDistance;
            curve->meshFilter = holder;
            for (size_t i = 0; i < src.points.size(); i++) {
                engine::Object* p = engine::Object::Create("P" + std::to_string(i), root);
                // Position and rotation are relative to the root, and the rotation matters as well
                // as the place, because the point's up direction banks the road.
                p->transform().SetLocalPositionAndRotation(src.points[i].position, src.points[i].rotation);
                curve->points.emplace_back(p);
            }
            built = curve->CreateMesh();
            if (built) meshes.push_back({src.name, ResourcePath(src.name), holder->mesh});
        }
        if (!built) {
            errors_.push_back(label + ": the piece cannot be built (see the log line before)");
            engine::Object::Destroy(root);
            return false;
        }

        bool ok = true;
        // Resource paths added only for the read-back. Failures below break or clear ok instead of
        // returning, so that control reaches the loop that unloads these paths.
        std::vector<std::string> registered;
        for (auto& m : meshes) {
            // The renderer shares this mesh object, so the path has to be set before the template
            // is written from the root.
            m.mesh->resourcePath = m.path;
            m.mesh->SetName(m.path);
            Json mj = m.mesh->ToJson();
            if (!BakedJson::CompactFloats(mj)) {
                errors_.push_back(label + ": the mesh holds numbers that are not finite");
                ok = false;
                break;
            }
            std::string text = BakedJson::Dump(mj);
            // What the game will load, not what was built, is what gets checked.
            std::string why;
            auto reread = engine::Mesh::FromJson(Json::parse(text, nullptr, false), &why);
            if (!reread) {
                errors_.push_back(label + ": the written mesh does not read back: " + why);
                ok = false;
                break;
            }
            // The copy read back from the text is registered, not the built mesh, so any loss in
            // writing shows up in the checks.
            engine::Resources::Add<engine::Mesh>(m.path, reread);
            registered.push_back(m.path);
            files_[m.file + ".mesh"] = std::move(text);
        }
        TemplateWriter writer(*root);
        Json tpl = writer.Write();
        for (const auto& e : writer.errors()) {
            errors_.push_back(label + ": " + e);
            ok = false;
        }
        if (ok && !BakedJson::CompactFloats(tpl)) {
            errors_.push_back(label + ": the template holds numbers that are not finite");
            ok = false;
        }
        if (ok) {
            std::string text = BakedJson::Dump(tpl);
            // The template refers to its materials by path, so they are registered before it is
            // loaded.
            for (const auto& s : src.slots) {
                engine::Resources::Add<engine::Material>(MaterialPath(s), materials_[s]);
                registered.push_back(MaterialPath(s));
            }
            auto t = engine::Template::FromText(text, label);
            engine::Object* copy = t ? engine::World::Get()->Instantiate(*t) : nullptr;
            RaceTrack* track = copy ? copy->GetComponent<RaceTrack>() : nullptr;
            if (!track) {
                errors_.push_back(label + ": the written template does not load");
                ok = false;
            } else {
                // PieceCheck returns nothing and only adds lines, so an unchanged count means the
                // piece passed.
                size_t before = errors_.size();
                PieceCheck(label, errors_).Run(*track);
                ok = errors_.size() == before;
            }
            if (copy) engine::Object::Destroy(copy);
            // The text is stored even when the check has failed. That does no harm to the result,
            // because Bake empties files_ whenever a piece fails.
            files_[src.name + ".json"] = std::move(text);
        }
        // Runs after the loaded copy is destroyed, and leaves the paths free for later pieces,
        // which may register the same materials again.
        for (const auto& p : registered) engine::Resources::Unload(p);
        engine::Object::Destroy(root);
        return ok;
    }

    std::map<std::string, std::string>& files_;
    std::vector<std::string>& errors_;
    std::map<std::string, std::shared_ptr<engine::Material>> materials_;
    std::map<std::string, Profile> profiles_;
};

}  // namespace

// Clears the results of an earlier call first, so a baker can be used again. Building needs a
// world: an existing one is used as it is, otherwise a private one lives until this function
// returns. The outcome is all or nothing, with files_ empty after any failure while errors_ keeps
// the reasons.
bool RoadBaker::Bake(const std::string& sourceDir) {
    files_.clear();
    errors_.clear();
    std::unique_ptr<engine::World> own;
    if (!engine::World::Get()) own = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>());
    bool ok = BakeAll(sourceDir);
    if (!ok) files_.clear();
    return ok;
}

// Turns an exception from anywhere in the bake into an ordinary error line and a refusal, so that
// Bake still gets to empty files_.
bool RoadBaker::BakeAll(const std::string& sourceDir) {
    try {
        return Baking(files_, errors_).Run(sourceDir);
    } catch (const std::exception& e) {
        errors_.push_back(std::string("unexpected failure: ") + e.what());
        return false;
    }
}

// Writes the files in the order of their relative paths and stops at the first failure. Files
// written before that stay on disk, so a failed run can leave old and new output side by side.
// Folders are created as needed, which the Materials subfolder relies on.
bool RoadBaker::WriteFiles(const std::string& outDir) {
    namespace fs = std::filesystem;
    for (const auto& [rel, bytes] : files_) {
        const fs::path path = fs::path(outDir) / rel;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        std::string why;
        if (ec || !engine::AtomicFile::Write(path.string(), bytes, &why)) {
            errors_.push_back(path.string() + ": cannot write (" + (ec ? ec.message() : why) + ")");
            return false;
        }
    }
    return true;
}

// Separates a refused source, where nothing has been written, from a failed write, where some
// files may already be in place. The reasons for either are in errors_.
int RoadBaker::Run(const std::string& sourceDir, const std::string& outDir) {
    if (!Bake(sourceDir)) return kExitRefused;
    if (!WriteFiles(outDir)) return kExitWriteFailed;
    return kExitOk;
}
