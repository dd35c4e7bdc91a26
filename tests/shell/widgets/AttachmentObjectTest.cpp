// An attachment follows its world target on the HUD, says whether the target is in front
// of the camera, and changes its active state only on a change.
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/UITestSupport.h"
#include "shell/views/UIView.h"
#include "shell/widgets/AttachmentObject.h"

namespace {

using engine::Object;

using engine::Vec3;

// Runs an attachment through whole frames, using a subclass that records every SetVisible call, so
// that both its placing and what it was told can be checked. The fixture builds a HUD, a camera at
// z -10 and a target at the origin, and hands these to the attachment. A test then moves the
// target, ticks one frame, and reads Placed() and the recorded list.
class RecordingAttachment : public AttachmentObject {
    DG_COMPONENT("TestRecordingAttachment")
public:
    std::vector<bool> visible;
    void SetVisible(bool value) override { visible.push_back(value); }
};

}  // namespace

DG_REGISTER_COMPONENT(RecordingAttachment)

namespace {

class AttachmentObjectTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Object* canvas = MakeCanvas();
        auto* hudRect = MakeRect(canvas, "HUD", {0, 0}, {0, 0});
        // Anchors at opposite corners with a zero size stretch the rectangle over the whole
        // canvas, so HUD local {0, 0} is the middle of the screen.
        hudRect->SetAnchors({0, 0}, {1, 1});
        hud = hudRect->gameObject()->AddComponent<UIView>();
        Object* eye = Object::Create("Camera");
        eye->transform().SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        target = Object::Create("Target");
        attachment = MakeRect(hudRect->gameObject(), "Attached", {0, 0}, {50, 50})
                         ->gameObject()
                         ->AddComponent<RecordingAttachment>();
        attachment->Init(hud);
        Tick();  // the canvas is laid out by the first frame's drawing
        attachment->SetFollowTarget(&target->transform(), camera);
    }
    // The local position within the HUD without its depth, which puts it in the same space as
    // ScreenPointToLocal results.
    engine::Vec2 Placed() const {
        Vec3 p = attachment->transform().localPosition();
        return {p.x, p.y};
    }
    UIView* hud = nullptr;
    engine::Camera* camera = nullptr;
    Object* target = nullptr;
    RecordingAttachment* attachment = nullptr;
};

TEST_F(AttachmentObjectTest, FollowsItsTargetAndIsToldWhenItGoesBehindTheCamera) {
    Tick();
    EXPECT_EQ(attachment->visible, std::vector<bool>{true});
    EXPECT_TRUE(uitest::Near(Placed(), {0, 0}, 0.5f)) << "straight ahead is the HUD's centre";

    target->transform().SetPosition({2, 1, 0});
    Tick();
    engine::Vec2 right = Placed();
    EXPECT_GT(right.x, 10);
    EXPECT_GT(right.y, 5);
    // The expected place is worked out separately, from world to screen through the camera and
    // from screen to HUD local, so it doesn't rest on the attachment's own result.
    Vec3 screen = camera->WorldToScreenPoint({2, 1, 0});
    EXPECT_TRUE(uitest::Near(right, hud->ScreenPointToLocal(screen.x, screen.y), 0.5f));

    // With the camera at z -10, z -20 is ten units behind it. Since x and y are unchanged, only
    // the depth can account for the different placing.
    target->transform().SetPosition({2, 1, -20});
    Tick();
    EXPECT_EQ(attachment->visible.back(), false);
    EXPECT_FALSE(uitest::Near(Placed(), right, 0.5f)) << "it still moves";

    attachment->SetUnfollow(&camera->transform());
    target->transform().SetPosition({0, 0, 0});
    Tick();
    EXPECT_TRUE(uitest::Near(Placed(), {0, 0}, 0.5f)) << "unfollowing another object changes nothing";
    attachment->SetUnfollow(&target->transform());
    // Counted after the unfollow, so that a report made by the next frame would show. The move to
    // x 3 would shift a followed attachment off the centre.
    const size_t told = attachment->visible.size();
    target->transform().SetPosition({3, 0, 0});
    Tick();
    EXPECT_EQ(attachment->visible.size(), told);
    EXPECT_TRUE(uitest::Near(Placed(), {0, 0}, 0.5f));
}

TEST_F(AttachmentObjectTest, SetActiveActsOnlyOnAChange) {
    attachment->SetActive(false);
    EXPECT_FALSE(attachment->gameObject()->activeSelf());
    // This goes past the attachment to the object itself, so the attachment's stored state stays
    // false. The next SetActive(false) is then no change to it, and the object stays active.
    attachment->gameObject()->SetActive(true);
    attachment->SetActive(false);
    EXPECT_TRUE(attachment->gameObject()->activeSelf()) << "already stored as inactive";
    attachment->SetActive(true);
    EXPECT_TRUE(attachment->isActive);
    // The reference turns false once the object is gone, where the raw attachment pointer would
    // dangle.
    engine::Ref<Object> ref(attachment->gameObject());
    attachment->Destroy();
    EXPECT_FALSE(ref);
}

}  // namespace
