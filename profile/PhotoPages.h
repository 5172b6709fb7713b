#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

// The pages of the photo viewers: a paging scroll view of the screen's width and
// height under the bar, one zoomable page per photo URL, opened at the index. A
// page loads its photo once it is shown or next to the one shown. The spinner shows
// on the screen's view until the first page's load ends. With counters each page
// carries its "i/n" at the bottom.
class PhotoPages {
public:
    static ScrollViewPtr build(const ViewPtr& screenView, const std::vector<std::string>& urls,
                               int64_t index, bool withCounters);
};
