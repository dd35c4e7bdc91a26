#pragma once
// A prototype endless runner: lays tiles (pooled copies of its tile templates, through the
// pool manager) 50 units apart ahead of itself and moves along forward at speed. A tile is
// never the same template as the one before it, unless there is only one template.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

class Move : public engine::Component {
    DG_COMPONENT("Move")
public:
    static constexpr float TILE_LENGTH = 50;
    static constexpr float LAY_AHEAD = 100;

    float speed = 0;
    engine::Vec3 forward{0, 0, 1};
    std::vector<std::shared_ptr<engine::Template>> Tiles;
    float zPos = 0;
    int starTiles = 2;
    int prevRand = -1;  // the index in Tiles of the previous tile's template
    int num = -1;       // and of the one chosen now

    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("forward", forward);
        v("Tiles", Tiles);
        v("zPos", zPos);
        v("starTiles", starTiles);
    }

    void Start() override;
    void Update() override;

    // Lays the next tile at zPos.
    void LayTile();
};
