#pragma once

#include <vector>

#include "platform/foundation/Color.h"
#include "platform/ui/TextOutline.h"

typedef struct _cairo cairo_t;

// What a stroke is painted with: one colour, or colours along a horizontal
// gradient from one x to another, each end's colour carried on beyond it.
struct StrokePaint {
    struct Stop {
        double offset;  // 0 at the gradient's start, 1 at its end
        Color color;
    };
    static StrokePaint solid(const Color& color);
    static StrokePaint horizontalGradient(double fromX, double toX, std::vector<Stop> stops);

    std::vector<Stop> stops;
    double fromX = 0;
    double toX = 0;
};

// Draws a text outline stroke by stroke, as a pen that goes on from one line to
// the next: the part from its start up to a fraction of its length, with a line
// of the width and bevelled joins. The context is left as it was found.
class OutlineStroke {
public:
    static void draw(cairo_t* cr, const TextOutline& outline, double fraction,
                     const StrokePaint& paint, double lineWidth = 1);
};
