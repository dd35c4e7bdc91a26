// A transform keeps its world matrix, its inverse and its determinant until it or a parent
// changes: after any change each must be what working it out afresh gives.
#include <cstring>
#include <functional>

#include "CoreTestSupport.h"

using namespace engine;

namespace {
using TransformCacheTest = coretest::WorldTest;

// Compares raw bytes, so a cached matrix passes only if it is bit for bit the fresh result. A
// difference in the last bit, or 0 against -0, counts as a mismatch.
bool SameBits(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The cases run in order on one tree, each starting from what the one before left, so moving or
// dropping a case changes what the later ones mean.
TEST_F(TransformCacheTest, InverseAndDeterminantFollowEveryChangeAboveThem) {
    Object* root = Object::Create("root");
    Object* mid = Object::Create("mid", root);
    Object* leaf = Object::Create("leaf", mid);
    Object* mirror = Object::Create("mirror");
    mirror->transform().SetLocalScale({1, 1, -1});
    leaf->transform().SetLocalPosition({1, 2, 3});
    struct Case {
        const char* name;
        std::function<void()> change;
        // The sign follows the product of the scales up the chain: with the leaf at -1 and mid at
        // -2 the determinant is 2, so two flips cancel and this is false.
        bool mirrored;  // the leaf's world pose mirrors
    } cases[] = {
        {"as built", [] {}, false},
        {"own scale flipped",
         [&] {
             leaf->transform().SetLocalScale({-1, 1, 1});
         },
         true},
        {"parent's scale flipped as well",
         [&] {
             mid->transform().SetLocalScale({1, -2, 1});
         },
         false},
        {"own scale back",
         [&] {
             leaf->transform().SetLocalScale({1, 1, 1});
         },
         true},
        {"parent back",
         [&] {
             mid->transform().SetLocalScale({1, 1, 1});
         },
         false},
        {"root moved and turned",
         [&] {
             root->transform().SetPositionAndRotation({5, 0, -2}, Quat::Euler(10, 80, 0));
         },
         false},
        {"moved under a mirror", [&] { mid->transform().SetParent(&mirror->transform()); }, false},
        {"the mirror's own flip undone",
         [&] {
             // The move before this kept the world pose, so mid took on a flipped local scale to
             // cancel the mirror's -1. With the mirror back at 1, mid's flip is left over and the
             // leaf mirrors.
             mirror->transform().SetLocalScale({1, 1, 1});
         },
         true},
        {"moved out again, keeping its flipped local scale",
         [&] { mid->transform().SetParent(&root->transform(), false); }, true},
    };
    for (const auto& c : cases) {
        c.change();
        const Transform& t = leaf->transform();
        // Asked twice: once to fill the caches, once to read them.
        for (int ask = 0; ask < 2; ask++) {
            const Mat4 world = t.localToWorldMatrix();
            // Exact equality is meant: the determinant must be the one this very world matrix
            // gives.
            EXPECT_EQ(t.worldDeterminant(), world.Determinant()) << c.name;
            EXPECT_TRUE(SameBits(t.worldToLocalMatrix(), world.Inverse())) << c.name;
            EXPECT_EQ(t.worldDeterminant() < 0, c.mirrored) << c.name;
        }
        // Going out to world space and back rounds at each step, hence a tolerance here.
        const Vec3 p = t.InverseTransformPoint(t.TransformPoint({0.5f, -1, 2}));
        EXPECT_NEAR(p.x, 0.5f, 1e-3f) << c.name;
        EXPECT_NEAR(p.z, 2, 1e-3f) << c.name;
    }
}

}  // namespace
