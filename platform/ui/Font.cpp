#include "platform/ui/Font.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/ui/FontFamilies.h"
#include "platform/ui/TextLayout.h"

namespace {

// The installed faces that stand in for the platform's named fonts. The system
// face must cover CJK text; DejaVu Sans is the fallback for what it lacks.
constexpr const char* kSystemFamily = "WenQuanYi Micro Hei,DejaVu Sans";

struct Face {
    const char* family;
    const char* style;  // "" for regular
};

Face faceFor(const std::string& name) {
    static const std::map<std::string, Face> named = {
        {"PingFang SC", {kSystemFamily, ""}},
        {"Arial-BoldMT", {"DejaVu Sans", "Bold"}},
        {"HelveticaNeue-UltraLight", {"DejaVu Sans", "Ultra-Light"}},
    };
    auto it = named.find(name);
    return it == named.end() ? Face{kSystemFamily, ""} : it->second;
}

std::string sizeText(double size) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", size);
    return text;
}

}  // namespace

Font Font::named(const std::string& name, double size) {
    return {name, size, false};
}

std::vector<std::string> Font::fontNamesForFamilyName(const std::string& family) {
    return FontFamilies::faceNames(family);
}

std::string Font::pangoDescription() const {
    if (const auto listed = FontFamilies::describe(name)) {
        std::string description = *listed;
        if (bold)
            description += " Bold";
        return description + " " + sizeText(size) + "px";
    }
    const Face face = faceFor(name);
    std::string description = face.family;
    std::string style = face.style;
    if (bold && style.empty())
        style = "Bold";
    if (!style.empty())
        description += " " + style;
    return description + " " + sizeText(size) + "px";
}

namespace TextMeasure {

Size boundingSize(const std::string& text, const Font& font, double maxWidth) {
    if (text.empty())
        return {};
    TextStyle style;
    style.font = font;
    style.width = maxWidth > 0 ? maxWidth : 0;
    return TextLayout(text, style).size();
}

double lineHeight(const Font& font) {
    static std::map<std::string, double> cache;
    const std::string key = font.pangoDescription();
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    // One line of text in the face's own glyphs and in CJK: the taller decides,
    // as a mixed line would.
    TextStyle style;
    style.font = font;
    const double height = TextLayout("Ag\xE4\xB8\xAD", style).size().height;
    cache.emplace(key, height);
    return height;
}

}  // namespace TextMeasure
