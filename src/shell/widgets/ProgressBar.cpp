/*
 * Passes progress on to the fill image, or does nothing without one.
 */
#include "shell/widgets/ProgressBar.h"

DG_REGISTER_COMPONENT(ProgressBar)

void ProgressBar::SetProgress(float val) {
    if (engine::UIImage* f = fillImage.Get()) f->SetFillAmount(val);
}
