#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"

// A font by family and size in points. The system font and the named faces
// ("PingFang SC", "Arial-BoldMT", "HelveticaNeue-UltraLight") map to installed faces.
struct Font {
    std::string name;  // empty: the system font
    double size = 17;
    bool bold = false;

    static Font system(double size) { return {"", size, false}; }
    static Font boldSystem(double size) { return {"", size, true}; }
    static Font named(const std::string& name, double size);
    // The face names of a family in a stable order ("PingFangSC-Regular"), usable
    // with named(); a family that is not installed lists the faces of a substitute.
    static std::vector<std::string> fontNamesForFamilyName(const std::string& family);

    // Pango font description text of the installed face, e.g. "WenQuanYi Micro Hei Bold 15px".
    std::string pangoDescription() const;
    bool operator==(const Font&) const = default;
};

// Text measurement with pango (UTF-8 text, CJK included).
namespace TextMeasure {

// Bounding box of the text laid out at the given width (<= 0: unbounded, one line per
// paragraph) with word wrapping.
Size boundingSize(const std::string& text, const Font& font, double maxWidth = 0);
double lineHeight(const Font& font);

}  // namespace TextMeasure
