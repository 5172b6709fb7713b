/*
 * Shared helpers for the place choosers: reading the bundled place list, building a cloud of name
 * buttons and animating a tapped button. A tap hands the button back to the caller's action, which
 * may then call playTapFeedback. That stops the cloud's timer, grows the button to double size,
 * shrinks it back and restarts the timer.
 */
#include "clubs/PlaceChooserCloud.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace PlaceChooserCloud {

namespace {
constexpr double kTapAnimationDuration = 0.3;
}

Value readPlaceList() {
    return PropertyList::read(Bundle::pathForResource("add", "plist"));
}

TagCloudPtr build(View& root, const std::vector<std::string>& names,
                  const std::function<void(const ButtonPtr&)>& action) {
    root.setBackgroundColor(Color::white());
    const double width = Window::screenSize().width;
    // The cloud is a square as wide as the screen, placed 100 points from the top.
    auto cloud = std::make_shared<TagCloud>(Rect{0, 100, width, width});
    std::vector<ButtonPtr> tags;
    for (const auto& name : names) {
        auto button = std::make_shared<Button>(Rect{0, 0, 120, 20}, ButtonType::System);
        button->setTitle(name);
        button->setTitleColor(Color::darkGray());
        button->setTitleFont(Font::system(15));
        button->addTarget(ControlEvent::TouchUpInside,
                          whileAlive(std::weak_ptr<Button>(button), [action](Button& tapped) {
                              action(std::static_pointer_cast<Button>(tapped.self()));
                          }));
        tags.push_back(button);
    }
    cloud->setTags(std::move(tags));
    cloud->setBackgroundColor(Color::white());
    root.addSubview(cloud);
    return cloud;
}

void playTapFeedback(const TagCloudPtr& cloud, const ButtonPtr& button) {
    // A null cloud is accepted; only the timer stop is skipped.
    if (cloud)
        cloud->timerStop();
    auto resume = whileAlive(std::weak_ptr<TagCloud>(cloud),
                             [](TagCloud& resumed, bool) { resumed.timerStart(); });
    // The shrink is started from the grow's completion, and the timer restarts only from the
    // shrink's completion, each step lasting 0.3 seconds.
    View::animate(
        kTapAnimationDuration, [button] { button->setTransform(Transform::scale(2, 2)); },
        whileAlive(std::weak_ptr<Button>(button), [resume](Button& shrinking, bool) {
            View::animate(
                kTapAnimationDuration,
                [grown = shrinking.self()] { grown->setTransform(Transform::scale(1, 1)); },
                resume);
        }));
}

}  // namespace PlaceChooserCloud
