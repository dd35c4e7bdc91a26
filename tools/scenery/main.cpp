// Builds the roadside scenery meshes of the demo levels as .mesh files: flat-shaded pieces
// with vertex colours, submesh 0 the body (a lit material) and submesh 1 what glows (an unlit
// one, which the bloom picks up).
//   Lamp:    a street lamp, a pole with an arm over the road and a glowing head (the city)
//   Pine:    a dark pine of three stacked cones on a trunk (the hills at sunset)
//   Crystal: a tall six-sided ice spire with a glowing tip (the aurora peaks)
// The outputs are committed; run it after changing a piece:
//   scenery --out assets/Resources/Models/Scenery
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

struct V3 {
    float x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 Normalized(V3 a) {
    const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0 ? V3{a.x / l, a.y / l, a.z / l} : a;
}

struct Rgba {
    float r, g, b, a;
};

class MeshOut {
public:
    // A flat quad a-b-c-d, clockwise as seen from the side it faces (the engine's front).
    void Quad(V3 a, V3 b, V3 c, V3 d, Rgba col, int sub) {
        const V3 n = Normalized(Cross(b - a, c - a));
        const uint32_t base = static_cast<uint32_t>(v_.size());
        for (V3 p : {a, b, c, d}) Vertex(p, n, col);
        Tri(sub, base, base + 1, base + 2);
        Tri(sub, base, base + 2, base + 3);
    }
    void Triangle(V3 a, V3 b, V3 c, Rgba col, int sub) {
        const V3 n = Normalized(Cross(b - a, c - a));
        const uint32_t base = static_cast<uint32_t>(v_.size());
        for (V3 p : {a, b, c}) Vertex(p, n, col);
        Tri(sub, base, base + 1, base + 2);
    }
    // An upright box from (x0, y0, z0) to (x1, y1, z1).
    void Box(V3 lo, V3 hi, Rgba col, int sub) {
        const V3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                         {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}};
        Quad(p[0], p[2], p[3], p[1], col, sub);  // -Z
        Quad(p[5], p[7], p[6], p[4], col, sub);  // +Z
        Quad(p[4], p[6], p[2], p[0], col, sub);  // -X
        Quad(p[1], p[3], p[7], p[5], col, sub);  // +X
        Quad(p[2], p[6], p[7], p[3], col, sub);  // +Y
        Quad(p[4], p[0], p[1], p[5], col, sub);  // -Y
    }
    // A ring of n sides from radius r0 at height y0 to r1 at y1 (r1 = 0: a cone), capped below.
    void Frustum(float y0, float r0, float y1, float r1, int n, Rgba col, int sub, float turn = 0) {
        auto at = [&](float r, float y, int i) {
            const float a = turn + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
            return V3{r * std::cos(a), y, r * std::sin(a)};
        };
        for (int i = 0; i < n; ++i) {
            const V3 b0 = at(r0, y0, i), b1 = at(r0, y0, i + 1), t0 = at(r1, y1, i), t1 = at(r1, y1, i + 1);
            if (r1 > 0)
                Quad(b0, t0, t1, b1, col, sub);
            else
                Triangle(b0, t0, b1, col, sub);
            Triangle(b1, V3{0, y0, 0}, b0, col, sub);
        }
    }
    bool Save(const std::string& file) const {
        nlohmann::json j;
        j["vertices"] = nlohmann::json::array();
        j["normals"] = nlohmann::json::array();
        j["colors"] = nlohmann::json::array();
        for (size_t i = 0; i < v_.size(); ++i) {
            j["vertices"].push_back({Round(v_[i].x), Round(v_[i].y), Round(v_[i].z)});
            j["normals"].push_back({Round(n_[i].x), Round(n_[i].y), Round(n_[i].z)});
            j["colors"].push_back({c_[i].r, c_[i].g, c_[i].b, c_[i].a});
        }
        j["submeshes"] = {sub_[0], sub_[1]};
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << j.dump() << "\n";
        return static_cast<bool>(out.flush());
    }

private:
    static float Round(float v) { return std::round(v * 10000.0f) / 10000.0f; }
    void Vertex(V3 p, V3 n, Rgba c) {
        v_.push_back(p);
        n_.push_back(n);
        c_.push_back(c);
    }
    void Tri(int sub, uint32_t a, uint32_t b, uint32_t c) {
        for (uint32_t i : {a, b, c}) sub_[sub].push_back(i);
    }
    std::vector<V3> v_, n_;
    std::vector<Rgba> c_;
    std::vector<uint32_t> sub_[2];
};

// The lamp stands at x = 0 with its arm reaching toward +X (over the road on the left side).
MeshOut Lamp() {
    MeshOut m;
    const Rgba steel{0.22f, 0.23f, 0.27f, 1}, light{1.0f, 0.85f, 0.55f, 1};
    m.Box({-0.12f, 0, -0.12f}, {0.12f, 6.2f, 0.12f}, steel, 0);
    m.Box({-0.1f, 6.0f, -0.1f}, {2.2f, 6.2f, 0.1f}, steel, 0);
    m.Box({1.5f, 5.75f, -0.25f}, {2.3f, 6.0f, 0.25f}, light, 1);
    m.Box({-0.3f, 0, -0.3f}, {0.3f, 0.4f, 0.3f}, steel, 0);
    return m;
}

MeshOut Pine() {
    MeshOut m;
    const Rgba bark{0.2f, 0.12f, 0.08f, 1}, needles{0.08f, 0.16f, 0.1f, 1}, tips{0.12f, 0.22f, 0.13f, 1};
    m.Frustum(0, 0.35f, 2.0f, 0.28f, 6, bark, 0);
    m.Frustum(1.6f, 2.6f, 5.0f, 0, 8, needles, 0);
    m.Frustum(3.6f, 2.0f, 6.8f, 0, 8, tips, 0, 0.3f);
    m.Frustum(5.4f, 1.4f, 8.6f, 0, 8, needles, 0, 0.6f);
    return m;
}

MeshOut Crystal() {
    MeshOut m;
    const Rgba ice{0.45f, 0.7f, 0.85f, 1}, glow{0.5f, 1.0f, 0.85f, 1};
    m.Frustum(0, 1.1f, 7.5f, 0.55f, 6, ice, 0);
    m.Frustum(7.5f, 0.55f, 10.0f, 0, 6, glow, 1);
    m.Frustum(0, 0.6f, 4.0f, 0.3f, 6, ice, 0, 0.5f);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::puts("usage: scenery --out DIR\nWrites Lamp.mesh, Pine.mesh and Crystal.mesh into DIR.");
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    if (out.empty()) {
        std::puts("usage: scenery --out DIR");
        return 2;
    }
    const struct {
        const char* name;
        MeshOut mesh;
    } pieces[] = {{"Lamp", Lamp()}, {"Pine", Pine()}, {"Crystal", Crystal()}};
    for (const auto& p : pieces)
        if (!p.mesh.Save(out + "/" + p.name + ".mesh")) {
            std::fprintf(stderr, "scenery: cannot write %s/%s.mesh\n", out.c_str(), p.name);
            return 1;
        }
    return 0;
}
