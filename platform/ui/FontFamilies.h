#pragma once

#include <optional>
#include <string>
#include <vector>

// The faces of font families as the platform lists them, on the faces installed here.
namespace FontFamilies {

// The installed family that shows text of the family: itself, else its known
// substitute, else the system face; empty when none is installed at all.
std::string installedStandIn(const std::string& family);
// The face names of the family ("PingFangSC-Regular"), in a stable order: upright
// before slanted, then by weight, then by name. A missing family lists the faces of
// its stand-in under its own name. Listed names can then be used with Font::named.
std::vector<std::string> faceNames(const std::string& family);
// The pango description (without size) of a listed face name; none when not listed.
std::optional<std::string> describe(const std::string& faceName);

}  // namespace FontFamilies
