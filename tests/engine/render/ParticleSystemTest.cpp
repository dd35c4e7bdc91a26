/*
 * Steps a particle system by hand and compares counts, positions, colours and quads with values
 * worked out beforehand. Time passes only through Simulate, which ages and moves the particles and
 * emits new ones from the rate and the bursts, provided Play was called. Emit adds particles
 * directly, outside that schedule. BuildMesh turns the live particles into quads in a mesh the
 * caller owns and may reuse from build to build.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 64;  // exact in binary, so counts over a cycle are exact

// A baseline with no steady emission, no motion, no spread and a fixed life of one second, so a
// test measures just the setting it turns on.
ParticleSystem::Settings Quiet() {
    ParticleSystem::Settings s;
    s.rateOverTime = 0;
    s.startLifetime = {1, 1};
    s.startSpeed = {0, 0};
    s.shapeRadius = 0;
    return s;
}

TEST(ParticleSystemTest, SameStepsGiveTheSameParticles) {
    ParticleSystem::Settings s;
    s.rateOverTime = 40;
    s.startLifetime = {0.5f, 1.5f};
    s.startSpeed = {2, 6};
    s.startSize = {0.1f, 0.4f};
    s.bursts = {{0.25f, 7}};
    s.seed = 42;
    auto run = [&] {
        ParticleSystem ps(s);
        ps.Play();
        for (int i = 0; i < 100; i++) ps.Simulate(0.02f);
        // The lambda returns by value, so the list is a copy that outlives the system it came
        // from.
        return ps.Particles();
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // Guards against a hollow pass: with few or no particles the comparisons below would prove
    // little.
    ASSERT_GT(a.size(), 20u);
    for (size_t i = 0; i < a.size(); i++) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    // The ranges are honoured and actually vary.
    float lo = 10, hi = 0;
    for (auto& p : a) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.5f);
        EXPECT_GE(p.size, 0.1f);
        EXPECT_LE(p.size, 0.4f);
        lo = std::min(lo, p.lifetime);
        hi = std::max(hi, p.lifetime);
    }
    // A generator that gave the same lifetime to all particles would pass the range checks but
    // fail here.
    EXPECT_LT(lo, hi);
}

TEST(ParticleSystemTest, RateEmitsThroughTheCycleAndStopsAtTheEndWithoutLooping) {
    auto s = Quiet();
    s.rateOverTime = 10;
    s.duration = 1;
    s.looping = false;
    // A life far longer than the test means none die, so the live count equals the number emitted.
    s.startLifetime = {100, 100};
    ParticleSystem ps(s);
    ps.Play();
    // 64 steps of 1/64 make exactly 1 second, and at 10 per second that is 10 particles.
    for (int i = 0; i < 64; i++) ps.Simulate(kStep);  // exactly the cycle
    EXPECT_EQ(ps.ParticleCount(), 10u);
    for (int i = 0; i < 64; i++) ps.Simulate(kStep);
    EXPECT_EQ(ps.ParticleCount(), 10u);  // no emission after the cycle
    EXPECT_TRUE(ps.IsPlaying());         // particles still live
}

TEST(ParticleSystemTest, BurstsFireOncePerCycle) {
    auto s = Quiet();
    s.duration = 1;
    s.startLifetime = {100, 100};
    s.bursts = {{0, 3}, {0.5f, 2}};
    ParticleSystem ps(s);
    ps.Play();
    ps.Simulate(kStep);
    EXPECT_EQ(ps.ParticleCount(), 3u);  // the burst at time 0
    // A step covers its start time but not its end time. After 32 steps the clock stands at
    // exactly 0.5 and the second burst is still due; the 33rd step, which starts at 0.5, fires it.
    for (int i = 0; i < 31; i++) ps.Simulate(kStep);
    EXPECT_EQ(ps.ParticleCount(), 3u);  // up to 0.5, not yet including it
    ps.Simulate(kStep);
    EXPECT_EQ(ps.ParticleCount(), 5u);
    for (int i = 0; i < 31; i++) ps.Simulate(kStep);
    EXPECT_EQ(ps.ParticleCount(), 5u);
    ps.Simulate(kStep);  // the next cycle begins
    EXPECT_EQ(ps.ParticleCount(), 8u);
    // One long step from 1 + 1/64 to 3.515625 crosses 1.5, 2, 2.5, 3 and 3.5.
    ps.Simulate(2.5f);
    // Cycle starts at 2 and 3 add 3 each, the half-way bursts at 1.5, 2.5 and 3.5 add 2 each: 8 +
    // 6 + 6 = 20. A long step must not skip or merge cycles.
    EXPECT_EQ(ps.ParticleCount(), 8u + 2 * 3 + 3 * 2);
}

TEST(ParticleSystemTest, ParticlesMoveAndDieAtTheirLifetime) {
    auto s = Quiet();
    // With no cone angle the particle leaves along z: 4 * 0.25 gives z = 1, while the drift of 1
    // along y gives 0.25.
    s.coneAngle = 0;
    s.startSpeed = {4, 4};
    s.velocityOverLifetime = {0, 1, 0};
    s.startLifetime = {0.5f, 0.5f};
    ParticleSystem ps(s);
    ps.Play();
    ps.Emit(1);
    ps.Simulate(0.25f);
    ASSERT_EQ(ps.ParticleCount(), 1u);
    Vec3 p = ps.Particles()[0].position;
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.25f, 1e-5f);
    // The age now equals the lifetime of 0.5, and that is already enough to remove the particle.
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.ParticleCount(), 0u);
}

TEST(ParticleSystemTest, ScaleGrowsSizeSpeedAndDrift) {
    auto s = Quiet();
    s.coneAngle = 0;
    s.startSpeed = {2, 2};
    s.startSize = {0.5f, 0.5f};
    s.velocityOverLifetime = {1, 0, 0};
    ParticleSystem ps(s);
    // Scale 3 multiplies all three: size 0.5 becomes 1.5, speed 2 covers 2 * 3 * 0.5 = 3 along z,
    // and drift 1 covers 1.5 along x.
    ps.SetScale(3);
    ps.Play();
    ps.Emit(1);
    ps.Simulate(0.5f);
    const auto& p = ps.Particles()[0];
    EXPECT_FLOAT_EQ(p.size, 1.5f);
    EXPECT_NEAR(p.position.z, 3.0f, 1e-5f);
    EXPECT_NEAR(p.position.x, 1.5f, 1e-5f);
}

TEST(ParticleSystemTest, EmissionOffKeepsLiveParticlesMoving) {
    auto s = Quiet();
    s.rateOverTime = 50;
    s.startLifetime = {10, 10};
    ParticleSystem ps(s);
    ps.Play();
    ps.Simulate(0.1f);
    size_t n = ps.ParticleCount();
    EXPECT_EQ(n, 5u);
    ps.SetEmissionEnabled(false);
    ps.Simulate(1);
    EXPECT_EQ(ps.ParticleCount(), n);
    EXPECT_TRUE(ps.IsPlaying());
    ps.SetEmissionEnabled(true);
    // The second spent switched off would have been worth 50 particles. Only the 5 for this 0.1
    // are added, so no backlog builds up while emission is off.
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), n + 5);
}

TEST(ParticleSystemTest, StopEndsEmissionAndClearRemovesParticles) {
    auto s = Quiet();
    s.rateOverTime = 50;
    s.startLifetime = {1, 1};
    ParticleSystem ps(s);
    ps.Play();
    ps.Simulate(0.1f);
    ps.Stop();
    // Stopping ends playing at once, whereas the system counts as alive until its last particle is
    // gone.
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.ParticleCount(), 5u);  // no new ones, old ones live on
    // The particles were born within the first 0.1, so by now the youngest is at least 1.1 old,
    // past its life of 1.
    ps.Simulate(0.6f);
    EXPECT_FALSE(ps.IsAlive());
    ps.Play();
    ps.Simulate(0.1f);
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0u);
}

TEST(ParticleSystemTest, ColourOverLifeMultipliesTheStartColour) {
    auto s = Quiet();
    s.startColor = Color(1, 0.5f, 1, 1);
    s.colorOverLifetime.colorKeys = {{Color(1, 1, 1), 0}, {Color(0, 1, 0), 1}};
    s.colorOverLifetime.alphaKeys = {{1, 0}, {0, 1}};
    ParticleSystem ps(s);
    ps.Play();
    ps.Emit(1);
    // Half of the one-second life: the gradient stands at (0.5, 1, 0.5) with alpha 0.5, and
    // multiplying by the start colour (1, 0.5, 1, 1) gives 0.5 in all four channels.
    ps.Simulate(0.5f);
    Color c = ps.Particles()[0].CurrentColor(s.colorOverLifetime);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
    EXPECT_NEAR(c.b, 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

TEST(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereEmitted) {
    auto s = Quiet();
    s.space = ParticleSystem::Space::World;
    ParticleSystem ps(s);
    ps.Play();
    Mat4 at = Mat4::Translate({10, 0, 0});
    ps.Emit(1, at);
    // In world space the emitter's matrix is applied once, at emission, so a later matrix does not
    // move particles that already exist.
    ps.Simulate(0.1f, Mat4::Translate({20, 0, 0}));  // the emitter moved on
    EXPECT_EQ(ps.Particles()[0].position, Vec3(10, 0, 0));
    EXPECT_EQ(ps.DrawMatrix(at).m[12], 0);  // drawn without the emitter's matrix
}

TEST(ParticleSystemTest, MaxParticlesCapsEmission) {
    auto s = Quiet();
    s.maxParticles = 4;
    s.startLifetime = {10, 10};
    ParticleSystem ps(s);
    ps.Play();
    // The request is cut to the free room of 4 and does not fail as a whole.
    ps.Emit(10);
    EXPECT_EQ(ps.ParticleCount(), 4u);
}

TEST(ParticleSystemTest, MeshHasOneClockwiseQuadPerParticle) {
    auto s = Quiet();
    s.startSize = {2, 2};
    ParticleSystem ps(s);
    ps.Play();
    ps.Emit(3);
    Mesh m;
    ps.BuildMesh(m);
    EXPECT_TRUE(m.IsValid());
    EXPECT_EQ(m.VertexCount(), 12u);
    EXPECT_EQ(m.Triangles().size(), 18u);
    // First triangle's corners, as offsets in the view plane, turn clockwise (x right, y up).
    const auto& n = m.Normals();
    const auto& t = m.Triangles();
    Vec3 a = n[t[0]], b = n[t[1]], c = n[t[2]];
    float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_LT(cross, 0);  // negative z of the 2D cross product: clockwise
    // A corner lies half the size from the centre, so twice its x offset gives the size of 2 back.
    EXPECT_FLOAT_EQ(std::fabs(a.x) * 2, 2.0f);
    // Fewer particles on the next build shrink the mesh without leaving stale indices.
    ps.Clear();
    ps.Emit(1);
    ps.BuildMesh(m);
    EXPECT_TRUE(m.IsValid());
    EXPECT_EQ(m.VertexCount(), 4u);
}

// The quads are rebuilt every frame: into the mesh's own lists, which keep their storage.
TEST(ParticleSystemTest, RebuildingTheQuadsKeepsTheMeshStorage) {
    auto s = Quiet();
    s.startLifetime = {10, 10};
    ParticleSystem ps(s);
    ps.Play();
    ps.Emit(8);
    Mesh m;
    ps.BuildMesh(m);
    // Raw addresses from the first build of 8 quads, the largest here. Later builds need no more
    // room, so a changed address would mean the lists had been replaced.
    const Vec3* vertices = m.Vertices().data();
    const uint32_t* triangles = m.Triangles().data();
    const uint64_t version = m.Version();
    ps.Clear();
    ps.Emit(3);
    ps.BuildMesh(m);  // fewer
    // Added to the 3 live particles this makes 8 again, hence 32 vertices and 48 indices.
    ps.Emit(5);
    ps.BuildMesh(m);  // as many again
    EXPECT_EQ(m.Vertices().data(), vertices);
    EXPECT_EQ(m.Triangles().data(), triangles);
    EXPECT_EQ(m.VertexCount(), 32u);
    EXPECT_EQ(m.Triangles().size(), 48u);
    EXPECT_GT(m.Version(), version) << "every build is a change the backend uploads";
    EXPECT_TRUE(m.IsValid());
    // The bounds follow what was built last.
    for (const Vec3& v : m.Vertices()) {
        EXPECT_GE(v.x, m.GetBounds().Min().x);
        EXPECT_LE(v.x, m.GetBounds().Max().x);
    }
}

}  // namespace
}  // namespace engine
