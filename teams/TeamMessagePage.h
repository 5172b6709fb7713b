#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/WeakBinding.h"

// Pieces of the pages of one join request and one invitation.
namespace TeamMessagePage {

ViewPtr addWhiteBox(const ViewPtr& parent, const Rect& frame);
LabelPtr addLabel(const ViewPtr& parent, const Rect& frame, const std::string& text,
                  double fontSize, const Color& color);
// An image from a URL, without placeholder unless one is named.
ImageViewPtr addImage(const ViewPtr& parent, const Rect& frame, const std::string& url,
                      const std::string& placeholder = "");
// The 20 x 20 "right" arrow centred at the point.
void addRightArrow(const ViewPtr& parent, Point centre);
// "拒绝" and "同意", 44 high and (W - 60) / 2 wide at y.
void addDecisionButtons(const ViewPtr& parent, double y, std::function<void()> refuse,
                        std::function<void()> accept);
// The same, calling the page's refuseToApply and acceptToApply while it lives.
template <typename Page>
void addDecisionButtons(const ViewPtr& parent, double y, const std::shared_ptr<Page>& page) {
    addDecisionButtons(parent, y, whileAlive(page, &Page::refuseToApply),
                       whileAlive(page, &Page::acceptToApply));
}

}  // namespace TeamMessagePage
