/*
 * Moves a text field's centre left and right by kOffset three times and back, as one keyframe
 * position animation stored under kAnimationKey.
 */
#include "Utils/Tools/UITextFieldShake.h"

#include "platform/ui/KeyframeAnimation.h"

void UITextFieldShake::shake(TextField& field) {
    const Rect frame = field.frame();
    const Point c{frame.midX(), frame.midY()};
    const Point left{c.x - kOffset, c.y};
    const Point right{c.x + kOffset, c.y};
    KeyframeAnimation animation;
    animation.values = {c, left, right, c, left, right, c, left, right, c};
    // Ten key times over 0.5 s, so each step lasts 0.05 s.
    animation.keyTimes = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
    animation.duration = kDuration;
    KeyframeAnimation::addPositionAnimation(field, kAnimationKey, std::move(animation));
}
