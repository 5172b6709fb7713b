#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/Image.h"

// Every bundle image the app's code names exists. The names are read from the
// sources: the text literals given to Image::named, and those kept in a variable,
// member or constant whose name says it holds images or icons (tables of row icons,
// placeholders). A literal joined to others with "+" only begins a name and a
// subscript is a key of an answer, a compared text a value: none is a name.

namespace {

namespace fs = std::filesystem;

const std::regex& literal() {
    static const std::regex pattern(R"re((\[\s*)?"((?:[^"\\]|\\.)*)"(\s*\+)?)re");
    return pattern;
}

// The two characters before `at`, spaces skipped.
std::string before(const std::string& text, std::size_t at) {
    while (at > 0 && std::isspace(static_cast<unsigned char>(text[at - 1])))
        --at;
    return text.substr(at >= 2 ? at - 2 : 0, at >= 2 ? 2 : at);
}

// The two characters from `at`, spaces skipped.
std::string after(const std::string& text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return text.substr(at, 2);
}

bool isComparison(const std::string& twoCharacters) {
    return twoCharacters == "==" || twoCharacters == "!=";
}

void addLiterals(const std::string& text, std::set<std::string>& names) {
    for (std::sregex_iterator it(text.begin(), text.end(), literal()), end; it != end; ++it) {
        const std::smatch& match = *it;
        const auto start = static_cast<std::size_t>(match.position(0));
        const std::string previous = before(text, start);
        const bool key = match[1].matched;
        const bool joined = match[3].matched || (!previous.empty() && previous.back() == '+');
        const bool compared =
            isComparison(previous) || isComparison(after(text, start + match.length(0)));
        if (!key && !joined && !compared && match[2].length() > 0)
            names.insert(match[2].str());
    }
}

// The text inside the parentheses that open at `open` (just after the "(").
std::string insideParentheses(const std::string& text, std::size_t open) {
    int depth = 1;
    bool quoted = false;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return text.substr(open, i - open);
    }
    return {};
}

std::set<std::string> imageNamesIn(const std::string& source) {
    std::set<std::string> names;
    const std::string call = "Image::named(";
    for (auto at = source.find(call); at != std::string::npos; at = source.find(call, at + 1))
        addLiterals(insideParentheses(source, at + call.size()), names);

    static const std::regex holder(
        R"re(\b\w*(?:[Ii]cons?|[Ii]mages?|[Ii]mageNames?|[Ii]mg|[Ii]mgName)\s*(=(?!=)|\{))re");
    for (std::sregex_iterator it(source.begin(), source.end(), holder), end; it != end; ++it) {
        const auto start = static_cast<std::size_t>(it->position(0) + it->length(0));
        const auto stop = source.find(';', start);
        addLiterals(source.substr(start, stop == std::string::npos ? stop : stop - start), names);
    }
    return names;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(BundleImages, NamesAreReadFromTheWaysTheCodeHoldsThem) {
    struct Case {
        const char* source;
        std::set<std::string> names;
    };
    const Case cases[] = {
        {R"(icon->setImage(Image::named("icon60pt"));)", {"icon60pt"}},
        {R"(badge->setImage(Image::named("attendance.gif"));)", {"attendance.gif"}},
        {R"(Image::named(gender == "f" ? "woman" : "man"))", {"woman", "man"}},
        {R"(Image::named("f" != gender ? "man" : "woman"))", {"man", "woman"}},
        {R"(m_icons = {"feedback", "score", "about"};)", {"feedback", "score", "about"}},
        {R"(const std::vector<std::string> icons{"", "club_team.png"};)", {"club_team.png"}},
        {R"(constexpr const char* kPlaceholderImage = "empty_team";)", {"empty_team"}},
        {R"(m_clubImage = club["clubAvatar"].text();)", {}},
        {R"(Image::named("引导图" + std::to_string(page + 1)))", {}},
        {R"(Image::named(prefix + "_selected"))", {}},
        {R"(label->setText("已签到"); if (image == nullptr) {})", {}},
        {R"(ImageCache::setImage(avatar, member["avatar"].text(), nullptr);)", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imageNamesIn(c.source), c.names) << c.source;
}

TEST(BundleImages, EveryImageTheAppNamesIsInTheBundle) {
    const fs::path root = fs::path(ZANTOR_SOURCE_DIR);
    std::map<std::string, std::string> firstUse;  // name -> file naming it
    for (const char* folder :
         {"app", "accounts", "clubs", "teams", "events", "social", "profile", "Utils"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h")
                continue;
            for (const auto& name : imageNamesIn(readAll(entry.path())))
                firstUse.emplace(name, fs::relative(entry.path(), root).string());
        }
    }
    // The scan must find the app's images at all, or it proves nothing.
    ASSERT_GT(firstUse.size(), 50u);
    for (const auto& [name, file] : firstUse) {
        const auto image = Image::named(name);
        EXPECT_TRUE(image && image->size().width > 0 && image->size().height > 0)
            << "\"" << name << "\" named in " << file;
    }
}
