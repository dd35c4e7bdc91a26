/*
 * Builds effect meshes out of shards, streaks, rings and panels, each in a one-submesh MeshBuilder
 * that Make turns into a model with a single glow material. The current colour is stored with each
 * vertex as a face is added, so a colour has to be set before the geometry it belongs to. Explode
 * and Spark draw their shapes from fixed seeds, which makes the order of the random draws part of
 * the shape.
 */
#include "content/EffectModels.h"

#include <cmath>

#include "content/MeshBuilder.h"
#include "content/ModelMaterials.h"
#include "content/SynthRandom.h"

namespace Content {

using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

Model Make(const std::string& name, MeshBuilder& b, const std::string& effect,
           const std::string& description) {
    Model m;
    m.category = "Effects";
    m.name = name;
    m.mesh = b.Build("Models/Effects/" + name);
    m.materials = {ModelMaterials::GLOW};
    m.description = description;
    m.info["effect"] = effect;
    return m;
}

// Picks a point in a cube and keeps it only if it lies in the unit ball, so directions do not
// crowd towards the cube's corners. Very short vectors are refused too, since dividing by a length
// near zero is unstable. The number of draws varies from call to call.
Vec3 RandomDirection(SynthRandom& rng) {
    while (true) {
        Vec3 v{rng.Bipolar(), rng.Bipolar(), rng.Bipolar()};
        float l = v.Length();
        if (l > 0.1f && l <= 1) return v / l;
    }
}

Color Mix(Color a, Color b, float t) { return a + (b - a) * t; }

// A tetrahedral shard with one long point.
void Shard(MeshBuilder& b, Vec3 c, Vec3 dir, float size, SynthRandom& rng) {
    // A cross product with a nearly parallel axis is close to zero and cannot be normalised, so a
    // steep direction is paired with x instead of y.
    Vec3 side = Vec3::Cross(dir, std::fabs(dir.y) > 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0}).Normalized();
    Vec3 up = Vec3::Cross(side, dir).Normalized();
    float spin = rng.Unit() * 6.283f;
    Vec3 s1 = side * std::cos(spin) + up * std::sin(spin), s2 = Vec3::Cross(dir, s1);
    std::vector<Vec3> p = {c + dir * size * 1.6f, c + s1 * size * 0.5f,
                           c - s1 * size * 0.3f + s2 * size * 0.45f,
                           c - s1 * size * 0.3f - s2 * size * 0.45f};
    Vec3 inside = (p[0] + p[1] + p[2] + p[3]) / 4;
    b.FaceAway({p[0], p[1], p[2]}, inside);
    b.FaceAway({p[0], p[2], p[3]}, inside);
    b.FaceAway({p[0], p[3], p[1]}, inside);
    b.FaceAway({p[1], p[2], p[3]}, inside);
}

}  // namespace

std::vector<Model> EffectModels::All() { return {Explode(), Spark(), Respawn(), Invincible()}; }

Model EffectModels::Explode() {
    MeshBuilder b(1);
    SynthRandom rng(401);
    const Color core{1.0f, 0.95f, 0.6f}, hot{1.0f, 0.62f, 0.1f}, red{0.9f, 0.15f, 0.05f};
    // A bright core...
    b.Use(0, core);
    for (const auto& t : MeshBuilder::IcoSphere(1)) {
        Vec3 c{0, 0.8f, 0};
        b.FaceAway({c + t[0] * 0.7f, c + t[1] * 0.7f, c + t[2] * 0.7f}, c);
    }
    // ... in a cloud of shards, hotter near the middle.
    for (int i = 0; i < 28; i++) {
        Vec3 dir = RandomDirection(rng);
        // Folds steep downward shards up: a y of -0.5 becomes 0.5, while -0.2 stays.
        if (dir.y < -0.3f) dir.y = -dir.y;
        float r = 0.8f + rng.Unit() * 1.6f;
        // Distance runs from 0.8 to 2.4, so a shard at 1.6 gets the colour halfway between hot and
        // red.
        b.SetColor(Mix(hot, red, (r - 0.8f) / 1.6f));
        Shard(b, Vec3{0, 0.8f, 0} + dir * r, dir, 0.14f + rng.Unit() * 0.2f, rng);
    }
    return Make("Explode", b, "explode", "an explosion: glowing core in a cloud of shards");
}

