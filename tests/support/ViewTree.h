#pragma once

#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppHarness.h"

// Taps the centre of the view as the user would and runs what the tap posted.
void tapView(RunningApp& app, const ViewPtr& view);

// Texts of the view's subtree that are not hidden, in tree order.
std::vector<std::string> shownTexts(const ViewPtr& view);
// Picture names of the image views under the view that are not hidden.
std::vector<std::string> shownImageNames(const ViewPtr& view);
// Image views under the view showing the picture, hidden or not.
std::vector<ImageViewPtr> imagesNamed(const ViewPtr& view, const std::string& name);
// The labels under the view, hidden or not, in tree order.
std::vector<LabelPtr> labelsUnder(const ViewPtr& view);
std::vector<std::string> labelTexts(const ViewPtr& view);
// Texts of the labels that are not hidden, in tree order.
std::vector<std::string> shownLabelTexts(const ViewPtr& view);
int countOf(const std::vector<std::string>& names, const std::string& name);
// Spinners (progress HUDs) shown on the view.
int spinnersShown(const ViewPtr& view);
bool spinnerShowing(const ViewPtr& view);
bool spinnerShowing(ViewController& screen);
