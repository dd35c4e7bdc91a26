#pragma once
// Meshes of the decorations along the road ("Rail"): an arch the car drives through,
// standing on the road's centre line at its origin, wide and tall enough to stay clear
// of the road, the notes, the car and the chase cameras.
#include <vector>

#include "content/Model.h"

namespace Content {

class RailModels {
public:
    // The road's outer kerb edge lies at |x| = 6.4; the posts stand outside it.
    static constexpr float POST_X = 7.8f;
    static constexpr float POST_HEIGHT = 3.0f;
    static constexpr float ARCH_TUBE = 0.4f;

    static std::vector<Model> All();
    // Submesh 0 glows (the part the game tints), submesh 1 is the posts' shell.
    static Model Ring();
};

}  // namespace Content
