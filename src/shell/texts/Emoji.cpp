/*
 * Chooses a face by random name, name or position; each route ends in ShowSprite, which sets the
 * image before firing the animation.
 */
#include "shell/texts/Emoji.h"

#include "engine/core/Random.h"
#include "shell/views/UIView.h"  // the base's field visitor needs the complete type

DG_REGISTER_COMPONENT(Emoji)

void Emoji::Show(const std::vector<std::string>& names) {
    if (names.empty()) return;
    Show(names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))]);
}

void Emoji::Show(const std::string& name) { ShowSprite(spriteMap ? spriteMap->GetSprite(name) : nullptr); }

void Emoji::Show(FaceType faceType) {
    ShowSprite(spriteMap ? spriteMap->GetSprite(static_cast<int>(faceType)) : nullptr);
}

void Emoji::ShowSprite(std::shared_ptr<engine::Sprite> sprite) {
    // A null sprite, from a missing map or unknown name, is still set, and the trigger still
    // fires.
    if (engine::UIImage* face = image.Get()) face->SetSprite(std::move(sprite));
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Show");
}

// Switches the two images rather than the object, so the animator is not touched.
void Emoji::SetVisible(bool value) {
    if (engine::UIImage* t = tip.Get()) t->SetEnabled(value);
    if (engine::UIImage* face = image.Get()) face->SetEnabled(value);
}
