#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/widgets/TagCloud.h"

// What both place choosers share: the place list, the cloud of name buttons and the
// tap feedback.
namespace PlaceChooserCloud {

Value readPlaceList();
// A white cloud below the top of the screen holding one button per name; each button
// runs the action with itself.
TagCloudPtr build(View& root, const std::vector<std::string>& names,
                  const std::function<void(const ButtonPtr&)>& action);
// The tapped name grows and shrinks back while the cloud holds still.
void playTapFeedback(const TagCloudPtr& cloud, const ButtonPtr& button);

}  // namespace PlaceChooserCloud
