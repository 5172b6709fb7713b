/*
 * Checks WebUrl against tables of cases: resolve joins a reference onto a base and returns the
 * result in its standard form, or an empty string when no address can be formed, while isHttp says
 * whether an address may load. With an empty base, resolve only normalises an absolute address,
 * which the standard-form test relies on. Each failing row prints its inputs.
 */
#include <gtest/gtest.h>

#include "platform/web/WebUrl.h"

namespace {

TEST(WebUrlTest, ResolvesByTheStandardRules) {
    struct Case {
        std::string base;
        std::string reference;
        std::string resolved;
    };
    // With an empty or unparsable base, a relative reference yields an empty string, while an
    // absolute one resolves by itself.
    const std::vector<Case> cases = {
        // A base without a trailing "/" loses its last segment.
        {"http://127.0.0.1:8080/v2", "img/a.png", "http://127.0.0.1:8080/img/a.png"},
        {"http://127.0.0.1:8080/v2/", "img/a.png", "http://127.0.0.1:8080/v2/img/a.png"},
        {"http://h/pages/a/index.html", "b.html", "http://h/pages/a/b.html"},
        {"http://h/pages/a/index.html", "../c.html?x=1#top", "http://h/pages/c.html?x=1#top"},
        {"http://h/pages/a/index.html", "/root.css", "http://h/root.css"},
        {"http://h/pages/a/index.html", "//cdn.example/p.png", "http://cdn.example/p.png"},
        {"https://h/a", "https://other/b", "https://other/b"},
        {"http://h/a/b", "", "http://h/a/b"},
        {"http://h/a/b", "  next.html\n", "http://h/a/next.html"},
        {"", "img/a.png", ""},
        {"not a url", "img/a.png", ""},
        {"not a url", "http://h/a.png", "http://h/a.png"},
        {"", "https://h/b", "https://h/b"},
    };
    // The message names base and reference, since several rows share a base.
    for (const auto& c : cases)
        EXPECT_EQ(WebUrl::resolve(c.base, c.reference), c.resolved)
            << c.base << " + " << c.reference;
}

TEST(WebUrlTest, EveryKindOfReferenceResolvesAgainstTheWholeBase) {
    struct Case {
        std::string reference;
        std::string resolved;
    };
    const std::string page = "http://h/pages/f.html";
    const std::vector<Case> onPage = {
        // Fragments and queries stay on the page itself, not on its folder.
        {"#end", "http://h/pages/f.html#end"},
        {"?page=2", "http://h/pages/f.html?page=2"},
        {"?page=2#end", "http://h/pages/f.html?page=2#end"},
        {"", "http://h/pages/f.html"},
        {"./", "http://h/pages/"},
        {"./g.html", "http://h/pages/g.html"},
        {"../", "http://h/"},
        {"../top.html#a", "http://h/top.html#a"},
        {"/abs/x.html", "http://h/abs/x.html"},
        {"//cdn.example/p.png", "http://cdn.example/p.png"},
        {"https://other/b?c=1", "https://other/b?c=1"},
        {"..\\g.html", "http://h/g.html"},
    };
    for (const auto& c : onPage)
        EXPECT_EQ(WebUrl::resolve(page, c.reference), c.resolved) << "'" << c.reference << "'";

    // The base's own query and fragment: a fragment keeps the query, an empty
    // reference drops the fragment, a path drops both.
    const std::string queried = "http://h/pages/f.html?q=1#top";
    const std::vector<Case> onQueried = {
        {"#end", "http://h/pages/f.html?q=1#end"},
        {"?q=2", "http://h/pages/f.html?q=2"},
        {"", "http://h/pages/f.html?q=1"},
        {"g.html", "http://h/pages/g.html"},
    };
    for (const auto& c : onQueried)
        EXPECT_EQ(WebUrl::resolve(queried, c.reference), c.resolved) << "'" << c.reference << "'";

    // Dot segments never climb above the root, and only whole segments count.
    const std::string deep = "http://a/b/c/d;p?q";
    const std::vector<Case> onDeep = {
        {"g;x", "http://a/b/c/g;x"},
        {".", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../..", "http://a/"},
        {"../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/../y", "http://a/b/c/y"},
    };
    for (const auto& c : onDeep)
        EXPECT_EQ(WebUrl::resolve(deep, c.reference), c.resolved) << "'" << c.reference << "'";
}

TEST(WebUrlTest, AddressesComeBackInTheirStandardForm) {
    struct Case {
        std::string url;
        std::string normalised;
    };
    const std::vector<Case> cases = {
        {"HTTP://H/x", "http://H/x"},
        {"http://h", "http://h/"},
        {"http://h:0080/x", "http://h:80/x"},
        {"http://h:/x", "http://h/x"},
        {"http://127.1/", "http://127.0.0.1/"},
        {"http://0x7f.1/", "http://127.0.0.1/"},
        {"http://u:p@h/x", "http://u:p@h/x"},
        {"http://h/a/../b/./c", "http://h/b/c"},
        {"http://h/a?", "http://h/a"},
        {"http://h/a#", "http://h/a"},
        {"http://h/a b", "http://h/a%20b"},
        {"http://h/a?c d", "http://h/a?c+d"},
        {"http://h/\xc3\xa9?x=\xc3\xa9#\xc3\xa9", "http://h/%c3%a9?x=%c3%a9#\xc3\xa9"},
        {"http://h/a%", "http://h/a%"},
        {"http:/x", "http://x/"},
        {"file:///a/../b?q#f", "file:///b#f"},
        {"ftp://h/f", "ftp://h/f"},
        // No address: no host, a bad host or port, spaces where they cannot be
        // written, no "//".
        {"http://", ""},
        {"http:////x", ""},
        {"http://h x/", ""},
        {"http://[zz]/", ""},
        {"http://h:99999/", ""},
        {"http://h:8o/", ""},
        {"http://u p@h/", ""},
        {"http://h/a#e f", ""},
        {"http://h/a\x01/b", ""},
        {"mailto:a@b.c", ""},
        {"javascript:alert(1)", ""},
    };
    // An empty base makes each row a normalisation of the address alone.
    for (const auto& c : cases)
        EXPECT_EQ(WebUrl::resolve("", c.url), c.normalised) << c.url;
}

TEST(WebUrlTest, OnlyHttpAndHttpsWithAHostLoad) {
    for (const char* url : {"http://h/", "https://h:8443/p?q", "HTTP://H/x", "http://[::1]:80/"})
        EXPECT_TRUE(WebUrl::isHttp(url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c",
                            "ftp://h/f", "http://", "http:///x", "about:blank", "", "h/x"})
        EXPECT_FALSE(WebUrl::isHttp(url)) << url;
}

}  // namespace
