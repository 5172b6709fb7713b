#include "clubs/PlaceChooserCloud.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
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
    auto cloud = std::make_shared<TagCloud>(Rect{0, 100, width, width});
    std::vector<ButtonPtr> tags;
    for (const auto& name : names) {
        auto button = std::make_shared<Button>(Rect{0, 0, 120, 20}, ButtonType::System);
        button->setTitle(name);
        button->setTitleColor(Color::darkGray());
        button->setTitleFont(Font::system(15));
        std::weak_ptr<Button> weakButton = button;
        button->addTarget(ControlEvent::TouchUpInside, [weakButton, action] {
            if (auto tapped = weakButton.lock())
                action(tapped);
        });
        tags.push_back(button);
    }
    cloud->setTags(std::move(tags));
    cloud->setBackgroundColor(Color::white());
    root.addSubview(cloud);
    return cloud;
}

void playTapFeedback(const TagCloudPtr& cloud, const ButtonPtr& button) {
    if (cloud)
        cloud->timerStop();
    std::weak_ptr<TagCloud> weakCloud = cloud;
    std::weak_ptr<Button> weakButton = button;
    View::animate(
        kTapAnimationDuration, [button] { button->setTransform(Transform::scale(2, 2)); },
        [weakCloud, weakButton](bool) {
            auto shrinking = weakButton.lock();
            if (!shrinking)
                return;
            View::animate(
                kTapAnimationDuration,
                [shrinking] { shrinking->setTransform(Transform::scale(1, 1)); },
                [weakCloud](bool) {
                    if (auto resumed = weakCloud.lock())
                        resumed->timerStart();
                });
        });
}

}  // namespace PlaceChooserCloud
