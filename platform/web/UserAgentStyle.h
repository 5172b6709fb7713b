#pragma once

// The style every page starts from: the display kinds, margins and fonts that
// HTML gives its elements before the page's own style sheets.
namespace UserAgentStyle {

const char* css();

}  // namespace UserAgentStyle
