#include <gtest/gtest.h>

#include "platform/web/WebUrl.h"

namespace {

TEST(WebUrlTest, ResolvesByTheStandardRules) {
    struct Case {
        std::string base;
        std::string reference;
        std::string resolved;
    };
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
    for (const auto& c : cases)
        EXPECT_EQ(WebUrl::resolve(c.base, c.reference), c.resolved)
            << c.base << " + " << c.reference;
}

TEST(WebUrlTest, OnlyHttpAndHttpsWithAHostLoad) {
    for (const char* url : {"http://h/", "https://h:8443/p?q", "HTTP://H/x", "http://[::1]:80/"})
        EXPECT_TRUE(WebUrl::isHttp(url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c",
                            "ftp://h/f", "http://", "http:///x", "about:blank", "", "h/x"})
        EXPECT_FALSE(WebUrl::isHttp(url)) << url;
}

}  // namespace
