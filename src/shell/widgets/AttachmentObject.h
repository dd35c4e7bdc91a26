#pragma once
// A HUD element that follows a world object: after each frame it projects its target
// through the camera that sees it, tells SetVisible whether the target is in front of the
// camera, and moves to the matching point of the HUD. The HUD creates attachments under
// its attachment root and gives each its hud (any view: the point is found in its
// rectangle).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

class UIView;

class AttachmentObject : public engine::Component {
    DG_COMPONENT("AttachmentObject")
public:
    engine::Ref<UIView> hud;
    // The followed object (its transform).
    engine::Ref<engine::Object> followTarget;
    engine::Ref<engine::Camera> followCamera;
    bool isActive = true;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("hud", hud);
        v("followTarget", followTarget);
        v("followCamera", followCamera);
        v("isActive", isActive);
    }

    // Takes its own rectangle.
    void Awake() override;
    void LateUpdate() override;

    void Init(UIView* owner);
    void SetFollowTarget(engine::Transform* target, engine::Camera* camera);
    void SetUnfollow();
    // Only when target is the one followed.
    void SetUnfollow(engine::Transform* target);
    // Acts only on a change: stores it and (de)activates the object.
    void SetActive(bool value);
    // Whether the target is in front of the camera; subclasses show or hide themselves.
    virtual void SetVisible(bool value) {}
    void Destroy();

protected:
    engine::Ref<engine::RectTransform> rectTransform;
};
