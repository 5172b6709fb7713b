/*
 * Generates a large framework-style CSS sheet and HTML pages that use it, as strings, so the web
 * view can be tested and timed on heavy selector matching. Each helper appends to one
 * detail::Sheet, whose rule method joins a selector list into a rule and counts the selectors.
 * styleSheet writes a fixed base first. Then, for each of three prefixes and six screen widths, it
 * writes the grid and utility rules, wrapping every width but the first in a min-width media
 * query. It ends with the component rules. announcement puts the whole sheet in a style element
 * over schedule's table.
 */
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Pages as sites built on the common grid and utility frameworks write them, for the
// web view's tests and benchmarks: a style sheet of thousands of short class
// selectors (a grid, utilities for each screen width, components and their states)
// over an ordinary page.
namespace FrameworkPages {

namespace detail {

// The screen widths a framework's classes are given for, and the least width of each.
inline const std::vector<std::pair<std::string, int>>& widths() {
    // The empty suffix with width 0 comes first, and styleSheet leaves it outside any media query,
    // so its rules hold at every width; the rest apply from their width up.
    static const std::vector<std::pair<std::string, int>> all{
        {"", 0}, {"-sm", 576}, {"-md", 768}, {"-lg", 992}, {"-xl", 1200}, {"-xxl", 1400}};
    return all;
}

// components makes 36 selectors for each of these eight names, 288 in all.
inline const std::vector<std::string>& colours() {
    static const std::vector<std::string> all{"primary", "secondary", "success", "info",
                                              "warning", "danger",    "light",   "dark"};
    return all;
}

// One rule, its selectors counted.
struct Sheet {
    std::string css;
    // Sums the sizes of the selector lists passed to rule, so a selector repeated across rules,
    // such as .g-0 in both gutter rules, counts each time.
    std::size_t selectors = 0;

