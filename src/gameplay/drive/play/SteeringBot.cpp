#include "gameplay/drive/play/SteeringBot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gameplay/drive/DriveLevel.h"
#include "gameplay/drive/car/Car.h"
#include "gameplay/drive/targets/MarkerTarget.h"
#include "gameplay/drive/targets/Target.h"
#include "gameplay/drive/targets/TargetHitLoseTrigger.h"

DG_REGISTER_COMPONENT(DriveGame::SteeringBot)

namespace DriveGame {

namespace {

// Asked every frame for the targets nearest the car: the engine's remembered casts, not dynamic_cast.
bool IsObstacle(const Target& t) {
    for (const auto& ref : t.hitTriggers)
        if (engine::ComponentCast<TargetHitLoseTrigger>(ref.Get())) return true;
    return false;
}

struct Seen {
    const Target* target;
    float x, z;
};

}  // namespace

float SteeringBot::ChooseX(const DriveLevel& level, const Car& car) {
    const float carX = car.GetX();
    const float carZ = level.GetCurrentDistance();
    const float band = car.width + OBSTACLE_MARGIN;  // centre distance that keeps two bands apart
    const float depth = std::min(car.length, DriveLevel::MAX_HIT_DETECTION_CAR_LENGTH);

    // Kept from frame to frame: the lists are rebuilt every frame and their room is reused.
    thread_local std::vector<Seen> ahead;
    thread_local std::vector<Seen> danger;
    thread_local std::vector<float> candidates;
    ahead.clear();
    for (const auto& ref : level.GetActiveTargets()) {
        const Target* t = ref.Get();
        if (!t || t->IsDeleted()) continue;
        const engine::Vec3 p = t->GetPosition();
        // Gates span the road: there is nothing to aim at.
        if (p.z + depth < carZ || engine::ComponentCast<MarkerTarget>(t)) continue;
        ahead.push_back({t, p.x, p.z});
    }

    // The goal: the first target in order of distance that is not an obstacle. The sort is
    // the one the bot has always made (ties fall as it leaves them); only the targets up to
    // the goal are tested for obstacles here.
    std::sort(ahead.begin(), ahead.end(), [](const Seen& a, const Seen& b) { return a.z < b.z; });
    const Seen* goal = nullptr;
    for (const Seen& s : ahead)
        if (!IsObstacle(*s.target)) {
            goal = &s;
            break;
        }
    const float desired = goal ? goal->x : carX;

    // Obstacles near enough to matter: before the goal or level with it, and within the look-ahead.
    const float horizon = carZ + level.runSpeed * LOOK_AHEAD_TIME;
    danger.clear();
    for (const Seen& s : ahead) {
        if ((s.z <= horizon || (goal && s.z <= goal->z + depth)) && IsObstacle(*s.target))
            danger.push_back(s);
    }
    if (danger.empty()) return desired;

    // Where the car may stand: every lane and the points between them, inside the road.
    const float limit = level.trackWidth * 0.5f - car.width * 0.5f;
    candidates.assign({desired, carX});
    const int lanes = static_cast<int>(std::lround(level.numLanes));
    for (int i = 0; i < lanes; ++i) {
        candidates.push_back(level.GetNoteOffset(static_cast<float>(i)));
        candidates.push_back(level.GetNoteOffset(static_cast<float>(i) + 0.5f));
        candidates.push_back(level.GetNoteOffset(static_cast<float>(i) - 0.5f));
    }
    const float steer = std::max(car.steerSpeed, 0.001f);
    auto allowed = [&](float x) {
        if (std::abs(x) > limit + 1e-3f) return false;
        for (const Seen& o : danger) {
            if (std::abs(x - o.x) < band) return false;
            // Crossing the obstacle's band on the way there must be over before it is reached.
            const float lo = std::min(carX, x), hi = std::max(carX, x);
            if (o.x + band > lo && o.x - band < hi) {
                const float crossed = (std::abs(o.x - carX) + band) / steer * level.runSpeed;
                if (o.z - carZ < crossed + depth) return false;
            }
        }
        return true;
    };
    float best = carX;
    float bestCost = 1e30f;
    for (float x : candidates) {
        if (!allowed(x)) continue;
        const float cost = std::abs(x - desired) * 4 + std::abs(x - carX);
        if (cost < bestCost) {
            bestCost = cost;
            best = x;
        }
    }
    return best;
}

void SteeringBot::Update() {
    DriveLevel* l = level.Get();
    if (!l || !l->HasStarted()) return;
    const Car* car = l->GetCar();
    if (!car) return;
    l->SetSteeringIntent({true, ChooseX(*l, *car)});
}

}  // namespace DriveGame
