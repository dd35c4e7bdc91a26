#pragma once
// A face bubble over a world object on the HUD: shows a face from its sprite map and
// pops it (animator trigger "Show"). While the followed object is behind the camera
// the tip and the face are not drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIImage.h"
#include "shell/texts/SpriteMap.h"
#include "shell/widgets/AttachmentObject.h"

class Emoji : public AttachmentObject {
    DG_COMPONENT("Emoji")
public:
    // Positions in the sprite map.
    enum class FaceType { ANGRY = 0, CONFOUNDED = 1, HEART = 2, NEUTRAL = 3, SWEAT_SMILE = 4 };

    engine::Ref<engine::Animator> animator;
    std::shared_ptr<SpriteMap> spriteMap;
    engine::Ref<engine::UIImage> tip;
    engine::Ref<engine::UIImage> image;

    template <class V>
    void Fields(V& v) {
        AttachmentObject::Fields(v);
        v("animator", animator);
        v("spriteMap", spriteMap);
        v("tip", tip);
        v("image", image);
    }

    // One of the names, each as likely; nothing at all for an empty list.
    void Show(const std::vector<std::string>& names);
    // The sprite of that name (none when the map lacks it).
    void Show(const std::string& name);
    // The sprite at the face type's position.
    void Show(FaceType faceType);
    void SetVisible(bool value) override;

private:
    void ShowSprite(std::shared_ptr<engine::Sprite> sprite);
};
