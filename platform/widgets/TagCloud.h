#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"

typedef struct _cairo_surface cairo_surface_t;

// Buttons spread over a sphere that turns slowly: each tag sits where its point
// projects, nearer tags larger, more opaque and in front. A run-loop timer turns
// it about 30 times a second (a fixed angle per step, so the manual clock gives
// the same picture every time) while it rotates and is in a window. The tags
// stay ordinary buttons: a tap reaches the front-most one under the finger.
//
// A still cloud costs nothing: a step moves a tag (and asks the window for a
// frame) only when its painted rectangle moves or resizes by a device pixel, and
// the cloud paints each tag from a picture it keeps, drawn again only when the
// tag's look (title, colours, font, state, size) changes.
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
    // How many tag pictures it has drawn so far (each tag's first, and one per
    // change of its look or of the pixels it needs).
    int picturesDrawn() const { return m_picturesDrawn; }

    void layoutSubviews() override;
    // A wheel or drag turns the sphere the way it moves.
    bool scrollBy(double dx, double dy) override;
    // Paints the tags from their pictures (the renderer leaves them to it).
    void drawContent(cairo_t* cr) override;

protected:
    void didAddToWindow() override;

private:
    struct Vec3 {
        double x = 0, y = 0, z = 0;
    };
    // What a tag's picture shows; a different look draws it again.
    struct Look {
        std::string title;
        Color titleColor;
        Font font;
        ControlState state = ControlState::Normal;
        Size size;
        Color background;
        Color ground;  // the cloud's own colour, under the name
        ImagePtr image;
        bool operator==(const Look&) const = default;
    };
    struct Picture {
        cairo_surface_t* surface = nullptr;
        Look look;
        double pixelsPerPoint = 0;
    };
    // Where a tag is painted, in whole device pixels: position and width.
    struct PixelPlace {
        long x = -1, y = -1, width = -1;
        bool operator==(const PixelPlace&) const = default;
    };
    // What the cloud last gave a tag.
    struct Placed {
        PixelPlace pixels;
        Transform transform;
        double alpha = -1;
    };
    void scheduleSteps();
    void cancelSteps();
    void step();
    void rotate(const Vec3& axis, double angle);
    void project();
    cairo_surface_t* pictureOf(std::size_t index, double pixelsPerPoint);
    void dropPictures();

    std::vector<ButtonPtr> m_tags;
    std::vector<Vec3> m_points;
    std::vector<Placed> m_places;
    std::vector<Picture> m_pictures;
    Vec3 m_axis;
    bool m_rotating = false;
    int m_picturesDrawn = 0;
    RunLoop::TimerId m_timer = 0;
};
using TagCloudPtr = std::shared_ptr<TagCloud>;
