#include "platform/ui/FontFamilies.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/ui/FontMapWarmup.h"

namespace {

// Installed families that stand in for a family the platform has and this machine may not.
const std::map<std::string, std::vector<std::string>>& substitutes() {
    static const std::map<std::string, std::vector<std::string>> table = {
        {"PingFang SC", {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "DejaVu Sans"}},
        {"Arial", {"Liberation Sans", "DejaVu Sans"}},
        {"Helvetica Neue", {"DejaVu Sans"}},
    };
    return table;
}
// These are tried after the family and its substitutes, in this order.
constexpr const char* kLastResort[] = {"WenQuanYi Micro Hei", "DejaVu Sans"};

// Only spaces are removed: "PingFang SC" becomes "PingFangSC".
std::string compact(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ')
            out += c;
    }
    return out;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

PangoFontFamily* installedFamily(const std::string& name) {
    // The family list is read only after FontMapWarmup::finish() returns.
    FontMapWarmup::finish();
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    // pango hands back an array that the caller frees, while the font map keeps owning the
    // families in it, so the pointer returned here outlives the g_free below.
    pango_font_map_list_families(map, &families, &count);
    PangoFontFamily* found = nullptr;
    for (int i = 0; i < count && !found; ++i) {
        // Names are compared after ASCII lowering, so "dejavu sans" finds "DejaVu Sans".
        if (lower(pango_font_family_get_name(families[i])) == lower(name))
            found = families[i];
    }
    g_free(families);
    return found;
}

struct ListedFace {
    std::string name;
    std::string description;
    int italic;
    int weight;
};

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Face name -> pango description (no size) of every face listed so far.
std::map<std::string, std::string>& registry() {
    static std::map<std::string, std::string> faces;
    return faces;
}

std::vector<ListedFace> facesOf(PangoFontFamily* family, const std::string& prefix) {
    std::vector<ListedFace> faces;
    PangoFontFace** list = nullptr;
    int count = 0;
    pango_font_family_list_faces(family, &list, &count);
    for (int i = 0; i < count; ++i) {
        PangoFontDescription* description = pango_font_face_describe(list[i]);
        // The size is removed so that the stored description can take any size appended later.
        pango_font_description_unset_fields(description, PANGO_FONT_MASK_SIZE);
        char* text = pango_font_description_to_string(description);
        // For a requested "PingFang SC", a face named "Bold Italic" gets the name
        // "PingFangSC-BoldItalic".
        faces.push_back({prefix + "-" + compact(pango_font_face_get_face_name(list[i])), text,
                         pango_font_description_get_style(description) != PANGO_STYLE_NORMAL,
                         static_cast<int>(pango_font_description_get_weight(description))});
        g_free(text);
        pango_font_description_free(description);
    }
    g_free(list);
    // Sorting gives the stable order: upright before slanted, lighter before heavier, then by
    // name.
    std::sort(faces.begin(), faces.end(), [](const ListedFace& a, const ListedFace& b) {
        return std::tie(a.italic, a.weight, a.name) < std::tie(b.italic, b.weight, b.name);
    });
    return faces;
}

}  // namespace

namespace FontFamilies {

std::string installedStandIn(const std::string& family) {
    std::vector<std::string> candidates{family};
    if (auto it = substitutes().find(family); it != substitutes().end())
        candidates.insert(candidates.end(), it->second.begin(), it->second.end());
    candidates.insert(candidates.end(), std::begin(kLastResort), std::end(kLastResort));
    for (const auto& candidate : candidates) {
        if (PangoFontFamily* installed = installedFamily(candidate))
            return pango_font_family_get_name(installed);
    }
    // The result is empty when not even a last-resort family is installed.
    return {};
}

std::vector<std::string> faceNames(const std::string& family) {
    const std::string standIn = installedStandIn(family);
    PangoFontFamily* installed = standIn.empty() ? nullptr : installedFamily(standIn);
    if (!installed)
        return {};
    const auto faces = facesOf(installed, compact(family));
    std::vector<std::string> names;
    std::lock_guard lock(registryMutex());
    for (const auto& face : faces) {
        // Two faces that compact to one name: the first in order keeps it.
        if (std::find(names.begin(), names.end(), face.name) != names.end())
            continue;
        names.push_back(face.name);
        // emplace keeps an existing entry, so a name recorded earlier keeps its first description.
        registry().emplace(face.name, face.description);
    }
    return names;
}

std::optional<std::string> describe(const std::string& faceName) {
    // A name no faceNames call has recorded gives none.
    std::lock_guard lock(registryMutex());
    auto it = registry().find(faceName);
    if (it == registry().end())
        return std::nullopt;
    return it->second;
}

}  // namespace FontFamilies
