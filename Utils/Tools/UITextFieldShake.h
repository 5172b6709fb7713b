#pragma once

#include "platform/ui/TextField.h"

// A short horizontal shake of a text field.
class UITextFieldShake {
public:
    static constexpr const char* kAnimationKey = "Shark";
    static constexpr double kDuration = 0.5;
    static constexpr double kOffset = 5;

    // Starts the shake on the field and returns at once; a second shake replaces it.
    static void shake(TextField& field);
};