Model EffectModels::Spark() {
    MeshBuilder b(1);
    SynthRandom rng(402);
    for (int i = 0; i < 16; i++) {
        // Sparks fly up and back from the contact point.
        Vec3 dir = RandomDirection(rng);
        // Lifts y to at least 0.2 so that no streak runs level or down. Both folds change the
        // length, so the direction is normalised again after them.
        dir.y = std::fabs(dir.y) * 0.8f + 0.2f;
        dir.z = -std::fabs(dir.z);
        dir = dir.Normalized();
        float len = 0.4f + rng.Unit() * 0.7f;
        b.Use(0, Mix({1.0f, 1.0f, 0.85f}, {1.0f, 0.55f, 0.1f}, rng.Unit()));
        Vec3 side = Vec3::Cross(dir, {0, 1, 0});
        if (side.Length() < 0.1f) side = {1, 0, 0};
        side = side.Normalized() * 0.03f;
        Vec3 up = Vec3::Cross(side, dir).Normalized() * 0.03f;
        // A streak is two pyramids sharing a square ring at 30% of its length: with len 0.7 it
        // starts at 0.1, is widest at 0.31 and ends at 0.8.
        Vec3 a = dir * 0.1f, m = dir * (0.1f + len * 0.3f), tip = dir * (0.1f + len);
        Vec3 inside = m;
        std::vector<Vec3> ring = {m + side, m + up, m - side, m - up};
        for (int k = 0; k < 4; k++) {
            b.FaceAway({a, ring[k], ring[(k + 1) % 4]}, inside);
            b.FaceAway({tip, ring[k], ring[(k + 1) % 4]}, inside);
        }
    }
    return Make("Spark", b, "spark", "sparks: thin glowing streaks fanning up and back");
}

Model EffectModels::Respawn() {
    MeshBuilder b(1);
    b.Use(0, {0.4f, 1.0f, 1.0f});
    b.Torus({0, 0.05f, 0}, 1, 1.6f, 0.07f, 24, 4);
    b.Use(0, {0.8f, 1.0f, 1.0f});
    b.Torus({0, 1.3f, 0}, 1, 1.3f, 0.04f, 24, 4);
    b.Use(0, {0.3f, 0.8f, 1.0f});
    for (int i = 0; i < 8; i++) {
        float a = (i * 45.0f + 22.5f) * engine::kDeg2Rad;
        Vec3 p{std::cos(a) * 1.6f, 0, std::sin(a) * 1.6f};
        // The beams lean in from radius 1.6 to 1.44, passing outside the upper ring.
        b.Strut(p + Vec3{0, 0.1f, 0}, p * 0.9f + Vec3{0, 2.6f, 0}, 0.05f);
    }
    return Make("Respawn", b, "respawn", "a respawn beacon: two rings and a cage of light beams");
}

Model EffectModels::Invincible() {
    MeshBuilder b(1);
    // Separate panels on an egg around the car, each a thin solid, gaps between them so
    // the car shows through.
    const Vec3 center{0, 0.9f, 0}, radii{1.5f, 1.2f, 2.6f};
    for (const auto& t : MeshBuilder::IcoSphere(1)) {
        Vec3 c = (t[0] + t[1] + t[2]) / 3;
        float shade = 0.5f + 0.5f * c.y;
        b.Use(0, Mix({0.2f, 0.55f, 1.0f}, {0.6f, 1.0f, 1.0f}, shade));
        std::vector<Vec3> outer, inner;
        for (const Vec3& v : t) {
            // Shrinking the triangle to 84% about its own centre opens the gaps; the inner copy at
            // 97% gives the panel its thickness.
            Vec3 q = c + (v - c) * 0.84f;
            outer.push_back(center + Vec3::Scale(q, radii));
            inner.push_back(center + Vec3::Scale(q * 0.97f, radii));
        }
        b.Loft({inner, outer});
    }
    return Make("Invincible", b, "invincible", "an invincibility shield: a shell of glowing panels");
}

}  // namespace Content
