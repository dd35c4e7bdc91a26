/*
 * Lays pooled tiles ahead of a moving object. Start makes the pools and the first tiles; Update
 * then lays at most one tile a frame as the object nears zPos, the Z of the next tile.
 */
#include "gameplay/prototype/Move.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "shell/utilities/PoolManager.h"

DG_REGISTER_COMPONENT(Move)

void Move::Start() {
    PoolManager* pools = PoolManager::Instance();
    if (!pools) {
        engine::Log::Error("[Move] " + gameObject()->Path() + ": no pool manager; no tiles are laid");
        return;
    }
    for (const auto& t : Tiles)
        if (t) pools->CreatePool(t, 2);
    for (int i = 0; i < starTiles; ++i) LayTile();
}

void Move::LayTile() {
    PoolManager* pools = PoolManager::Instance();
    if (!pools || Tiles.empty()) return;
    const int count = static_cast<int>(Tiles.size());
    auto identity = [&](int i) {
        return Tiles[static_cast<size_t>(i)] ? PoolManager::GetInstanceId(*Tiles[static_cast<size_t>(i)])
                                             : PoolManager::InstanceId{};
    };
    // With one template the rule cannot be met: that template every time.
    bool allSame = true;
    for (int i = 1; i < count; ++i) allSame = allSame && identity(i) == identity(0);
    // Redraws until the template differs from the last one laid; without the allSame test the loop
    // could not end. A prevRand of -1 lets the first draw stand.
    do {
        num = engine::Random::Range(0, count);
    } while (!allSame && prevRand >= 0 && identity(num) == identity(prevRand));
    // An empty slot leaves zPos and prevRand alone, so a later call draws again for the same
    // place.
    if (!Tiles[static_cast<size_t>(num)]) return;
    pools->Reuse(identity(num), {0, 0, zPos}, engine::Quat::Identity());
    prevRand = num;
    zPos += TILE_LENGTH;
}

void Move::Update() {
    // With zPos at 100, the next tile is laid once the object is past Z 0.
    if (zPos < transform().position().z + LAY_AHEAD) LayTile();
    transform().Translate(forward * speed * engine::Time::deltaTime());
}
