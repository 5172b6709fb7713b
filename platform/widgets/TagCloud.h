#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"

// Buttons spread over a sphere that turns slowly: each tag sits where its point
// projects, nearer tags larger, more opaque and in front. A run-loop timer turns
// it about 30 times a second (a fixed angle per step, so the manual clock gives
// the same picture every time) while it rotates and is in a window. The tags
// stay ordinary buttons: a tap reaches the front-most one under the finger.
class TagCloud : public View {
public:
    static constexpr double kStepInterval = 1.0 / 30;
    static constexpr double kStepAngle = 0.01;  // radians per step

    explicit TagCloud(const Rect& frame = {});
    ~TagCloud() override;
    std::string className() const override { return "TagCloud"; }

    // Replaces the tags (they become its subviews) and starts rotating.
    void setTags(std::vector<ButtonPtr> tags);
    const std::vector<ButtonPtr>& tags() const { return m_tags; }
    void timerStart();
    void timerStop();
    // Started and not stopped (it rests meanwhile when out of a window).
    bool isRotating() const { return m_rotating; }
    // Depth of a tag from -1 (far side) to 1 (nearest); 0 for a stranger.
    double depthOfTag(const Button& tag) const;

    void layoutSubviews() override;
    // A wheel or drag turns the sphere the way it moves.
    bool scrollBy(double dx, double dy) override;

protected:
    void didAddToWindow() override;

private:
    struct Vec3 {
        double x = 0, y = 0, z = 0;
    };
    void scheduleSteps();
    void cancelSteps();
    void step();
    void rotate(const Vec3& axis, double angle);
    void project();

    std::vector<ButtonPtr> m_tags;
    std::vector<Vec3> m_points;
    Vec3 m_axis;
    bool m_rotating = false;
    RunLoop::TimerId m_timer = 0;
};
using TagCloudPtr = std::shared_ptr<TagCloud>;
