#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

ParticleSystem::ParticleSystem(Settings s) : settings_(std::move(s)) { rng_ = settings_.seed; }

Color ParticleSystem::Particle::CurrentColor(const Gradient& overLife) const {
    float t = lifetime > 0 ? age / lifetime : 1.0f;
    return startColor * overLife.Evaluate(t);
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    emitCarry_ = 0;
    rng_ = settings_.seed + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(++plays_);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// PCG32: small, fast and the same on every compiler, unlike the standard distributions.
float ParticleSystem::Random01() {
    uint64_t old = rng_;
    rng_ = old * 6364136223846793005ull + 1442695040888963407ull;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    uint32_t r = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    return static_cast<float>(r >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Spawn(const Mat4& emitterToWorld) {
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
    // A point on the disc (uniform by area) and a direction in the cone (uniform over
    // the spherical cap).
    float ang = Random01() * 2 * kPi;
    float rad = std::sqrt(Random01()) * settings_.shapeRadius * scale_;
    Vec3 pos{std::cos(ang) * rad, std::sin(ang) * rad, 0};
    float cosMax = std::cos(std::clamp(settings_.coneAngle, 0.0f, 180.0f) * kDeg2Rad);
    float cosT = 1 - Random01() * (1 - cosMax);
    float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    float phi = Random01() * 2 * kPi;
    Vec3 dir{std::cos(phi) * sinT, std::sin(phi) * sinT, cosT};

    Particle p;
    p.lifetime = std::max(RandomIn(settings_.startLifetime), 1e-4f);
    float speed = RandomIn(settings_.startSpeed) * scale_;
    p.size = RandomIn(settings_.startSize) * scale_;
    p.startColor = settings_.startColor;
    if (settings_.space == Space::World) {
        p.position = emitterToWorld.MultiplyPoint3x4(pos);
        p.velocity = emitterToWorld.MultiplyVector(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count, const Mat4& emitterToWorld) {
    for (int i = 0; i < count; i++) Spawn(emitterToWorld);
}

void ParticleSystem::Simulate(float dt, const Mat4& emitterToWorld) {
    if (dt <= 0) return;
    Vec3 drift = settings_.velocityOverLifetime * scale_;
    // Ages, moves and drops the expired in one pass, keeping the order.
    size_t kept = 0;
    for (size_t i = 0, n = particles_.size(); i < n; i++) {
        Particle& p = particles_[i];
        p.age += dt;
        p.position += (p.velocity + drift) * dt;
        if (p.age >= p.lifetime) continue;
        if (kept != i) particles_[kept] = p;
        kept++;
    }
    particles_.resize(kept);

    if (!playing_) return;
    const double duration = std::max(settings_.duration, 1e-3f);
    double prev = time_;
    time_ += dt;
    // The span of this step that lies inside emission time.
    double end = settings_.looping ? time_ : std::min(time_, duration);
    if (emission_ && end > prev) {
        emitCarry_ += settings_.rateOverTime * (end - prev);
        int n = static_cast<int>(std::floor(emitCarry_));
        emitCarry_ -= n;
        Emit(n, emitterToWorld);
        // A burst fires when its time in some cycle lies in [prev, end).
        for (const Burst& b : settings_.bursts) {
            if (b.time < 0 || b.time >= duration) continue;
            long long first = static_cast<long long>(std::ceil((prev - b.time) / duration));
            long long last = static_cast<long long>(std::ceil((end - b.time) / duration)) - 1;
            if (!settings_.looping) last = std::min(last, 0ll);
            for (long long k = std::max(first, 0ll); k <= last; k++) Emit(b.count, emitterToWorld);
        }
    }
    if (!settings_.looping && time_ >= duration && particles_.empty()) playing_ = false;
}

void ParticleSystem::BuildMesh(Mesh& mesh) const {
    const size_t n = particles_.size();
    // In place: the mesh's lists keep their storage from the last build (this runs every
    // frame for every effect on screen).
    mesh.Refill([&](Mesh::Streams& m) {
        m.vertices.resize(n * 4);
        m.normals.resize(n * 4);
        m.uvs.resize(n * 4);
        m.colors.resize(n * 4);
        m.triangles.resize(n * 6);
        // Corners bottom-left, top-left, top-right, bottom-right: (0, 1, 2) and (0, 2, 3)
        // wind clockwise as seen from the camera.
        static constexpr float kCx[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
        static constexpr float kCy[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
        for (size_t i = 0; i < n; i++) {
            const Particle& p = particles_[i];
            Color c = p.CurrentColor(settings_.colorOverLifetime);
            for (int k = 0; k < 4; k++) {
                size_t v = i * 4 + k;
                m.vertices[v] = p.position;
                m.normals[v] = {kCx[k] * p.size, kCy[k] * p.size, 0};
                m.uvs[v] = {kCx[k] + 0.5f, kCy[k] + 0.5f};
                m.colors[v] = c;
            }
            uint32_t b = static_cast<uint32_t>(i * 4);
            uint32_t* t = &m.triangles[i * 6];
            t[0] = b;
            t[1] = b + 1;
            t[2] = b + 2;
            t[3] = b;
            t[4] = b + 2;
            t[5] = b + 3;
        }
    });
}

Mat4 ParticleSystem::DrawMatrix(const Mat4& emitterToWorld) const {
    return settings_.space == Space::Local ? emitterToWorld : Mat4::Identity();
}

}  // namespace engine