    // Selectors are joined with commas and no spaces, and the declarations go in braces as given,
    // so callers supply their own semicolons: {"a:hover"} with "color:red" appends
    // a:hover{color:red} and adds 1.
    void rule(const std::vector<std::string>& selectorList, const std::string& declarations) {
        for (std::size_t i = 0; i < selectorList.size(); ++i)
            css += (i ? "," : "") + selectorList[i];
        css += "{" + declarations + "}\n";
        selectors += selectorList.size();
    }
};

// Integer division truncates, and the three decimals are printed unpadded: percent(1, 12) gives
// 100/12 = 8 and 100000/12 = 8333, whose last three digits make 8.333%, while percent(3, 12) gives
// 25 and 25000 % 1000 = 0, so 25.0%. Whole must be nonzero.
inline std::string percent(int part, int whole) {
    return std::to_string(part * 100 / whole) + "." + std::to_string(part * 100000 / whole % 1000) +
           "%";
}

// The utilities a framework gives for one screen width ("" for all of them).
inline void utilities(Sheet& sheet, const std::string& p, const std::string& w) {
    // Every selector has the form .{prefix}{name}{width}-{value}; prefix tw-, width -md and
    // display flex give .tw-d-md-flex. One call adds 134 one-selector rules: 10 displays, 22
    // alignments, 6 orders, 84 margins and paddings, 6 gaps, 3 text alignments and 3 floats.
    static const char* displays[] = {"none",  "inline",    "inline-block", "block", "grid",
                                     "table", "table-row", "table-cell",   "flex",  "inline-flex"};
    for (const char* d : displays)
        sheet.rule({"." + p + "d" + w + "-" + d}, std::string("display:") + d + "!important");
    static const char* justify[] = {"start", "end", "center", "between", "around", "evenly"};
    for (const char* j : justify) {
        sheet.rule({"." + p + "justify-content" + w + "-" + j},
                   std::string("justify-content:") + j);
        sheet.rule({"." + p + "align-content" + w + "-" + j}, std::string("align-content:") + j);
    }
    static const char* align[] = {"start", "end", "center", "baseline", "stretch"};
    for (const char* a : align) {
        sheet.rule({"." + p + "align-items" + w + "-" + a}, std::string("align-items:") + a);
        sheet.rule({"." + p + "align-self" + w + "-" + a}, std::string("align-self:") + a);
    }
    for (int i = 0; i <= 5; ++i)
        sheet.rule({"." + p + "order" + w + "-" + std::to_string(i)}, "order:" + std::to_string(i));
    // x and y name only the left and top properties, so .mx-2 sets margin-left alone.
    static const char* sides[][2] = {
        {"", "margin"},       {"t", "margin-top"},  {"e", "margin-right"}, {"b", "margin-bottom"},
        {"s", "margin-left"}, {"x", "margin-left"}, {"y", "margin-top"}};
    static const char* sizes[] = {"0", ".25rem", ".5rem", "1rem", "1.5rem", "3rem"};
    for (const char* property : {"m", "p"}) {
        for (const auto& side : sides) {
            std::string name = side[1];
            // Each side name starts with the six letters of margin, so replacing them turns
            // margin-top into padding-top.
            if (*property == 'p')
                name.replace(0, 6, "padding");
            // The class ends in the size's index, not its value: .p-3 gets 1rem.
            for (int s = 0; s < 6; ++s)
                sheet.rule({"." + p + property + side[0] + w + "-" + std::to_string(s)},
                           name + ":" + sizes[s] + "!important");
        }
    }
    for (int s = 0; s < 6; ++s)
        sheet.rule({"." + p + "gap" + w + "-" + std::to_string(s)}, std::string("gap:") + sizes[s]);
    for (const char* t : {"start", "end", "center"})
        sheet.rule({"." + p + "text" + w + "-" + t}, std::string("text-align:") + t + "!important");
    for (const char* f : {"start", "end", "none"})
        sheet.rule({"." + p + "float" + w + "-" + f}, std::string("float:") + f + "!important");
}

// Adds 44 rules of 56 selectors for one prefix and width; .col-4 and .offset-4 both get 33.333%
// from percent(4, 12).
inline void grid(Sheet& sheet, const std::string& p, const std::string& w) {
    sheet.rule({"." + p + "col" + w}, "flex:1 0 0%");
    sheet.rule({"." + p + "col" + w + "-auto"}, "flex:0 0 auto;width:auto");
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        sheet.rule({"." + p + "col" + w + "-" + n}, "flex:0 0 auto;width:" + percent(i, 12));
        sheet.rule({"." + p + "offset" + w + "-" + n}, "margin-left:" + percent(i, 12));
    }
    for (int i = 1; i <= 6; ++i)
        sheet.rule({"." + p + "row-cols" + w + "-" + std::to_string(i) + ">*"},
                   "flex:0 0 auto;width:" + percent(1, i));
    // .g-n is in both the x and the y rule, so it sets both gutters, while .gx-n and .gy-n set one
    // each.
    for (int s = 0; s <= 5; ++s) {
        const std::string n = std::to_string(s);
        sheet.rule({"." + p + "g" + w + "-" + n, "." + p + "gx" + w + "-" + n},
                   "--gutter-x:" + n + "rem");
        sheet.rule({"." + p + "g" + w + "-" + n, "." + p + "gy" + w + "-" + n},
                   "--gutter-y:" + n + "rem");
    }
}

inline void components(Sheet& sheet) {
    for (const std::string& c : colours()) {
        const std::string b = ".btn-" + c, o = ".btn-outline-" + c;
        sheet.rule({".text-" + c}, "color:#0d6efd!important");
        sheet.rule({".bg-" + c}, "background-color:#0d6efd!important");
        sheet.rule({".border-" + c}, "border-color:#0d6efd!important");
        sheet.rule({".link-" + c}, "color:#0d6efd");
        sheet.rule({".link-" + c + ":hover", ".link-" + c + ":focus"}, "color:#0a58ca");
        // The solid and the outline button class each get the same five rules, 11 selectors per
        // class.
        for (const std::string& btn : {b, o}) {
            sheet.rule({btn}, "color:#fff;background-color:#0d6efd;border-color:#0d6efd");
            sheet.rule({btn + ":hover"}, "color:#fff;background-color:#0b5ed7");
            sheet.rule({".btn-check:focus+" + btn, btn + ":focus"},
                       "box-shadow:0 0 0 .25rem rgba(49,132,253,.5)");
            sheet.rule({".btn-check:checked+" + btn, ".btn-check:active+" + btn, btn + ":active",
                        btn + ".active", ".show>" + btn + ".dropdown-toggle"},
                       "color:#fff;background-color:#0a58ca;border-color:#0a53be");
            sheet.rule({btn + ":disabled", btn + ".disabled"}, "color:#fff;opacity:.65");
        }
        sheet.rule({".alert-" + c}, "color:#084298;background-color:#cfe2ff");
        sheet.rule({".alert-" + c + " .alert-link"}, "color:#06357a");
        sheet.rule({".list-group-item-" + c}, "color:#084298;background-color:#cfe2ff");
        sheet.rule({".list-group-item-" + c + ".list-group-item-action:hover",
                    ".list-group-item-" + c + ".list-group-item-action:focus"},
                   "background-color:#bacbe6");
        sheet.rule({".table-" + c}, "--table-bg:#cfe2ff;border-color:#bacbe6");
        sheet.rule({".badge.bg-" + c, ".text-bg-" + c}, "color:#fff!important");
    }
    sheet.rule({".table>:not(caption)>*>*"}, "padding:.5rem .5rem;border-bottom-width:1px");
    sheet.rule({".table>tbody"}, "vertical-align:inherit");
    sheet.rule({".table>thead"}, "vertical-align:bottom");
    sheet.rule({".table-striped>tbody>tr:nth-of-type(odd)>*"}, "--table-accent-bg:#f2f2f2");
    sheet.rule({".table-hover>tbody>tr:hover>*"}, "--table-accent-bg:#ececec");
    sheet.rule({".table-bordered>:not(caption)>*"}, "border-width:1px 0");
    sheet.rule({".table-bordered>:not(caption)>*>*"}, "border-width:0 1px");
    sheet.rule({".table-sm>:not(caption)>*>*"}, "padding:.25rem .25rem");
    sheet.rule({".btn-group>.btn:not(:last-child):not(.dropdown-toggle)",
                ".btn-group>.btn-group:not(:last-child)>.btn"},
               "border-top-right-radius:0;border-bottom-right-radius:0");
    sheet.rule({".input-group>:not(:first-child):not(.dropdown-menu):not(.valid-tooltip)"},
               "margin-left:-1px;border-top-left-radius:0");
    sheet.rule({".card>.list-group:first-child"}, "border-top-width:0");
    sheet.rule({".navbar-nav .dropdown-menu"}, "position:static");
    sheet.rule({".form-check-input:checked[type=checkbox]"}, "background-image:none");
    sheet.rule({".was-validated .form-control:valid", ".form-control.is-valid"},
               "border-color:#198754;padding-right:calc(1.5em + .75rem)");
    for (const char* size : {"25", "50", "75", "100", "auto"}) {
        sheet.rule({".w-" + std::string(size)}, "width:" + std::string(size) + "%!important");
        sheet.rule({".h-" + std::string(size)}, "height:" + std::string(size) + "%!important");
    }
    for (int i = 1; i <= 6; ++i) {
        const std::string n = std::to_string(i);
        sheet.rule({".fs-" + n}, "font-size:calc(1.3rem + ." + n + "vw)!important");
        sheet.rule({"h" + n, ".h" + n}, "margin-top:0;margin-bottom:.5rem;font-weight:500");
        sheet.rule({".display-" + n}, "font-size:calc(1.6rem + 3.9vw);font-weight:300");
    }
    for (const char* weight : {"light", "lighter", "normal", "bold", "semibold", "bolder"})
        sheet.rule({".fw-" + std::string(weight)}, "font-weight:" + std::string(weight));
}

}  // namespace detail

