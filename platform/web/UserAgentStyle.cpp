/*
 * Supplies the master style sheet as one constant CSS text: display kinds, margins, fonts, list
 * markers and table roles for HTML's elements. WebDocument's shared litehtml context loads it
 * once, ahead of any page's own sheets, so every page starts from these rules. Elements such as
 * head, script and template, and embedded content such as iframe, video, canvas and svg, are set
 * to display none, so nothing inside them is laid out or painted.
 */
#include "platform/web/UserAgentStyle.h"

namespace UserAgentStyle {

// Returns a raw string literal, which has static storage, so the pointer stays valid for the whole
// run and callers must not free it.
const char* css() {
    // Nested list markers follow depth by selector: a ul inside one list shows circles and a ul
    // inside two shows squares, and nested lists lose their vertical margins. br is given display
    // block, and table[border] adds cell borders only when the table has a border attribute.
    return R"CSS(
html { display: block; width: 100%; position: relative; }
head, meta, title, link, style, script, template, base, datalist, param,
area, map { display: none; }
body { display: block; margin: 8px; }
noscript { display: block; }
p { display: block; margin-top: 1em; margin-bottom: 1em; }
b, strong { display: inline; font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
address { display: block; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
code, kbd, samp, tt { font-family: monospace; }
pre, xmp, plaintext, listing { display: block; font-family: monospace; white-space: pre;
  margin: 1em 0; }
mark { background-color: yellow; color: black; }
center { display: block; text-align: center; }
div, section, article, header, footer, nav, aside, main, figure, figcaption, hgroup,
details, summary, dialog, form, fieldset, legend, dl, dd, dt, blockquote, picture { display: block; }
blockquote, figure { margin: 1em 40px; }
dd { margin-left: 40px; }
dl { margin: 1em 0; }
fieldset { margin: 0 2px; padding: 0.35em 0.625em 0.75em; border: 2px groove #c0c0c0; }
h1 { display: block; font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { display: block; font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { display: block; font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { display: block; margin: 1.33em 0; font-weight: bold; }
h5 { display: block; font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { display: block; font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
hr { display: block; margin: 0.5em auto; border-style: inset; border-width: 1px;
  border-color: #a0a0a0; height: 0; overflow: hidden; }
ul, menu, dir { display: block; list-style-type: disc; margin: 1em 0; padding-left: 40px; }
ol { display: block; list-style-type: decimal; margin: 1em 0; padding-left: 40px; }
li { display: list-item; }
ul ul, ol ul { list-style-type: circle; }
ol ol ul, ol ul ul, ul ol ul, ul ul ul { list-style-type: square; }
ul ul, ul ol, ol ol, ol ul { margin-top: 0; margin-bottom: 0; }
img { display: inline-block; }
a { color: #0000ee; text-decoration: underline; cursor: pointer; }
a:visited { color: #551a8b; }
table { display: table; border-collapse: separate; border-spacing: 2px; border-color: gray; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { font-weight: bold; text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
table[border] td, table[border] th { border: 1px inset gray; }
table[border] { border: 1px outset gray; }
br { display: block; }
input, button, select, textarea { display: inline-block; }
iframe, embed, object, video, audio, canvas, svg { display: none; }
)CSS";
}

}  // namespace UserAgentStyle
