/*
 * Holds a mesh's vertex arrays and per-submesh index lists, together with the bounds and highest
 * indices derived from them, and converts meshes to and from JSON. The setters replace one array
 * at a time and do not compare lengths, so a mesh may be inconsistent between calls; IsValid
 * judges the finished result. LoadResource first tries MeshText, a quick reader for the usual file
 * shape, and builds the mesh with BuildRead. If either gives up, the same text goes through the
 * general parser and FromJson, which supplies the error message.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

// The only array setter that touches the bounds, since they depend on positions alone. Normals,
// UVs and colours may have the wrong length until they are replaced too.
void Mesh::SetVertices(std::vector<Vec3> v) {
    vertices_ = std::move(v);
    RecomputeBounds();
    Changed();
}

void Mesh::SetNormals(std::vector<Vec3> n) {
    normals_ = std::move(n);
    Changed();
}

void Mesh::SetUVs(std::vector<Vec2> uv) {
    uvs_ = std::move(uv);
    Changed();
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Changed();
}

// A refused list leaves the mesh as it was. A submesh index past the end adds the submeshes in
// between as empty ones. Indices are not compared with the vertex count here, so triangles may be
// set before vertices.
bool Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0) {
        Log::Error("Mesh '" + name_ + "': negative submesh index");
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh '" + name_ + "': triangle list length " + std::to_string(indices.size()) +
                   " is not a multiple of 3");
        return false;
    }
    if (submesh >= SubMeshCount()) SetSubMeshCount(submesh + 1);
    // One past the highest index, or 0 for an empty list: {0, 1, 2} gives 3, the number of
    // vertices needed. It is 64 bits wide because index 4294967295 plus one would wrap to 0 in 32.
    uint64_t top = 0;
    for (uint32_t i : indices) top = std::max<uint64_t>(top, uint64_t{i} + 1);
    maxIndex_[submesh] = top;
    submeshes_[submesh] = std::move(indices);
    Changed();
    return true;
}

// Recomputes what is derived from the arrays as they now stand: the highest index of submesh 0 and
// the bounds. The highest indices of other submeshes are not rescanned.
void Mesh::Refilled() {
    std::vector<uint32_t>& tri = submeshes_[0];
    if (tri.size() % 3 != 0) {
        Log::Error("Mesh '" + name_ + "': triangle list length " + std::to_string(tri.size()) +
                   " is not a multiple of 3");
        // The bad list is already in place, so it is emptied; SetTriangles, by contrast, can keep
        // the previous one.
        tri.clear();
    }
    uint64_t top = 0;
    for (uint32_t i : tri) top = std::max<uint64_t>(top, uint64_t{i} + 1);
    maxIndex_[0] = top;
    RecomputeBounds();
    Changed();
}

// Keeps both vectors the same length, as IsValid walks them with one index, and never drops below
// one submesh, so that submesh 0 exists for Refilled. Shrinking discards the lists at the end.
void Mesh::SetSubMeshCount(int count) {
    count = std::max(count, 1);
    submeshes_.resize(count);
    maxIndex_.resize(count, 0);
    Changed();
}

// Empties the contents but keeps the number of submeshes, so their indices stay usable for
// refilling.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    for (auto& s : submeshes_) s.clear();
    std::fill(maxIndex_.begin(), maxIndex_.end(), uint64_t{0});
    bounds_ = {};
    Changed();
}

const std::vector<uint32_t>& Mesh::Triangles(int submesh) const {
    // Static, so the reference returned for an out-of-range submesh stays valid after the call.
    static const std::vector<uint32_t> kEmpty;
    if (submesh < 0 || submesh >= SubMeshCount()) return kEmpty;
    return submeshes_[submesh];
}

size_t Mesh::IndexCount() const {
    size_t n = 0;
    for (const auto& s : submeshes_) n += s.size();
    return n;
}

// An empty normal, UV or colour array means the mesh has none and passes; otherwise its length
// must match the vertices. The stored highest indices spare a scan of every triangle.
bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    size_t n = vertices_.size();
    if (!normals_.empty() && normals_.size() != n) return fail("normal count differs from vertex count");
    if (!uvs_.empty() && uvs_.size() != n) return fail("UV count differs from vertex count");
    if (!colors_.empty() && colors_.size() != n) return fail("colour count differs from vertex count");
    // With 4 vertices, a list whose highest index is 3 has the stored value 4 and passes; with 3
    // vertices it fails.
    for (size_t s = 0; s < submeshes_.size(); s++)
        if (maxIndex_[s] > n) return fail("submesh " + std::to_string(s) + " indexes past the vertices");
    return true;
}

void Mesh::RecomputeBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex, not from zero, so the box does not stretch to the origin. For x
    // values from 1 to 5 the centre is 3 and the extent 2, half the width.
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

namespace {

// Appends each row of N numbers under key to out. A missing key is a success that leaves out
// empty; whether the array was needed is left to IsValid. On failure out may hold the rows read so
// far.
template <int N>
bool ReadRows(const Json& j, const char* key, std::vector<std::array<float, N>>& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" must be an array";
        return false;
    }
    out.reserve(it->size());
    for (const Json& row : *it) {
        if (!row.is_array() || row.size() != N) {
            error = std::string("\"") + key + "\" entries must have " + std::to_string(N) + " numbers";
            return false;
        }
        std::array<float, N> a{};
        for (int i = 0; i < N; i++) {
            if (!row[static_cast<size_t>(i)].is_number()) {
                error = std::string("\"") + key + "\" entries must be numbers";
                return false;
            }
            a[static_cast<size_t>(i)] = row[static_cast<size_t>(i)].get<float>();
        }
        out.push_back(a);
    }
    return true;
}

}  // namespace

// Reads all vertex arrays before creating the mesh, then adds submeshes, and checks them against
// each other last. Any failure returns null with the first reason found.
std::shared_ptr<Mesh> Mesh::FromJson(const Json& j, std::string* errorOut) {
    std::string error;
    auto fail = [&](std::string why) -> std::shared_ptr<Mesh> {
        if (errorOut) *errorOut = std::move(why);
        return nullptr;
    };
    if (!j.is_object()) return fail("a mesh is a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "vertices" && it.key() != "normals" && it.key() != "uvs" && it.key() != "colors" &&
            it.key() != "submeshes")
            return fail("unknown key \"" + it.key() + "\"");
    std::vector<std::array<float, 3>> v, n;
    std::vector<std::array<float, 2>> uv;
    std::vector<std::array<float, 4>> c;
    if (!ReadRows<3>(j, "vertices", v, error) || !ReadRows<3>(j, "normals", n, error) ||
        !ReadRows<2>(j, "uvs", uv, error) || !ReadRows<4>(j, "colors", c, error))
        return fail(error);
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vec3> vv, nn;
    std::vector<Vec2> uu;
    std::vector<Color> cc;
    for (auto& a : v) vv.push_back({a[0], a[1], a[2]});
    for (auto& a : n) nn.push_back({a[0], a[1], a[2]});
    for (auto& a : uv) uu.push_back({a[0], a[1]});
    for (auto& a : c) cc.push_back({a[0], a[1], a[2], a[3]});
    mesh->SetVertices(std::move(vv));
    mesh->SetNormals(std::move(nn));
    mesh->SetUVs(std::move(uu));
    mesh->SetColors(std::move(cc));
    if (auto it = j.find("submeshes"); it != j.end()) {
        if (!it->is_array()) return fail("\"submeshes\" must be an array of index lists");
        for (size_t s = 0; s < it->size(); s++) {
            const Json& list = (*it)[s];
            if (!list.is_array()) return fail("\"submeshes\" must be an array of index lists");
            std::vector<uint32_t> idx;
            idx.reserve(list.size());
            for (const Json& i : list) {
                // Only non-negative whole numbers pass, and the range is tested before narrowing:
                // 4294967296 would otherwise become index 0.
                if (!i.is_number_unsigned() || i.get<uint64_t>() > UINT32_MAX)
                    return fail("submesh " + std::to_string(s) + " holds a bad index");
                idx.push_back(i.get<uint32_t>());
            }
            // Tested before SetTriangles, which would only log and skip the list, so that the
            // caller gets the reason.
            if (idx.size() % 3 != 0) return fail("submesh " + std::to_string(s) + " is not whole triangles");
            mesh->SetTriangles(std::move(idx), static_cast<int>(s));
        }
    }
    if (!mesh->IsValid(&error)) return fail(error);
    return mesh;
}

// Writes the keys FromJson accepts. Vertices and submeshes are written even when empty, the
// optional arrays only when present; the name is not stored.
Json Mesh::ToJson() const {
    Json j = Json::object();
    auto& v = j["vertices"] = Json::array();
    for (auto& p : vertices_) v.push_back({p.x, p.y, p.z});
    if (!normals_.empty()) {
        auto& n = j["normals"] = Json::array();
        for (auto& p : normals_) n.push_back({p.x, p.y, p.z});
    }
    if (!uvs_.empty()) {
        auto& u = j["uvs"] = Json::array();
        for (auto& p : uvs_) u.push_back({p.x, p.y});
    }
    if (!colors_.empty()) {
        auto& c = j["colors"] = Json::array();
        for (auto& p : colors_) c.push_back({p.r, p.g, p.b, p.a});
    }
    auto& s = j["submeshes"] = Json::array();
    for (auto& list : submeshes_) s.push_back(list);
    return j;
}

namespace {

// The mesh files' own reader. Meshes are big JSON arrays of numbers, and the general parser
// (a tree of values, then strtod for each number) spent most of a level's first spawns on
// them. This one reads the one shape a mesh file has, to the same numbers (a number with a
// fraction or exponent read as the nearest double and narrowed to float, a whole number read
// as an integer, as the general parser does), and gives up on anything else: the general
// reader then reads the file and reports what is wrong with it.
class MeshText {
public:
    // Keeps pointers into the text without copying it, so the text must outlive the reader.
    explicit MeshText(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // What Read fills in. After a failed Read the lists may be partly filled and are not to be
    // used.
    struct Lists {
        std::vector<Vec3> vertices, normals;
        std::vector<Vec2> uvs;
        std::vector<Color> colors;
        std::vector<std::vector<uint32_t>> submeshes;
        bool hasSubmeshes = false;
    };

    // Walks the text once, left to right, with no way back: a false result means starting again
    // with another reader. Keys may come in any order, and an empty object is accepted. A trailing
    // comma fails because Key then finds no quote.
    bool Read(Lists& out) {
        bool seen[5] = {};
        if (!Take('{')) return false;
        if (Take('}')) return AtEnd();
        do {
            std::string_view key;
            if (!Key(key) || !Take(':')) return false;
            // The position of a name here is its case number below and its slot in seen, so the
            // three must change together.
            static constexpr const char* kKeys[5] = {"vertices", "normals", "uvs", "colors", "submeshes"};
            int k = 0;
            while (k < 5 && key != kKeys[k]) k++;
            if (k == 5 || seen[k]) return false;  // unknown or twice: the general reader says
            seen[k] = true;
            bool ok = false;
            switch (k) {
                case 0:
                    ok = Rows<3>(out.vertices);
                    break;
                case 1:
                    ok = Rows<3>(out.normals);
                    break;
                case 2:
                    ok = Rows<2>(out.uvs);
                    break;
                case 3:
                    ok = Rows<4>(out.colors);
                    break;
                case 4:
                    ok = Indices(out.submeshes);
                    out.hasSubmeshes = true;
                    break;
            }
            if (!ok) return false;
        } while (Take(','));
        return Take('}') && AtEnd();
    }

private:
    void Space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) p_++;
    }
    // Consumes c if it comes next after white space; otherwise only the white space is skipped.
    // That lets callers use it both to demand a character and to probe for an optional one, such
    // as a comma.
    bool Take(char c) {
        Space();
        if (p_ < end_ && *p_ == c) {
            p_++;
            return true;
        }
        return false;
    }
    bool AtEnd() {
        Space();
        return p_ == end_;
    }
    bool Key(std::string_view& key) {
        if (!Take('"')) return false;
        const char* start = p_;
        while (p_ < end_ && *p_ != '"') {
            // The key is compared as raw bytes, so one written with escapes cannot be matched here
            // and is left to the general reader.
            if (*p_ == '\\') return false;
            p_++;
        }
        if (p_ == end_) return false;
        key = {start, static_cast<size_t>(p_ - start)};
        p_++;
        return true;
    }
    // One JSON number as float: the token's own shape decides, as JSON parsers tell
    // integers from floats.
    bool Number(float& out) {
        Space();
        const char* start = p_;
        const char* q = p_;
        if (q < end_ && *q == '-') q++;
        if (q == end_ || *q < '0' || *q > '9') return false;
        // JSON allows no leading zeros. After a 0 the digit scan stops, so "012" leaves "12"
        // behind and the caller's next Take fails.
        if (*q == '0')
            q++;
        else
            while (q < end_ && *q >= '0' && *q <= '9') q++;
        bool whole = true;
        if (q < end_ && *q == '.') {
            whole = false;
            q++;
            if (q == end_ || *q < '0' || *q > '9') return false;
            while (q < end_ && *q >= '0' && *q <= '9') q++;
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            whole = false;
            q++;
            if (q < end_ && (*q == '+' || *q == '-')) q++;
            if (q == end_ || *q < '0' || *q > '9') return false;
            while (q < end_ && *q >= '0' && *q <= '9') q++;
        }
        p_ = q;
        // Whole numbers go through an integer, so "-0" gives plain 0 while "-0.0" keeps its sign.
        // The minus picks the signed type, leaving the full unsigned 64-bit range to the others.
        if (whole) {
            if (*start == '-') {
                int64_t i = 0;
                if (std::from_chars(start, q, i).ec == std::errc()) {
                    out = static_cast<float>(i);
                    return true;
                }
            } else {
                uint64_t u = 0;
                if (std::from_chars(start, q, u).ec == std::errc()) {
                    out = static_cast<float>(u);
                    return true;
                }
            }
            // Too big for an integer: read as a float, as the general parser does.
        }
        double d = 0;
        // The token's shape was checked above because from_chars also takes forms JSON lacks, such
        // as "inf". A value out of double's range, such as 1e999, fails here.
        auto r = std::from_chars(start, q, d);
        if (r.ec != std::errc() || r.ptr != q) return false;
        out = static_cast<float>(d);
        return true;
    }
    bool Index(uint32_t& out) {
        Space();
        const char* q = p_;
        while (q < end_ && *q >= '0' && *q <= '9') q++;
        // Accepts "7" but refuses "-7" (no digit at the start), "7.0" and "7e0" (not written as
        // integers) and "07" (leading zero). The position moves only on success.
        if (q == p_ || (q < end_ && (*q == '.' || *q == 'e' || *q == 'E')) || (*p_ == '0' && q - p_ > 1))
            return false;
        uint64_t u = 0;
        if (std::from_chars(p_, q, u).ec != std::errc() || u > UINT32_MAX) return false;
        out = static_cast<uint32_t>(u);
        p_ = q;
        return true;
    }
    // Reads an array of rows with exactly N numbers each; a shorter or longer row fails at the
    // comma or the closing bracket. An empty array is fine.
    template <int N, class T>
    bool Rows(std::vector<T>& out) {
        if (!Take('[')) return false;
        if (Take(']')) return true;
        do {
            float a[N];
            if (!Take('[')) return false;
            for (int i = 0; i < N; i++)
                if ((i > 0 && !Take(',')) || !Number(a[i])) return false;
            if (!Take(']')) return false;
            // Chosen at compile time, since T is built from exactly N values and the other
            // branches need not compile for it.
            if constexpr (N == 2)
                out.push_back({a[0], a[1]});
            else if constexpr (N == 3)
                out.push_back({a[0], a[1], a[2]});
            else
                out.push_back({a[0], a[1], a[2], a[3]});
        } while (Take(','));
        return Take(']');
    }
    bool Indices(std::vector<std::vector<uint32_t>>& out) {
        if (!Take('[')) return false;
        if (Take(']')) return true;
        do {
            auto& list = out.emplace_back();
            if (!Take('[')) return false;
            // In a do-while loop, continue jumps to the condition, so a comma is still looked for
            // after an empty list. The empty list stays in out and keeps the later submeshes at
            // their own numbers.
            if (Take(']')) continue;
            do {
                uint32_t i = 0;
                if (!Index(i)) return false;
                list.push_back(i);
            } while (Take(','));
            if (!Take(']')) return false;
        } while (Take(','));
        return Take(']');
    }

    const char* p_;
    const char* end_;
};

// The mesh as FromJson makes it, from lists read by MeshText; null where FromJson would
// refuse it (it then says why).
std::shared_ptr<Mesh> BuildRead(MeshText::Lists& l) {
    // Moves the arrays out of l, which is spent afterwards even when the result is null;
    // LoadResource then goes back to the text, not to the lists.
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(l.vertices));
    mesh->SetNormals(std::move(l.normals));
    mesh->SetUVs(std::move(l.uvs));
    mesh->SetColors(std::move(l.colors));
    for (size_t s = 0; s < l.submeshes.size(); s++) {
        // SetTriangles would refuse this list and leave the submesh empty, and the mesh could then
        // pass IsValid with triangles lost.
        if (l.submeshes[s].size() % 3 != 0) return nullptr;
        mesh->SetTriangles(std::move(l.submeshes[s]), static_cast<int>(s));
    }
    if (!mesh->IsValid()) return nullptr;
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::LoadResource(const std::string& resourcePath) {
    std::string file = Resources::FindFile(resourcePath, {".mesh"});
    if (file.empty()) {
        Log::Error("Mesh: no file for \"" + resourcePath + "\"");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // Kept whole for the length of the function: MeshText points into it, and the general parser
    // may need it from the start again.
    const std::string text = ss.str();
    std::shared_ptr<Mesh> mesh;
    MeshText::Lists lists;
    if (MeshText(text).Read(lists)) mesh = BuildRead(lists);
    if (mesh) {
        mesh->SetName(resourcePath);
        return mesh;
    }
    // Reached when the quick reader gave up or its mesh was refused. This can still succeed, for
    // example for a key written with an escape; otherwise it finds the reason to log.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("Mesh: " + file + " is not valid JSON");
        return nullptr;
    }
    std::string error;
    mesh = FromJson(j, &error);
    if (!mesh) {
        Log::Error("Mesh: " + file + ": " + error);
        return nullptr;
    }
    mesh->SetName(resourcePath);
    return mesh;
}

}  // namespace engine
