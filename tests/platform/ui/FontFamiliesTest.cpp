/*
 * Tests Font::fontNamesForFamilyName and how listed face names resolve to pango descriptions
 * through FontFamilies. A family gives face names that start with its name without spaces, in the
 * same order on each call. Each face resolves to the family that FontFamilies::installedStandIn
 * gives, at the pixel size asked for. An unknown family still lists faces, and an unknown face
 * still draws at its size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/FontFamilies.h"

namespace {

TEST(FontFamiliesTest, AFamilyListsItsFacesInAStableOrderUnderItsOwnName) {
    const auto faces = Font::fontNamesForFamilyName("PingFang SC");
    ASSERT_FALSE(faces.empty()) << "a stand-in is installed";
    // Two calls must give the same list in the same order.
    EXPECT_EQ(faces, Font::fontNamesForFamilyName("PingFang SC"));
    for (const auto& face : faces) {
        // rfind with start 0 only matches at position 0, so this checks a prefix.
        EXPECT_EQ(face.rfind("PingFangSC-", 0), 0u) << face;
        // A listed face draws with the stand-in's face, at the size asked for.
        const std::string description = Font::named(face, 24).pangoDescription();
        EXPECT_NE(description.find(FontFamilies::installedStandIn("PingFang SC")),
                  std::string::npos)
            << description;
        EXPECT_NE(description.find("24px"), std::string::npos) << description;
    }
}

TEST(FontFamiliesTest, AFamilyWithSeveralFacesListsLighterBeforeBolderAndUprightFirst) {
    const auto faces = Font::fontNamesForFamilyName("DejaVu Sans");
    // Skips when fewer than two DejaVu Sans faces are installed, so only the order among faces
    // present is checked.
    if (faces.size() < 2)
        GTEST_SKIP() << "DejaVu Sans has one face here";
    const auto regular = std::find(faces.begin(), faces.end(), "DejaVuSans-Book");
    const auto bold = std::find(faces.begin(), faces.end(), "DejaVuSans-Bold");
    const auto oblique = std::find(faces.begin(), faces.end(), "DejaVuSans-Oblique");
    ASSERT_NE(regular, faces.end());
    ASSERT_NE(bold, faces.end());
    EXPECT_LT(regular, bold);
    // Bold before Oblique is checked only if an oblique face is listed.
    if (oblique != faces.end()) {
        EXPECT_LT(bold, oblique);
    }
    EXPECT_NE(Font::named("DejaVuSans-Bold", 12).pangoDescription().find("Bold"),
              std::string::npos);
}

TEST(FontFamiliesTest, AMissingFamilyListsTheFacesOfASubstitute) {
    const auto faces = Font::fontNamesForFamilyName("No Such Family");
    ASSERT_FALSE(faces.empty());
    // The listed faces take the requested name without spaces as their prefix, even though no such
    // family is installed.
    EXPECT_EQ(faces.front().rfind("NoSuchFamily-", 0), 0u);
    EXPECT_FALSE(FontFamilies::installedStandIn("No Such Family").empty());
    // An unlisted name still draws with the system face.
    EXPECT_NE(Font::named("NoSuchFace-Regular", 12).pangoDescription().find("12px"),
              std::string::npos);
}

}  // namespace
