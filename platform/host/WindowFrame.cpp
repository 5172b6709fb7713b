#include "platform/host/WindowFrame.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/FrameTime.h"
#include "platform/ui/Window.h"

WindowFrame::Drawn WindowFrame::draw(cairo_surface_t* target, Window& window, double scale,
                                     bool whole, const std::vector<Rect>& also,
                                     const std::string& time) {
    Drawn drawn;
    drawn.instant = RunLoop::main().now();
    const FrameTime at(drawn.instant);
    window.layoutTree();
    // Taken also when all is repainted: the next frame's damage starts from this one.
    drawn.areas = StatusBar::takeDamage(window);
    if (whole)
        drawn.areas = {window.bounds()};
    else
        drawn.areas.insert(drawn.areas.end(), also.begin(), also.end());
    // What the paint itself asks for goes in the next frame.
    window.setNeedsDisplayFlag(false);
    if (!drawn.areas.empty())
        StatusBar::paintFrame(target, window, scale, drawn.areas, time);
    return drawn;
}
