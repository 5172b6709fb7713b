/*
 * Plays an event's video full screen. viewDidLoad pins a player view to the top and sides with a
 * 16:9 height, hands it the URL, and lets its back control pop the screen. The appear and
 * disappear hooks hide the navigation bar and turn off the back-swipe, saving that setting and
 * restoring it on leaving. On rotation the background becomes black in landscape and white in
 * portrait.
 */
#include "events/VideoPlayViewController.h"

#include "platform/media/VideoPlayerView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"

namespace {

// Height = width × 9 / 16, weaker than the player's own full-screen height.
constexpr double kAspect = 0.5625;
// Lower than a required constraint, so any full-screen height the player sets wins over the ratio.
constexpr double kAspectPriority = 750;

}  // namespace

VideoPlayViewController::~VideoPlayViewController() {
    // Stops the player's pending auto-fade of its control bar when the screen is destroyed, if the
    // player was ever built.
    if (m_playerView)
        m_playerView->cancelAutoFadeOutControlBar();
}

void VideoPlayViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    m_playerView = VideoPlayerView::videoPlayerView();
    view()->addSubview(m_playerView);
    m_playerView->addConstraint(LayoutConstraint::pin(LayoutAttribute::Left));
    m_playerView->addConstraint(LayoutConstraint::pin(LayoutAttribute::Top));
    m_playerView->addConstraint(LayoutConstraint::pin(LayoutAttribute::Right));
    m_playerView->addConstraint(LayoutConstraint::ratio(
        LayoutAttribute::Height, LayoutAttribute::Width, kAspect, kAspectPriority));
    m_playerView->setVideoURL(m_videoURL);
    // The block holds the screen only weakly; if the screen is already gone, a tap on back does
    // nothing.
    m_playerView->setGoBackBlock(whileAlive(weak_from_this(), [](ViewController& self) {
        if (auto* stack = self.navigationController())
            stack->popViewController(true);
    }));
}

void VideoPlayViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (auto* stack = navigationController())
        stack->setNavigationBarHidden(true, false);
}

void VideoPlayViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    auto* stack = navigationController();
    if (!stack)
        return;
    // The setting is saved before it is turned off, so viewWillDisappear can put back exactly what
    // the screens below had.
    m_backSwipeWasEnabled = stack->interactivePopGestureEnabled;
    stack->interactivePopGestureEnabled = false;
}

void VideoPlayViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    auto* stack = navigationController();
    if (!stack)
        return;
    // Shows the bar again without animation, undoing what viewWillAppear hid.
    stack->setNavigationBarHidden(false, false);
    // The screens below get back the back-swipe they had.
    stack->interactivePopGestureEnabled = m_backSwipeWasEnabled;
}

void VideoPlayViewController::willRotateToInterfaceOrientation(InterfaceOrientation orientation,
                                                               double duration) {
    ViewController::willRotateToInterfaceOrientation(orientation, duration);
    // Orientations that are neither portrait nor landscape, such as upside down, leave the
    // background as it was.
    if (orientation == InterfaceOrientation::Portrait) {
        view()->setBackgroundColor(Color::white());
    } else if (isLandscape(orientation)) {
        view()->setBackgroundColor(Color::black());
    }
}
