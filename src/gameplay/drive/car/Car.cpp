/*
 * Runs the car through driving, crashing and coming back. While it is running, each level tick
 * turns the steering intent into a sideways x held within the road, and feeds that motion into
 * springs that lean the body and turn the wheels. In the other states the tick advances the
 * current crash or revive phase instead. After the level start, state changes go through SetState,
 * which undoes the old state's effects and physics before it starts the new one's. An impact is
 * recorded pose by pose so that a revive can play it backwards.
 */
#include "gameplay/drive/car/Car.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/ForceMode.h"
#include "gameplay/drive/DriveLevel.h"
#include "gameplay/drive/look/Trail.h"
#include "gameplay/drive/targets/Target.h"

DG_REGISTER_COMPONENT(DriveGame::Car)

using engine::Quat;
using engine::Vec3;
using engine::Mathf::Sign;

namespace DriveGame {

namespace {

// Smallest step used as a divisor, so a frame with a dt of 0 does not divide by zero.
constexpr float kMinDt = 0.00001f;

// An Euler angle of [0, 360) as -180 ... 180.
float SignedDegrees(float a) { return a > 180 ? a - 360 : a; }

// Null when the reference holds nothing, which lets callers skip a part this car lacks.
engine::Transform* TransformOf(const engine::Ref<engine::Object>& o) {
    engine::Object* p = o.Get();
    return p ? &p->transform() : nullptr;
}

void DestroyChildren(engine::Object* o) {
    for (const auto& child : o->children())
        if (!child->destroyed()) engine::Object::Destroy(child.get());
}

}  // namespace

// ---------------------------------------------------------------- creation and level

void Car::Awake() {
    paintMaterials.clear();
    // The colour, metallic and roughness setters write to this list, so a renderer added to
    // paintRenderers later stays unpainted until Awake runs again.
    for (const auto& r : paintRenderers)
        if (engine::MeshRenderer* m = r.Get())
            if (auto own = m->material()) paintMaterials.push_back(own);
    body = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    // A rigid body caps its spin; the cap is raised where needed so the crash torque is not cut
    // short, and a higher cap is left alone.
    if (engine::Rigidbody* b = body.Get(); b && b->maxAngularVelocity() < explodeAngularVel)
        b->SetMaxAngularVelocity(explodeAngularVel);
    cachedTransform = &transform();
    effectMap.clear();
    for (const EffectData& e : effectsData) effectMap[e.name] = e.effectObject;
    // Reads x alone, so the display is taken to be scaled evenly. The explode and respawn curves
    // multiply this value.
    if (engine::Transform* d = TransformOf(display)) displayScale = d->localScale().x;
    // Kept in scaled units, so displayScale must be read first: a local height of 0.2 at scale 1.5
    // is stored as 0.3. ApplySuspension divides by the scale again.
    if (engine::Transform* r = TransformOf(bodyRoot)) floorHeight = r->localPosition().y * displayScale;
}

void Car::BeginLevel() {
    LevelItem::BeginLevel();
    driveLevel = engine::Ref<DriveLevel>(dynamic_cast<DriveLevel*>(GetLevel()));
    state = State::RUNNING;
    // Both are reset together; a stale lastX would make the first suspension step read the jump as
    // sideways speed.
    x = lastX = 0;
    steering = {};
    wheelAngle = 0;
    hitEdgeSpeed = 0;
    lastDirection = Vec3::Forward();
    lastUpAngle = 0;
    InitSuspension();
    position = Vec3::Zero();
}

float Car::RunSpeed() const {
    const DriveLevel* l = driveLevel.Get();
    return l ? l->runSpeed : 0.0f;
}

float Car::TrackWidth() const {
    const DriveLevel* l = driveLevel.Get();
    return l ? l->trackWidth : 0.0f;
}

void Car::UpdateLevel(float dt) {
    LevelItem::UpdateLevel(dt);
    if (state == State::RUNNING) {
        const DriveLevel* l = driveLevel.Get();
        // The car steps before the level moves its clock: this is the previous frame's distance.
        const float d = l ? l->GetCurrentDistance() : position.z;
        // Cleared each running step, so an edge pushes the roll just in the frames where the car
        // is pressed against it; the spring carries the motion on.
        hitEdgeSpeed = 0;
        bool leftSpark = false, rightSpark = false;
        if (steering.held) {
            x = engine::Mathf::MoveTowards(x, steering.targetX, steerSpeed * dt);
            // Half the car's width is taken off so its side, not its centre, stops at the edge: a
            // road of 8 and a car of 2 give a limit of 3.
            const float limit = TrackWidth() * 0.5f - width * 0.5f;
            const float step = std::max(dt, kMinDt);
            if (x < -limit) {
                // The overshoot as a speed, positive at the left edge and negative at the right,
                // which sets the way the body rolls. With a limit of 3, an x of -3.1 and a step of
                // 0.02 s it is 5.
                hitEdgeSpeed = (-limit - x) / step;
                x = -limit;
                leftSpark = true;
            } else if (x > limit) {
                hitEdgeSpeed = (limit - x) / step;
                x = limit;
                rightSpark = true;
            }
        }
        SetSparkler(leftHitSparkler, leftSpark);
        SetSparkler(rightHitSparkler, rightSpark);
        position = Vec3(x, 0, d);
        // The suspension goes first because the wheels and the drift smoke read the body yaw it
        // has just updated.
        UpdateSuspension(dt);
        UpdateWheels(RunSpeed(), dt, true);
        const bool drifting = std::fabs(bodyYaw.GetValue()) > DRIFT_SMOKE_YAW_LIMIT;
        for (const auto& s : driftSmokeSparklers) SetSparkler(s, drifting);
    } else {
        UpdateCrashState(dt);
    }

    if (hasThruster) {
        // Outside the state branch, so the burn time also runs down during a crash.
        thrusterTimer -= dt;
        if (thrusterTimer <= 0) {
            hasThruster = false;
            thrusterTimer = 0;
            UpdateThrusters();
        }
    }
    SetSparkler(floorHitSparkler, std::fabs(bodyPitch.GetValue()) > FLOOR_HIT_PITCH_LIMIT);
}

void Car::UpdateCrashState(float dt) {
    switch (state) {
        case State::EXPLODE_INSTANT:
        case State::EXPLODE: {
            // Clamped so the scale curve is read at no more than 1 and the end is met exactly.
            stateTimer = std::min(stateTimer + dt, explodeTime);
            const bool reached = !explodeEnded && stateTimer >= explodeTime;
            // The timer stays at its end value while the state lasts; without this latch the
            // ending below would run again on every tick.
            if (reached) explodeEnded = true;
            // A single burst partway through: with an explodeTime of 2 and a relative delay of
            // 0.25 it comes on the first tick past 0.5 s. An explodeTime of 0 gives no burst.
            if (needExplode && explodeTime > 0 && stateTimer / explodeTime > explodeDelayRelativeTime) {
                if (Music::Level* l = GetLevel()) l->PlaySFX("explosion");
                SetEffectActive("explode", true);
                needExplode = false;
            }
            if (engine::Transform* t = TransformOf(display)) {
                // With no duration the curve is read at its end instead of dividing by zero.
                const float f = explodeTime > 0 ? stateTimer / explodeTime : 1.0f;
                t->SetLocalScale(Vec3::One() * (explodeScaleCurve.Evaluate(f) * displayScale));
            }
            if (reached) {
                if (state == State::EXPLODE) {
                    SetLose();
                } else {
                    // Waiting first: a revive granted at once must find the car waiting.
                    SetState(State::WAIT_RESPAWN);
                    if (DriveLevel* l = driveLevel.Get()) l->CheckRevivePopup();
                }
            }
            break;
        }
        case State::IMPACT:
            RecordTransform();
            break;
        case State::IMPACT_REVERSE:
            // Steps a clock back through the recorded times: a scale of 2 and a dt of 0.02 go back
            // 0.04 s per tick.
            currentReverseImpactTime -= impactReverseTimeScale * dt;
            if (!PlaybackTransform(currentReverseImpactTime)) {
                // Reached when the recording has run out. The state changes first, so EndRevive
                // finds the car already running.
                SetState(State::RUNNING);
                if (DriveLevel* l = driveLevel.Get()) l->EndRevive();
            }
            break;
        case State::RESPAWN: {
            stateTimer = std::min(stateTimer + dt, respawnTime);
            if (engine::Transform* t = TransformOf(display)) {
                const float f = respawnTime > 0 ? stateTimer / respawnTime : 1.0f;
                t->SetLocalScale(Vec3::One() * (respawnScaleCurve.Evaluate(f) * displayScale));
            }
            if (stateTimer >= respawnTime) {
                SetState(State::RUNNING);
                if (DriveLevel* l = driveLevel.Get()) l->EndRevive();
            }
            break;
        }
        // Nothing times out here: a waiting car stays as it is until a call such as Revive moves
        // it on.
        case State::RUNNING:
        case State::WAIT_RESPAWN:
            break;
    }
}

// ---------------------------------------------------------------- steering

float Car::GetDeltaX(float tx, float timeOffset) const {
    // The gap to tx that remains after steering toward it for timeOffset seconds; 0 means it can
    // be reached in time. From x 0 to tx 3 at a steerSpeed of 10, 0.2 s leaves 1.
    return std::max(std::fabs(x - tx) - steerSpeed * timeOffset, 0.0f);
}

// Sets the local pose, whereas the crash recording and respawn work with world poses. Awake must
// have run, since it fills cachedTransform.
void Car::SetTransform(Vec3 p, Quat r) { cachedTransform->SetLocalPositionAndRotation(p, r); }

void Car::SetSparkler(const engine::Ref<Sparkler>& s, bool on) {
    if (Sparkler* p = s.Get()) p->SetEnabled(on);
}

// ---------------------------------------------------------------- wheels

void Car::SetTrailsActive(bool value) {
    for (Trail* t : gameObject()->GetComponentsInChildren<Trail>(true)) t->SetActive(value);
}

void Car::RotateWheels(float runSpeed, float dt) { UpdateWheels(runSpeed, dt, false); }

void Car::UpdateWheels(float runSpeed, float dt, bool steer) {
    // Distance rolled over the radius, in degrees: 0.2 units on a radius of 0.3 turn the wheel
    // about 38 degrees. Wrapping at 360 keeps the angle small, so it does not lose precision on a
    // long run.
    if (wheelRadius > 0)
        wheelAngle =
            engine::Mathf::Repeat(wheelAngle + runSpeed * dt * 180.0f / (wheelRadius * engine::kPi), 360);
    const Quat spin = Quat::Euler(wheelAngle, 0, 0);
    // The first half of the list is steered, so the front wheels must come first: of four entries,
    // 0 and 1 turn.
    const size_t steered = steer ? wheelTransforms.size() / 2 : 0;
    Quat steering;
    if (steered > 0) {
        // The curve is read with the size of the yaw and the sign is put back negated, so for
        // positive curve and angle settings the steered wheels turn against the body.
        const float yaw = bodyYaw.GetValueNoScale();
        steering =
            Quat::Euler(0, -Sign(yaw) * wheelRotateCurve.Evaluate(std::fabs(yaw)) * wheelDriftAngle, 0);
    }
    // The product spins the wheel about its axle first and then turns it; the other order would
    // make the steering axis roll with the wheel.
    for (size_t i = 0; i < wheelTransforms.size(); i++)
        if (engine::Transform* t = TransformOf(wheelTransforms[i]))
            t->SetLocalRotation(i < steered ? steering * spin : spin);
}

// ---------------------------------------------------------------- look

void Car::SetColor(engine::Color color) {
    for (const auto& m : paintMaterials) m->SetColor("_Color", color);
}

void Car::SetFinishType(CarFinishType finishType) {
    switch (finishType) {
        case CarFinishType::STANDARD:
            SetMetallic(STANDARD_METALLIC);
            SetRoughness(STANDARD_ROUGHNESS);
            break;
        case CarFinishType::METALLIC:
            SetMetallic(METALLIC_METALLIC);
            SetRoughness(METALLIC_ROUGHNESS);
            break;
        case CarFinishType::MATTE:
            SetMetallic(MATTE_METALLIC);
            SetRoughness(MATTE_ROUGHNESS);
            break;
    }
}

void Car::SetMetallic(float value) {
    for (const auto& m : paintMaterials) m->SetFloat("_Metallic", value);
}

void Car::SetRoughness(float value) {
    for (const auto& m : paintMaterials) m->SetFloat("_Roughness", value);
}

void Car::SetWheel(const std::shared_ptr<engine::Template>& wheelTemplate) {
    // No template keeps the present wheels, unlike SetHat, where it takes the hat off.
    if (!wheelTemplate) return;
    for (const auto& ref : wheelAttachPoints) {
        engine::Object* point = ref.Get();
        if (!point) continue;
        DestroyChildren(point);
        engine::Instantiate(*wheelTemplate, &point->transform());
    }
}

void Car::SetHat(const std::shared_ptr<engine::Template>& hatTemplate) {
    UnsetHat();
    engine::Object* pivot = hatPivot.Get();
    if (hatTemplate && pivot) engine::Instantiate(*hatTemplate, &pivot->transform());
}

void Car::UnsetHat() {
    if (engine::Object* pivot = hatPivot.Get()) DestroyChildren(pivot);
}

// ---------------------------------------------------------------- effects

engine::Object* Car::GetEffectObject(const std::string& name) const {
    // Null for an unknown name as well as for an entry without an object, so SetEffectActive
    // passes quietly over an effect this car lacks.
    auto it = effectMap.find(name);
    return it == effectMap.end() ? nullptr : it->second.Get();
}

void Car::SetEffectActive(const std::string& name, bool value) {
    if (engine::Object* o = GetEffectObject(name)) o->SetActive(value);
}

// ---------------------------------------------------------------- thrusters

void Car::StartThrusters() {
    // Puts the thrusters in their idle state: playing, but at value 0 until IgniteThrusters raises
    // the target.
    thrusterTimer = 0;
    hasThruster = false;
    for (const auto& ref : thrusters)
        if (Thruster* t = ref.Get()) {
            t->Init(0);
            t->Play();
        }
    SetSparkler(windSparkler, false);
}

void Car::IgniteThrusters(float time) {
    if (!hasThruster) {
        thrusterTimer = time;
        hasThruster = true;
        UpdateThrusters();
    } else {
        // The longer time wins and the two are not added: with 2 s left, asking for 3 gives 3 and
        // asking for 1 leaves 2.
        thrusterTimer = std::max(thrusterTimer, time);
    }
}

void Car::UpdateThrusters() {
    for (const auto& ref : thrusters)
        if (Thruster* t = ref.Get()) t->SetTargetValue(hasThruster ? 1.0f : 0.0f);
    SetSparkler(windSparkler, hasThruster);
}

// ---------------------------------------------------------------- hits and crash

void Car::HitTarget() {
    // Kicks the body's offset springs, each axis by its own random amount; the car's x and its
    // steering are untouched.
    for (SpringVariable* s : {&bodyOffsetX, &bodyOffsetY, &bodyOffsetZ})
        s->AddVelocityNoScale(engine::Random::Range(-1.0f, 1.0f) * HIT_SPRING_AMOUNT);
}

void Car::ExplodeInstant(Target* target) {
    // Stored before the state change, because SetState reads it to choose the side the car is
    // thrown to.
    if (target) targetPosition = target->GetPosition();
    SetState(State::EXPLODE_INSTANT);
}

void Car::Impact() { SetState(State::IMPACT); }

void Car::Explode() { SetState(State::EXPLODE); }

// A car waiting after its explosion respawns at the cached pose; from another state the recorded
// impact is rewound.
void Car::Revive() { SetState(state == State::WAIT_RESPAWN ? State::RESPAWN : State::IMPACT_REVERSE); }

void Car::Respawn() { SetState(State::RESPAWN); }

void Car::SetState(State newState) {
    // A repeated request is ignored, so a second hit in the same crash neither adds another push
    // nor restarts the timer.
    if (newState == state) return;
    const State old = state;
    engine::Rigidbody* b = body.Get();
    // Leaving an explosion makes the body kinematic again, so physics stops moving it and the code
    // can place it.
    if (old == State::EXPLODE_INSTANT || old == State::EXPLODE) {
        SetEffectActive("explode", false);
        if (b) b->SetIsKinematic(true);
    } else if (old == State::IMPACT) {
        // The rewind places the car itself; a dynamic body would fight it.
        if (b) b->SetIsKinematic(true);
    } else if (old == State::RESPAWN) {
        SetEffectActive("respawn", false);
    }
    state = newState;

    switch (newState) {
        case State::EXPLODE_INSTANT: {
            // Taken before the body is released and pushed; RESPAWN puts the car back at this
            // pose.
            beginExplodeTransformCache = {cachedTransform->position(), cachedTransform->rotation(),
                                          engine::Time::time()};
            SetSparkler(leftHitSparkler, false);
            SetSparkler(rightHitSparkler, false);
            SetSparkler(floorHitSparkler, false);
            if (b) {
                // Must come before the pushes, since a kinematic body does not respond to forces.
                b->SetIsKinematic(false);
                // Away from the obstacle: to the side the car lies on, in track space.
                const float side = (position - targetPosition).Normalized().x;
                // The side is part of a unit vector, so it lies between -1 and 1 and shrinks when
                // the obstacle is mostly ahead: a car at (1, 0, 10) and a target at (0, 0, 11)
                // give about 0.71.
                const Vec3 v = cachedTransform->forward() * explodeVelForward +
                               cachedTransform->up() * explodeVelUp +
                               Vec3::Right() * (side * explodeVelRight);
                b->AddForce(v, engine::ForceMode::VelocityChange);
                // The axis is level and at right angles to the flight, so the car tumbles along
                // its path. The steeper the throw, the shorter the cross product and the slower
                // the spin.
                b->AddTorque(Vec3::Cross(v.Normalized(), Vec3::Up()) * explodeAngularVel,
                             engine::ForceMode::VelocityChange);
            }
            needExplode = true;
            explodeEnded = false;
            stateTimer = 0;
            break;
        }
        case State::IMPACT:
            if (b) {
                b->SetIsKinematic(false);
                b->AddForce(
                    cachedTransform->forward() * explodeVelForward + cachedTransform->up() * explodeVelUp,
                    engine::ForceMode::VelocityChange);
                b->AddTorque(engine::Random::insideUnitSphere() * explodeAngularVel,
                             engine::ForceMode::VelocityChange);
            }
            SetEffectActive("spark", true);
            // The first sample is the pose at the moment of impact, before physics has moved the
            // car, so the rewind can end there.
            RecordTransform();
            break;
        case State::IMPACT_REVERSE:
            SetEffectActive("spark", false);
            // Starts from the newest sample's time, not the present time, so the rewind begins
            // moving without a wait. With no samples the next tick ends the revive at once.
            currentReverseImpactTime = impactTransformCache.empty() ? 0.0f : impactTransformCache.back().time;
            PlaybackTransform(currentReverseImpactTime);
            break;
        case State::EXPLODE:
            // This impact will not be rewound, and its samples must not be mixed into the
            // recording of a later one.
            impactTransformCache.clear();
            SetEffectActive("spark", false);
            SetEffectActive("explode", true);
            explodeEnded = false;
            stateTimer = 0;
            break;
        case State::RESPAWN:
            ApplyTransformCache(beginExplodeTransformCache);
            SetEffectActive("respawn", true);
            stateTimer = 0;
            // Sets the springs back to 0, so the car does not come back with the lean it had when
            // it crashed.
            InitSuspension();
            break;
        case State::RUNNING:
        case State::WAIT_RESPAWN:
            break;
    }
}

// ---------------------------------------------------------------- suspension

void Car::InitSuspension() {
    for (SpringVariable* s : {&bodyOffsetX, &bodyOffsetY, &bodyOffsetZ, &bodyRoll, &bodyPitch, &bodyYaw})
        s->Init(0);
    hitEdgeSpeed = 0;
    ApplySuspension();
}

void Car::UpdateSuspension(float dt) {
    const float step = std::max(dt, kMinDt);
    Vec3 f = cachedTransform->forward();
    // Height is dropped so that a slope does not count as a turn.
    f.y = 0;
    f = f.Normalized();
    // Degrees turned since the last step, not yet per second: 0.5 over 0.02 s becomes 25 per
    // second in the division below.
    const float yawRate = Vec3::SignedAngle(lastDirection, f, Vec3::Up());
    lastDirection = f;

    // Measured from x after the edge clamp, so a car held against the edge has no sideways speed
    // however hard it is steered.
    const float laneVel = (x - lastX) / step;
    lastX = x;

    // An angle of 359 becomes -1, so a slight tilt does not reach the springs as almost a full
    // turn.
    const float p = SignedDegrees(cachedTransform->rotation().EulerAngles().x);
    const float pitchRate = engine::Mathf::DeltaAngle(lastUpAngle, p);
    lastUpAngle = p;

    // Road bends and lane changes add up to one sideways figure, which drives the x offset and
    // roll one way and the yaw the other.
    const float a = yawRate / step * forwardRotateVelScale + laneVel * laneRotateVelScale;
    bodyOffsetX.SetTargetValue(-a);
    // The absolute value makes a change of slope in either direction move the body the same way.
    bodyOffsetY.SetTargetValue(-std::fabs(pitchRate / step) * upRotateVelScale);
    bodyOffsetZ.SetTargetValue(p * upRotateScale);
    bodyRoll.SetTargetValue(hitEdgeSpeed * hitVelScale - a);
    bodyPitch.SetTargetValue(p * upRotateScale);
    bodyYaw.SetTargetValue(a);
    for (SpringVariable* s : {&bodyOffsetX, &bodyOffsetY, &bodyOffsetZ, &bodyRoll, &bodyPitch, &bodyYaw})
        s->Update(step);
    ApplySuspension();
}

void Car::ApplySuspension() {
    if (engine::Transform* t = TransformOf(bodyPivot))
        t->SetLocalPosition({bodyOffsetX.GetValue(), bodyOffsetY.GetValue(), bodyOffsetZ.GetValue()});
    const float roll = bodyRoll.GetValue();
    const float pitch = bodyPitch.GetValue();
    if (engine::Transform* t = TransformOf(bodyRoot)) {
        Vec3 lp = t->localPosition();
        // The heights are in scaled units, so the result is divided back to local ones; a scale of
        // 0 leaves the height as it was.
        if (displayScale > 0) {
            const float r = roll * engine::kDeg2Rad, q = pitch * engine::kDeg2Rad;
            lp.y = std::max(floorHeight * std::cos(r) + width * 0.5f * std::sin(r),
                            floorHeight * std::cos(q) + driveshaftLength * 0.5f * std::sin(q)) /
                   displayScale;
        }
        t->SetLocalPositionAndRotation(lp, Quat::Euler(pitch, 0, roll));
    }
    if (engine::Transform* t = TransformOf(display)) t->SetLocalEulerAngles({0, bodyYaw.GetValue(), 0});
}

// ---------------------------------------------------------------- impact rewind

void Car::RecordTransform() {
    // PlaybackTransform searches from the end and relies on the times not decreasing, so samples
    // are appended in the order they happen.
    impactTransformCache.push_back(
        {cachedTransform->position(), cachedTransform->rotation(), engine::Time::time()});
}

void Car::ApplyRecordTransform(size_t index) {
    if (index < impactTransformCache.size()) ApplyTransformCache(impactTransformCache[index]);
}

void Car::ApplyRecordTransformLerp(size_t index, float ratio) {
    // The first sample has no earlier one to blend with, so it is applied as it is; an index past
    // the end changes nothing.
    if (index == 0 || index >= impactTransformCache.size()) {
        ApplyRecordTransform(index);
        return;
    }
    const TransformCache& a = impactTransformCache[index - 1];
    const TransformCache& b = impactTransformCache[index];
    cachedTransform->SetPositionAndRotation(Vec3::LerpUnclamped(a.position, b.position, ratio),
                                            Quat::Slerp(a.rotation, b.rotation, ratio));
}

void Car::ApplyTransformCache(const TransformCache& cache) {
    cachedTransform->SetPositionAndRotation(cache.position, cache.rotation);
}

bool Car::PlaybackTransform(float time) {
    // Places the car where it was at the given time and drops the samples after it, so successive
    // calls must go backwards. With samples at 1, 2 and 3, time 2.5 blends the last two halfway,
    // 1.5 drops the third and blends the first two, and 1 ends the recording and returns false.
    if (impactTransformCache.empty()) return false;
    if (time >= impactTransformCache.back().time) {
        ApplyRecordTransform(impactTransformCache.size() - 1);
        return true;
    }
    while (impactTransformCache.size() >= 2) {
        const size_t i = impactTransformCache.size() - 1;
        const float prev = impactTransformCache[i - 1].time;
        const float cur = impactTransformCache[i].time;
        if (time <= prev) {
            impactTransformCache.pop_back();
            continue;
        }
        // Here prev < time <= cur holds, because later samples were popped, so the ratio is above
        // 0 and at most 1.
        ApplyRecordTransformLerp(i, cur > prev ? (time - prev) / (cur - prev) : 1.0f);
        return true;
    }
    // Ends exactly on the oldest pose, even when the last step back went past it, and empties the
    // recording for the next impact.
    ApplyRecordTransform(0);
    impactTransformCache.clear();
    return false;
}

}  // namespace DriveGame
