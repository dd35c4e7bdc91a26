/*
 * Builds a jump out of two child roads with a flight between them, and answers pose queries for
 * all three. CreateMesh checks the inputs, shares out the time, then builds the run-up first,
 * because the run-up's end is the take-off point from which the landing is placed. GetTransform
 * depends on the times and take-off point stored by that build: it turns distance into time and
 * picks the road or the flight from it.
 */
#include "gameplay/track/JumpRaceTrack.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"

DG_REGISTER_COMPONENT(JumpRaceTrack)

using engine::Quat;
using engine::Vec3;

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

bool JumpRaceTrack::CreateMesh() {
    RaceTrack* runUp = startSegment.Get();
    RaceTrack* landing = endSegment.Get();
    if (!runUp || !landing || runUp == this || landing == this || runUp == landing) {
        engine::Log::Error("[RaceTrack] " + name() +
                           ": a jump needs two child pieces, its run-up and landing");
        return false;
    }
    if (!(gravity > 0)) {
        engine::Log::Error("[RaceTrack] " + name() + ": gravity must be positive");
        return false;
    }
    if (!(jumpAngle > 0 && jumpAngle < 90)) {
        engine::Log::Error("[RaceTrack] " + name() + ": jumpAngle must lie between 0 and 90 degrees");
        return false;
    }
    const float theta = jumpAngle * kDegToRad;
    const float v = speed;
    const float g = gravity;
    const float flight = 2 * v * std::sin(theta) / g;
    // With speed 64, angle 30 and gravity 9.81 the flight lasts 2 * 64 * 0.5 / 9.81 = 6.52 s, so a
    // time of 10 leaves 1.74 s for each road. Equality is refused as well, since both roads would
    // have no length.
    if (time <= flight) {
        engine::Log::Error("Fly time is too long " + engine::Numbers::Format(flight));
        return false;
    }
    jumpTime = flight;
    jumpDistance = v * v * std::sin(2 * theta) / g;
    runTime = (time - jumpTime) * 0.5f;

    runUp->time = runTime;
    runUp->speed = v;
    runUp->textureScaleV = textureScaleV * runTime / time;
    runUp->textureOffsetV = textureOffsetV;
    landing->time = runTime;
    landing->speed = v;
    landing->textureScaleV = textureScaleV * runTime / time;
    // The landing skips the texture that run-up and flight would have used: in the example above,
    // with scale 1 and offset 0, it starts at (1.74 + 6.52) / 10 = 0.826.
    landing->textureOffsetV = std::fmod(textureOffsetV + textureScaleV * (runTime + jumpTime) / time, 1.0f);

    // Built in the piece's own frame, so the result does not depend on where the
    // piece stands.
    runUp->transform().SetLocalPositionAndRotation(Vec3::Zero(), Quat::Identity());
    if (!runUp->CreateMesh()) return false;
    jumpStartPosition = runUp->endPosition;
    const Vec3 landingAt = jumpStartPosition + Vec3{0, 0, jumpDistance};
    landing->transform().SetLocalPositionAndRotation(landingAt, Quat::Identity());
    if (!landing->CreateMesh()) return false;
    endPosition = landingAt + landing->endPosition;
    endRotation = landing->endRotation;
    UpdateCapMesh();
    return true;
}

void JumpRaceTrack::GetTransform(float distance, float offset, Vec3& position, Quat& rotation) const {
    const RaceTrack* runUp = startSegment.Get();
    const RaceTrack* landing = endSegment.Get();
    if (!runUp || !landing || !(speed > 0)) {
        RaceTrack::GetTransform(distance, offset, position, rotation);
        return;
    }
    const float t = distance / speed;
    if (t <= runTime) {
        runUp->GetTransform(distance, offset, position, rotation);
        return;
    }
    const float tf = t - runTime;
    if (tf > jumpTime) {
        landing->GetTransform(speed * (tf - jumpTime), offset, position, rotation);
        return;
    }
    const float theta = jumpAngle * kDegToRad;
    const float vy = speed * std::sin(theta);
    const float vz = speed * std::cos(theta);
    const Vec3 local = jumpStartPosition + Vec3{offset, vy * tf - 0.5f * gravity * tf * tf, vz * tf};
    position = transform().TransformPoint(local);
    // A positive turn about +X noses down, hence the minus: a 30 degree take-off gives pitch -30,
    // the apex 0 and the touchdown +30.
    const float pitch = -std::atan2(vy - gravity * tf, vz) * kRadToDeg;
    rotation = transform().rotation() * Quat::AngleAxis(pitch, Vec3::Right());
}
