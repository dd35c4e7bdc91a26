#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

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
    uint64_t top = 0;
    for (uint32_t i : indices) top = std::max<uint64_t>(top, uint64_t{i} + 1);
    maxIndex_[submesh] = top;
    submeshes_[submesh] = std::move(indices);
    Changed();
    return true;
}

void Mesh::SetSubMeshCount(int count) {
    count = std::max(count, 1);
    submeshes_.resize(count);
    maxIndex_.resize(count, 0);
    Changed();
}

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
    static const std::vector<uint32_t> kEmpty;
    if (submesh < 0 || submesh >= SubMeshCount()) return kEmpty;
    return submeshes_[submesh];
}

size_t Mesh::IndexCount() const {
    size_t n = 0;
    for (const auto& s : submeshes_) n += s.size();
    return n;
}

bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    size_t n = vertices_.size();
    if (!normals_.empty() && normals_.size() != n) return fail("normal count differs from vertex count");
    if (!uvs_.empty() && uvs_.size() != n) return fail("UV count differs from vertex count");
    if (!colors_.empty() && colors_.size() != n) return fail("colour count differs from vertex count");
    for (size_t s = 0; s < submeshes_.size(); s++)
        if (maxIndex_[s] > n) return fail("submesh " + std::to_string(s) + " indexes past the vertices");
    return true;
}

void Mesh::RecomputeBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

namespace {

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
                if (!i.is_number_unsigned() || i.get<uint64_t>() > UINT32_MAX)
                    return fail("submesh " + std::to_string(s) + " holds a bad index");
                idx.push_back(i.get<uint32_t>());
            }
            if (idx.size() % 3 != 0) return fail("submesh " + std::to_string(s) + " is not whole triangles");
            mesh->SetTriangles(std::move(idx), static_cast<int>(s));
        }
    }
    if (!mesh->IsValid(&error)) return fail(error);
    return mesh;
}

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

std::shared_ptr<Mesh> Mesh::LoadResource(const std::string& resourcePath) {
    std::string file = Resources::FindFile(resourcePath, {".mesh"});
    if (file.empty()) {
        Log::Error("Mesh: no file for \"" + resourcePath + "\"");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("Mesh: " + file + " is not valid JSON");
        return nullptr;
    }
    std::string error;
    auto mesh = FromJson(j, &error);
    if (!mesh) {
        Log::Error("Mesh: " + file + ": " + error);
        return nullptr;
    }
    mesh->SetName(resourcePath);
    return mesh;
}

}  // namespace engine
