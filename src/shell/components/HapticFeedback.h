#pragma once
#include "shell/components/UIFeedbackType.h"

// The haptic-feedback entry point. Desktops have no vibration motor, so a request does
// nothing here; callers still make it where a phone would vibrate.
class HapticFeedback {
public:
    static void Generate(UIFeedbackType type);
};
