#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// Subviews of the club page rows, added to a row's content view.
namespace ClubRowViews {

LabelPtr label(const ViewPtr& parent, const Rect& frame, double fontSize, const Color& color,
               const std::string& text = {});
// A named image (none for an empty name), clipped to the corner radius.
ImageViewPtr image(const ViewPtr& parent, const Rect& frame, const std::string& name,
                   double cornerRadius = 0);

// A reused row of that identifier, or none.
template <typename Cell>
std::shared_ptr<Cell> dequeue(TableView& tableView, const std::string& identifier) {
    return std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCell(identifier));
}

}  // namespace ClubRowViews
