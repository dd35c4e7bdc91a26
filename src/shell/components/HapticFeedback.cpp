/*
 * Accepts a request of any feedback kind and ignores it.
 */
#include "shell/components/HapticFeedback.h"

void HapticFeedback::Generate(UIFeedbackType) {}
