/*
 * Awake splits the source text into template, key and constant, which later renders reuse; a value
 * of 1.4 fills as 1.
 */
#include "shell/binding/ContextImageFill.h"

#include <algorithm>

DG_REGISTER_COMPONENT(ContextImageFill)

void ContextImageFill::Awake() {
    // An image already set in the fields wins over the one on this object.
    if (!image) image = engine::Ref<engine::UIImage>(GetComponent<engine::UIImage>());
    SetupOptionalBindFloat(sourceContext, bindString, key, defaultValue);
}

void ContextImageFill::UpdateValue(const std::shared_ptr<Context>& context) {
    engine::UIImage* img = image.Get();
    if (!img) return;
    float v = GetOptionalBindFloat(context, key, defaultValue);
    img->SetFillAmount(std::clamp(v, 0.0f, 1.0f));
}
