/*
 * Test helpers that walk a view subtree depth-first, each view before its subviews, and gather
 * texts, picture names, labels or shown spinners. The shown* walks stop at a hidden view and skip
 * its whole subtree. imagesNamed and labelsUnder visit hidden views too. All the tree walks return
 * an empty list for a null view. tapView lays the window out before it reads the view's frame, so
 * the tap lands where the view is drawn now.
 */
#include "tests/support/ViewTree.h"

#include <algorithm>

#include "platform/ui/Window.h"
#include "platform/widgets/ProgressHud.h"

void tapView(RunningApp& app, const ViewPtr& view) {
    // Without this layout pass, a view added or moved since the last one could report a stale
    // frame, and the tap would land somewhere else.
    app.window()->layoutTree();
    const Rect frame = view->frameInWindow();
    app.tapAt(frame.midX(), frame.midY());
    // Runs what the tap queued, so the caller sees the tap's effect as soon as this returns.
    app.runPending();
}

std::vector<std::string> shownTexts(const ViewPtr& view) {
    std::vector<std::string> texts;
    // A hidden view hides its descendants too, so the walk returns here without visiting any of
    // its subviews.
    if (!view || view->isHidden())
        return texts;
    const auto own = view->texts();
    texts.insert(texts.end(), own.begin(), own.end());
    for (const auto& sub : view->subviews()) {
        const auto inner = shownTexts(sub);
        texts.insert(texts.end(), inner.begin(), inner.end());
    }
    return texts;
}

std::vector<std::string> shownImageNames(const ViewPtr& view) {
    std::vector<std::string> names;
    if (!view || view->isHidden())
        return names;
    // Only an image view that has a picture set adds a name. An image view without one is passed
    // over, but its subviews are still searched.
    if (auto image = std::dynamic_pointer_cast<ImageView>(view); image && image->image())
        names.push_back(image->image()->name());
    for (const auto& sub : view->subviews()) {
        const auto inner = shownImageNames(sub);
        names.insert(names.end(), inner.begin(), inner.end());
    }
    return names;
}

std::vector<ImageViewPtr> imagesNamed(const ViewPtr& view, const std::string& name) {
    std::vector<ImageViewPtr> found;
    if (!view)
        return found;
    if (auto image = std::dynamic_pointer_cast<ImageView>(view);
        image && image->image() && image->image()->name() == name)
        found.push_back(image);
    for (const auto& sub : view->subviews()) {
        auto below = imagesNamed(sub, name);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

std::vector<LabelPtr> labelsUnder(const ViewPtr& view) {
    std::vector<LabelPtr> labels;
    if (!view)
        return labels;
    // Every label is collected whether hidden or not, and the walk still continues into a label's
    // own subviews.
    if (auto label = std::dynamic_pointer_cast<Label>(view))
        labels.push_back(label);
    for (const auto& sub : view->subviews()) {
        auto below = labelsUnder(sub);
        labels.insert(labels.end(), below.begin(), below.end());
    }
    return labels;
}

std::vector<std::string> labelTexts(const ViewPtr& view) {
    std::vector<std::string> texts;
    // Goes through labelsUnder, so hidden labels are included here, unlike in shownLabelTexts.
    for (const auto& label : labelsUnder(view))
        texts.push_back(label->text());
    return texts;
}

std::vector<std::string> shownLabelTexts(const ViewPtr& view) {
    std::vector<std::string> texts;
    if (!view || view->isHidden())
        return texts;
    if (auto label = std::dynamic_pointer_cast<Label>(view))
        texts.push_back(label->text());
    for (const auto& sub : view->subviews()) {
        const auto inner = shownLabelTexts(sub);
        texts.insert(texts.end(), inner.begin(), inner.end());
    }
    return texts;
}

int countOf(const std::vector<std::string>& names, const std::string& name) {
    // Counts exact matches only; for example, {"a", "b", "a"} with "a" gives 2.
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

int spinnersShown(const ViewPtr& view) {
    int shown = 0;
    // Counts the HUDs that ProgressHud reports for this view and that are currently shown. A HUD
    // that exists but is hidden adds nothing.
    for (const auto& hud : ProgressHud::allHUDsForView(view))
        shown += hud->isShown() ? 1 : 0;
    return shown;
}

bool spinnerShowing(const ViewPtr& view) {
    return spinnersShown(view) > 0;
}

bool spinnerShowing(ViewController& screen) {
    return spinnerShowing(screen.view());
}