// A framework's style sheet: about 150 KB of 3,700 selectors, most of them one class.
inline std::string styleSheet() {
    detail::Sheet sheet;
    sheet.rule({"*", "::after", "::before"}, "box-sizing:border-box");
    sheet.rule({"body"},
               "margin:0;font-family:system-ui,-apple-system,\"Segoe UI\",Roboto,"
               "\"Helvetica Neue\",Arial,sans-serif;font-size:1rem;line-height:1.5");
    sheet.rule({"a"}, "color:#0d6efd;text-decoration:underline");
    sheet.rule({"a:hover"}, "color:#0a58ca");
    sheet.rule({"a:not([href]):not([class])", "a:not([href]):not([class]):hover"},
               "color:inherit;text-decoration:none");
    sheet.rule({"table"}, "caption-side:bottom;border-collapse:collapse");
    sheet.rule({"th"}, "text-align:inherit;text-align:-webkit-match-parent");
    sheet.rule({"tbody", "td", "tfoot", "th", "thead", "tr"},
               "border-color:inherit;border-style:solid;border-width:0");
    sheet.rule({"[type=button]:not(:disabled)", "[type=reset]:not(:disabled)",
                "[type=submit]:not(:disabled)", "button:not(:disabled)"},
               "cursor:pointer");
    // The grid and utilities of the three frameworks a site combines (a framework, a
    // theme on it, a utility library), each under a prefix of its own and each screen
    // width's inside its media query.
    for (const char* prefix : {"", "th-", "tw-"}) {
        // At 190 selectors for each prefix and width, the 18 combinations add 3,420. With the 20
        // base selectors and the 344 from components, the sheet has 3,784 in all.
        for (const auto& [w, from] : detail::widths()) {
            if (!w.empty())
                sheet.css += "@media (min-width:" + std::to_string(from) + "px){\n";
            detail::grid(sheet, prefix, w);
            detail::utilities(sheet, prefix, w);
            if (!w.empty())
                sheet.css += "}\n";
        }
    }
    detail::components(sheet);
    return sheet.css;
}

// A schedule table of this many rows on the framework's classes, each row seven
// elements (the row, its cells and what holds their words).
inline std::string schedule(int rows) {
    // Rows are numbered from 1, and rounds from i % 16, so index 17 shows 18 and Round1. Zero or
    // negative rows leave an empty tbody.
    std::string table = "<table class=\"table table-striped table-sm\"><tbody>";
    for (int i = 0; i < rows; ++i)
        table += "<tr class=\"align-middle\"><td><span class=\"text-muted\">" +
                 std::to_string(i + 1) +
                 "</span></td><td><span class=\"badge bg-primary\">19:30</span></td><td><span "
                 "class=\"fw-bold\">Round" +
                 std::to_string(i % 16) + "</span></td></tr>";
    return table + "</tbody></table>";
}

// An announcement on the framework's sheet: a heading, a line and the schedule.
inline std::string announcement(int rows) {
    // The sheet is built anew on every call. Its col-12, col-md-8 and heading utilities come from
    // the generated rules.
    return "<html><head><style>" + styleSheet() +
           "</style></head><body><div class=\"container\"><div class=\"row\">"
           "<div class=\"col-12 col-md-8\"><h3 class=\"fs-4 fw-bold mb-2\">赛程</h3>"
           "<p class=\"text-muted\">Season schedule</p>" +
           schedule(rows) + "</div></div></div></body></html>";
}

}  // namespace FrameworkPages
