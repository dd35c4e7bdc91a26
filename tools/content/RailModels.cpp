#include "content/RailModels.h"

#include <cmath>

#include "content/MeshBuilder.h"
#include "content/ModelMaterials.h"

namespace Content {

using engine::Color;
using engine::Vec3;

namespace {

enum Part { GLOW = 0, SHELL = 1 };

}  // namespace

std::vector<Model> RailModels::All() { return {Ring()}; }

Model RailModels::Ring() {
    MeshBuilder b(2);
    const float r = POST_X, h = POST_HEIGHT, t = ARCH_TUBE / 2;
    // The posts: a base plate and a column on each side, a glowing strip on the face
    // toward the road.
    for (float side : {-1.0f, 1.0f}) {
        b.Use(SHELL, {0.16f, 0.17f, 0.2f});
        b.Box({side * r, 0.1f, 0}, {1.4f, 0.2f, 1.4f}, 0.05f);
        b.Box({side * r, 0.2f + (h - 0.2f) / 2, 0}, {0.7f, h - 0.2f, 0.7f}, 0.08f);
        b.Use(GLOW, Color::White());
        b.Box({side * (r - 0.38f), 0.3f + (h - 0.6f) / 2, 0}, {0.06f, h - 0.6f, 0.3f});
    }
    // The arch: a half circle over the road from one post top to the other, in wedge
    // segments that share their ends so it reads as one tube.
    b.Use(GLOW, Color::White());
    const int segments = 24;
    auto ring = [&](int i) {
        const float a = engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 radial{std::cos(a), std::sin(a), 0}, c{0, h, 0};
        return std::vector<Vec3>{c + radial * (r - t) + Vec3{0, 0, -t}, c + radial * (r + t) + Vec3{0, 0, -t},
                                 c + radial * (r + t) + Vec3{0, 0, t}, c + radial * (r - t) + Vec3{0, 0, t}};
    };
    for (int i = 0; i < segments; i++) b.Loft({ring(i), ring(i + 1)});

    Model m;
    m.category = "Rail";
    m.name = "Ring";
    m.mesh = b.Build("Models/Rail/Ring");
    m.materials = {ModelMaterials::GLOW, ModelMaterials::SHELL};
    m.description = "a glowing arch over the road on two posts outside the kerbs";
    return m;
}

}  // namespace Content
