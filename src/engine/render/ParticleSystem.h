#pragma once
// A simple particle effect, simulated on the CPU: emission at a rate and in bursts
// from a cone, start lifetime, speed, size and colour, a constant velocity over the
// lifetime, colour over the lifetime, and an overall scale. The random source is
// seeded, so the same steps give the same particles on every run.
//
// BuildMesh turns the live particles into camera-facing quads for the particle
// shaders: each vertex holds the particle's centre as its position and its corner
// offset (already scaled by the particle's size) in the normal's x and y; the
// vertex shader spreads the corners in view space.
#include <cstdint>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class ParticleSystem {
public:
    enum class Space { Local, World };
    struct Range {
        float min = 0, max = 0;
        template <class V>
        void Fields(V& v) {
            v("min", min);
            v("max", max);
        }
    };
    struct Burst {
        float time = 0;  // seconds into each cycle
        int count = 0;
        template <class V>
        void Fields(V& v) {
            v("time", time);
            v("count", count);
        }
    };
    struct Settings {
        float duration = 5;  // one emission cycle
        bool looping = true;
        bool playOnAwake = true;
        Range startLifetime{5, 5};
        Range startSpeed{5, 5};
        Range startSize{1, 1};
        Color startColor = Color::White();
        Vec3 velocityOverLifetime;  // in the simulation space
        float rateOverTime = 10;    // particles per second
        std::vector<Burst> bursts;
        float coneAngle = 25;        // degrees around +Z; 0 emits straight ahead
        float shapeRadius = 1;       // particles start on a disc of this radius
        Gradient colorOverLifetime;  // multiplies the start colour
        int maxParticles = 1000;
        Space space = Space::Local;
        uint32_t seed = 1;
        template <class V>
        void Fields(V& v) {
            v("duration", duration);
            v("looping", looping);
            v("playOnAwake", playOnAwake);
            v("startLifetime", startLifetime);
            v("startSpeed", startSpeed);
            v("startSize", startSize);
            v("startColor", startColor);
            v("velocityOverLifetime", velocityOverLifetime);
            v("rateOverTime", rateOverTime);
            v("bursts", bursts);
            v("coneAngle", coneAngle);
            v("shapeRadius", shapeRadius);
            v("colorOverLifetime", colorOverLifetime);
            v("maxParticles", maxParticles);
            v("space", space);
            v("seed", seed);
        }
    };
    struct Particle {
        Vec3 position;  // in the simulation space
        Vec3 velocity;
        Color startColor;
        float size = 1;
        float age = 0;
        float lifetime = 1;
        Color CurrentColor(const Gradient& overLife) const;
    };

    ParticleSystem() = default;
    explicit ParticleSystem(Settings s);

    Settings& GetSettings() { return settings_; }
    const Settings& GetSettings() const { return settings_; }

    // Starts a cycle from the beginning unless already playing.
    void Play();
    // Ends emission; with clear the live particles go too, otherwise they live out.
    void Stop(bool clear = false);
    void Clear();
    bool IsPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }

    // Emission on or off without stopping: live particles keep moving.
    void SetEmissionEnabled(bool on) { emission_ = on; }
    bool EmissionEnabled() const { return emission_; }

    // Scales start size, start speed, the emitter radius and the velocity over life.
    void SetScale(float s) { scale_ = s; }
    float Scale() const { return scale_; }

    // emitterToWorld places new particles of a world-space system.
    void Emit(int count, const Mat4& emitterToWorld = Mat4::Identity());
    void Simulate(float dt, const Mat4& emitterToWorld = Mat4::Identity());

    const std::vector<Particle>& Particles() const { return particles_; }
    size_t ParticleCount() const { return particles_.size(); }
    double Time() const { return time_; }

    // Quads for the live particles (see the top of this file).
    void BuildMesh(Mesh& mesh) const;
    // Model matrix to draw the mesh with: the emitter's for a local system, none for world.
    Mat4 DrawMatrix(const Mat4& emitterToWorld) const;

private:
    float Random01();
    float RandomIn(Range r) { return r.min + (r.max - r.min) * Random01(); }
    void Spawn(const Mat4& emitterToWorld);

    Settings settings_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emission_ = true;
    float scale_ = 1;
    double time_ = 0;
    double emitCarry_ = 0;
    uint64_t rng_ = 0;
    uint64_t plays_ = 0;
};

}  // namespace engine
