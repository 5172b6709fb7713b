/*
 * Drives the app through its key window. Text lookups lay out the window, build a VisibleTree,
 * rank each enabled on-screen view that shows the text, and tap the winner's point through the
 * window so its hit test decides who gets the tap. Drags go through a single held Finger kept in a
 * function-local static, which the reset registry drops with the app's state. Waiting runs on the
 * main RunLoop, whose clock is either manual, moved only by advance, or real. Readers gather
 * on-screen texts plus alert and progress-HUD labels.
 */
#include "platform/host/UiDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/chat/ImKit.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/host/VisibleTree.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ProgressHud.h"

namespace {

// How far pull and pull-up drag the finger, in window points, from where they start.
constexpr double kPullDistance = 120;
// The driver's own drags move the finger in this many steps.
constexpr int kFingerSteps = 8;
constexpr double kSettleSeconds = 10;
// The shortest clock step of wait-for, so a timer due at once cannot stall it.
constexpr double kMinimumWaitStep = 0.001;
// The longest real wait of wait-for before it looks again whether anything may
// still come: work in flight can end without posting.
constexpr double kRealWaitSlice = 0.1;

// Negative once the end has passed, which the callers treat as time up.
double secondsUntil(std::chrono::steady_clock::time_point end) {
    return std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
}

std::chrono::steady_clock::time_point realTimeAfter(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(seconds));
}

// Whether something on another thread may still post to the main thread: work in
// flight, or an open chat connection that hears messages.
bool mayHearFromOtherThreads() {
    return RunLoop::main().workInFlight() > 0 || ImKit::shared().isConnected();
}

// Lower ranks win a tap by text; among equal ranks the front-most view wins.
enum class Rank { AlertButton, SheetButton, BarButton, TabTitle, Control, AnyView, None };

// A candidate for a tap by text: the view, the window point a tap would use, and its rank. Rank
// None marks a view that classify refuses.
struct Match {
    ViewPtr view;
    Point point;  // where to tap, in window points
    Rank rank = Rank::None;
};

bool isButtonLike(const View& view) {
    return view.isControl() || view.hasTapHandlers();
}

// Empty or all-whitespace text trims to empty; for example, "  OK\n" becomes "OK".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool sameText(const std::string& shown, const std::string& wanted, bool loose) {
    return loose ? trimmed(shown) == trimmed(wanted) : shown == wanted;
}

// Looks in the view's own texts first, then falls back to pointShowingText, which gets the trimmed
// text in loose mode.
bool showsText(const View& view, const std::string& text, bool loose) {
    for (const auto& shown : view.texts()) {
        if (sameText(shown, text, loose))
            return true;
    }
    return view.pointShowingText(loose ? trimmed(text) : text).has_value();
}

// Returns -1 when nothing matches, and the first item when titles repeat.
template <typename Items, typename Get>
int indexOfText(const Items& items, const std::string& text, bool loose, Get get) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (sameText(get(items[i]), text, loose))
            return static_cast<int>(i);
    }
    return -1;
}

Point centre(const Rect& r) {
    return {r.midX(), r.midY()};
}

Rank alertRank(const AlertView& alert) {
    return alert.style() == AlertStyle::Alert ? Rank::AlertButton : Rank::SheetButton;
}

// A tab bar, or a view inside one, showing an item's title: the item's centre.
std::optional<Point> tabTitle(const VisibleTree& tree, int index, const std::string& text,
                              bool loose) {
    // Walks parent indices up from the node itself until it reaches a TabBar or the root's -1
    // parent, so the bar or any view inside it qualifies.
    int barIndex = index;
    while (barIndex >= 0 && !dynamic_cast<TabBar*>(tree.nodes()[barIndex].view.get())) {
        barIndex = tree.nodes()[barIndex].parent;
    }
    if (barIndex < 0)
        return std::nullopt;
    auto& bar = static_cast<TabBar&>(*tree.nodes()[barIndex].view);
    const int item =
        indexOfText(bar.items(), text, loose, [](const TabBarItem& it) { return it.title; });
    if (item < 0)
        return std::nullopt;
    // The item rect is in the bar's coordinates; toWindow maps its centre into window points.
    return tree.toWindow(barIndex, centre(bar.itemRect(item)));
}

Match classify(const VisibleTree& tree, int index, const std::string& text, bool loose) {
    const VisibleNode& node = tree.nodes()[index];
    View& view = *node.view;
    // The default point is the centre of the visible rect, not the whole frame, so a clipped view
    // is tapped where it shows.
    Match match{node.view, centre(node.visible), Rank::AnyView};

    if (auto* alert = dynamic_cast<AlertView*>(&view)) {
        // A button title is tapped on its button view, like a finger would.
        const int button =
            indexOfText(alert->buttonTitles(), text, loose, [](const std::string& s) { return s; });
        // An alert matched only by its title or message stays an AnyView match.
        if (button >= 0)
            match.rank = Rank::None;
        return match;
    }
    // A button-like view inside an alert ranks by the alert's style, so buttons of a plain alert
    // outrank those of an action sheet.
    if (auto* alert = tree.ancestorOfType<AlertView>(index); alert && isButtonLike(view)) {
        match.rank = alertRank(*alert);
        return match;
    }
    if (tree.ancestorOfType<NavigationBar>(index) && isButtonLike(view)) {
        match.rank = Rank::BarButton;
        return match;
    }
    // A bar shows several titles, so it takes the matching item's centre rather than the view's
    // centre.
    if (const auto tab = tabTitle(tree, index, text, loose)) {
        match.rank = Rank::TabTitle;
        match.point = *tab;
        return match;
    }
    // A view that reports where it shows the text is tapped at that spot, mapped from its own
    // coordinates into window points.
    if (const auto spot = view.pointShowingText(loose ? trimmed(text) : text)) {
        match.rank = Rank::Control;
        match.point = tree.toWindow(index, *spot);
        return match;
    }
    // A control matched only through its texts keeps its visible centre.
    if (view.isControl())
        match.rank = Rank::Control;
    return match;
}

std::optional<Match> findMatch(const VisibleTree& tree, const std::string& text, bool loose) {
    std::optional<Match> best;
    const auto& nodes = tree.nodes();
    // Nodes come in tree order, back to front. Because of <=, a later node of equal rank replaces
    // an earlier one, so the front-most wins.
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        const VisibleNode& node = nodes[i];
        // Disabled and off-screen views are dropped before ranking, so a disabled button never
        // wins even with exact text.
        if (!node.onScreen() || !node.view->isEnabled())
            continue;
        if (!showsText(*node.view, text, loose))
            continue;
        Match match = classify(tree, i, text, loose);
        if (match.rank == Rank::None)
            continue;
        if (!best || match.rank <= best->rank)
            best = std::move(match);
    }
    return best;
}

std::optional<Match> findText(Window& window, const std::string& text) {
    // Layout runs first so the frames match what would be drawn. Exact text is tried over the
    // whole tree before loose matching, so an exact match of any rank beats a loose one.
    window.layoutTree();
    const VisibleTree tree(window);
    if (auto exact = findMatch(tree, text, false))
        return exact;
    return findMatch(tree, text, true);
}

// The view that holds the top screen, or the window when there is no screen.
View* topScreenView(Window& window) {
    const auto top = window.topScreen();
    // A screen whose view is not loaded yet counts as no screen, and the search covers the whole
    // window.
    if (!top || !top->isViewLoaded())
        return &window;
    return top->view().get();
}

template <typename T>
std::shared_ptr<T> largestInTopScreen() {
    Window* window = UiDriver::window();
    if (!window)
        return nullptr;
    window->layoutTree();
    View* screen = topScreenView(*window);
    const VisibleTree tree(*window);
    std::shared_ptr<T> best;
    double bestArea = 0;
    for (const auto& node : tree.nodes()) {
        auto candidate = std::dynamic_pointer_cast<T>(node.view);
        if (!candidate || !node.onScreen())
            continue;
        if (node.view.get() != screen && !node.view->isDescendantOf(screen))
            continue;
        const double area = node.visible.width() * node.visible.height();
        if (area > bestArea) {
            best = candidate;
            bestArea = area;
        }
    }
    return best;
}

// Whole values print without decimals; other values round to two places and lose trailing zeros.
// For example, 12.5 gives "12.50" then "12.5", and 0.999 gives "1.00" then "1".
std::string formatNumber(double v) {
    if (v == std::round(v))
        return std::to_string(static_cast<long long>(std::round(v)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    std::string text = buffer;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// Escapes only the quote, the backslash and three whitespace controls; any other byte passes
// through as it is.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

std::string join(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += separator;
        out += items[i];
    }
    return out;
}

std::vector<AlertViewPtr> shownAlerts() {
    std::vector<AlertViewPtr> shown;
    for (const auto& alert : AlertView::visibleAlerts()) {
        if (alert->isVisibleOnScreen())
            shown.push_back(alert);
    }
    return shown;
}

// Empty labels are left out, so a HUD showing only a spinner adds nothing.
std::vector<std::string> hudLabels(const ProgressHud& hud) {
    std::vector<std::string> labels;
    if (!hud.labelText().empty())
        labels.push_back(hud.labelText());
    if (!hud.detailsLabelText().empty())
        labels.push_back(hud.detailsLabelText());
    return labels;
}

// A view showing the text that lies in a scroll view but outside what it shows:
// the scroll views holding it move (innermost first) until it is in view.
bool scrollTextIntoView(View& root, const std::string& text) {
    // A depth-first walk with an explicit stack. Subviews are pushed in reverse, so the first
    // subview is visited first, and a hidden or nearly transparent view is skipped with its whole
    // subtree.
    std::vector<View*> pending{&root};
    while (!pending.empty()) {
        View* view = pending.back();
        pending.pop_back();
        if (view->isHidden() || view->alpha() < 0.01)
            continue;
        if (view != &root && showsText(*view, text, true)) {
            bool moved = false;
            // The view's rect in each ancestor's bounds coordinates, on the way up.
            Rect rect{{0, 0}, view->frame().size};
            for (View* child = view; View* parent = child->superview(); child = parent) {
                // Adding the child's frame origin moves the rect into the parent's bounds space
                // for scrollRectToVisible. Subtracting the parent's bounds origin afterwards, with
                // any new offset, gives the rect relative to the parent's frame for the next
                // level.
                rect = rect.offsetBy(child->frame().x(), child->frame().y());
                if (auto* scroll = dynamic_cast<ScrollView*>(parent)) {
                    const Point before = scroll->contentOffset();
                    scroll->scrollRectToVisible(rect);
                    // Every scroll view on the way up is asked in turn, innermost first, so nested
                    // scroll views all bring the text in.
                    moved = moved || scroll->contentOffset() != before;
                }
                rect = rect.offsetBy(-parent->bounds().origin.x, -parent->bounds().origin.y);
            }
            // A match already in full view moves nothing, so the search goes on to later views.
            if (moved)
                return true;
        }
        for (auto it = view->subviews().rbegin(); it != view->subviews().rend(); ++it)
            pending.push_back(it->get());
    }
    return false;
}

// The one finger on the window, while it is down.
std::unique_ptr<Finger>& heldFinger() {
    static std::unique_ptr<Finger> finger;
    return finger;
}

// Dropped without a lift: its window has gone with the app.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { heldFinger().reset(); }};

// The front-most enabled scroll view under the window's centre that can move along
// the axis, else the front-most one under it.
std::shared_ptr<ScrollView> scrollViewUnderCentre(Window& window, bool horizontal) {
    // Walks nodes back to front, so the first hit is the front-most. A scroll view that cannot
    // move along the axis is kept only as a fallback.
    window.layoutTree();
    const VisibleTree tree(window);
    const Point middle = centre(window.bounds());
    std::shared_ptr<ScrollView> front;
    const auto& nodes = tree.nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        auto scroll = std::dynamic_pointer_cast<ScrollView>(it->view);
        if (!scroll || !scroll->isScrollEnabled() || !it->visible.contains(middle))
            continue;
        if (horizontal ? scroll->canScrollHorizontally() : scroll->canScrollVertically())
            return scroll;
        if (!front)
            front = scroll;
    }
    return front;
}

// The view of the top screen's own back control: its first custom left item, else
// the bar's back button.
ViewPtr backControl(NavigationController& nav) {
    const auto bar = nav.navigationBar();
    if (!bar)
        return nullptr;
    if (auto left = bar->leftItemView())
        return left;
    return bar->backButton();
}

std::string textFieldNote(const View& view) {
    const auto* field = dynamic_cast<const TextField*>(&view);
    if (!field)
        return {};
    // Only text fields add a note to their dump line; it holds the placeholder and the current
    // text, both quoted.
    return " placeholder=" + quoted(field->placeholder()) + " text=" + quoted(field->text());
}

}  // namespace

Window* UiDriver::window() {
    return Application::shared().keyWindow().get();
}

ViewPtr UiDriver::findByText(const std::string& text) const {
    Window* w = window();
    if (!w)
        return nullptr;
    const auto match = findText(*w, text);
    return match ? match->view : nullptr;
}

bool UiDriver::tapText(const std::string& text) {
    Window* w = window();
    if (!w)
        return false;
    auto match = findText(*w, text);
    // Scrolling is tried only when nothing matches at all. A found view is tapped even if covered,
    // and the window's hit test decides who gets the tap.
    if (!match && scrollTextIntoView(*w, text))
        match = findText(*w, text);
    if (!match)
        return false;
    w->tapAt(match->point);
    return true;
}

ViewPtr UiDriver::tapAt(double x, double y) {
    Window* w = window();
    if (!w)
        return nullptr;
    // Layout first, so the hit test sees current frames.
    w->layoutTree();
    return w->tapAt({x, y});
}

std::shared_ptr<TableView> UiDriver::scrollToRow(int row, int section) const {
    Window* w = window();
    const auto table = mainTableView();
    // Negative indices and rows past the section's count return null before anything scrolls.
    if (!w || !table || row < 0 || section < 0)
        return nullptr;
    if (section >= table->numberOfSections() || row >= table->numberOfRows(section))
        return nullptr;
    table->scrollToRow({section, row}, false);
    w->layoutTree();
    return table;
}

bool UiDriver::tapRow(int row, int section) {
    const auto table = scrollToRow(row, section);
    if (!table)
        return false;
    const IndexPath path{section, row};
    const auto cell = table->cellForRow(path);
    // A row scrolled to may still have no cell, and then nothing is tapped.
    if (!cell)
        return false;
    // Tapping the centre of the part inside the table's frame keeps the tap off any part clipped
    // by the table's edges.
    const Rect shown = VisibleTree::intersection(cell->frameInWindow(), table->frameInWindow());
    if (shown.isEmpty())
        return false;
    window()->tapAt(centre(shown));
    return true;
}

bool UiDriver::focus(const std::string& placeholder) {
    Window* w = window();
    if (!w)
        return false;
    w->layoutTree();
    const VisibleTree tree(*w);
    const auto& nodes = tree.nodes();
    // Back to front, so only the front-most field with that placeholder is tried; a field behind
    // it with the same placeholder is never tried.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        auto* field = dynamic_cast<TextField*>(it->view.get());
        if (field && it->onScreen() && field->placeholder() == placeholder) {
            // Through the tap a finger makes: a covered field is not reached.
            w->tapAt(centre(it->visible));
            if (w->firstResponder() != field)
                return false;
            // Typing then goes after what the field holds, wherever the tap fell.
            field->moveCaret(field->text().size());
            return true;
        }
    }
    return false;
}

bool UiDriver::type(const std::string& text) {
    Window* w = window();
    if (!w || !w->firstResponder())
        return false;
    w->typeText(text);
    return true;
}

bool UiDriver::backspace(int count) {
    Window* w = window();
    if (!w || !w->firstResponder())
        return false;
    // Stops early if a press ends editing. A count of 0 or less presses nothing yet returns true
    // while something is focused.
    for (int i = 0; i < count && w->firstResponder(); ++i)
        w->deleteBackward();
    return true;
}

bool UiDriver::back() {
    Window* w = window();
    if (!w)
        return false;
    NavigationController* nav = w->topNavigationController();
    // Needs somewhere to go back to: at least two screens on the stack, or a navigation controller
    // that was presented.
    if (!nav || (nav->viewControllers().size() < 2 && !nav->presentingViewController()))
        return false;
    w->layoutTree();
    const auto control = backControl(*nav);
    if (!control || !control->isVisibleOnScreen())
        return false;
    // The tap goes to the centre of the part of the control inside the window.
    const Rect shown = VisibleTree::intersection(control->frameInWindow(), w->bounds());
    if (shown.isEmpty())
        return false;
    w->tapAt(centre(shown));
    return true;
}

// The driver's drags: from the middle of what the scroll view shows, in steps.
UiDriver::Drag UiDriver::fingerDrag(const ScrollView& scroll, double dx, double dy) {
    Window* w = window();
    if (!w)
        return Drag::None;
    const Rect shown = VisibleTree::intersection(scroll.frameInWindow(), w->bounds());
    // A scroll view wholly outside the window starts from the window's centre instead.
    const Point from = centre(shown.isEmpty() ? w->bounds() : shown);
    press(from);
    // Moves land at 1/8 through 7/8 of the way and the lift at the full distance. With dy 120 the
    // finger passes 15, 30 … 105 and lifts 120 below the start.
    for (int step = 1; step < kFingerSteps; ++step) {
        const double part = static_cast<double>(step) / kFingerSteps;
        moveTo({from.x + dx * part, from.y + dy * part});
    }
    return lift({from.x + dx, from.y + dy});
}

bool UiDriver::pull() {
    const auto scroll = mainScrollView();
    if (!scroll)
        return false;
    // Jumping to the edge first means the whole drag goes past it rather than scrolling content.
    // The gesture result is dropped, and true comes back whenever a scroll view exists.
    scroll->setContentOffset({scroll->contentOffset().x, scroll->minContentOffset().y});
    fingerDrag(*scroll, 0, kPullDistance);
    return true;
}

bool UiDriver::pullUp() {
    const auto scroll = mainScrollView();
    if (!scroll)
        return false;
    scroll->setContentOffset({scroll->contentOffset().x, scroll->maxContentOffset().y});
    fingerDrag(*scroll, 0, -kPullDistance);
    return true;
}

bool UiDriver::swipe(Direction direction) {
    Window* w = window();
    const bool horizontal = direction == Direction::Left || direction == Direction::Right;
    const auto scroll = w ? scrollViewUnderCentre(*w, horizontal) : nullptr;
    if (!scroll)
        return false;
    // One drag the size of the view's bounds along the chosen axis; Left and Up give negative
    // distances.
    const Size page = scroll->bounds().size;
    double dx = 0, dy = 0;
    switch (direction) {
        case Direction::Left:
            dx = -page.width;
            break;
        case Direction::Right:
            dx = page.width;
            break;
        case Direction::Up:
            dy = -page.height;
            break;
        case Direction::Down:
            dy = page.height;
            break;
    }
    fingerDrag(*scroll, dx, dy);
    return true;
}

bool UiDriver::scroll(double dx, double dy) {
    Window* w = window();
    if (!w)
        return false;
    w->layoutTree();
    // Starts from the view hit at the window's centre, and that view's scrollBy decides what
    // moves.
    const ViewPtr hit = w->hitTestWindow(centre(w->bounds()));
    return hit && hit->scrollBy(dx, dy);
}

bool UiDriver::swipeRow(int row, int section) {
    const auto table = scrollToRow(row, section);
    return table && table->revealSwipeActions({section, row});
}

void UiDriver::press(Point at) {
    Window* w = window();
    // A finger whose lift never came (the button let go outside) lets go first.
    if (const auto stale = std::move(heldFinger()))
        stale->lift();
    // With no window the stale finger is still lifted but no new one is held, so later moves and
    // lifts do nothing.
    if (w)
        heldFinger() = std::make_unique<Finger>(*w, at);
}

void UiDriver::moveTo(Point at) {
    if (heldFinger())
        heldFinger()->moveTo(at);
}

UiDriver::Drag UiDriver::lift(Point at) {
    // The finger is moved out of its holder first, so none stays held whatever the lift does.
    const std::unique_ptr<Finger> finger = std::move(heldFinger());
    if (!finger)
        return Drag::None;
    const Drag gesture = finger->lift(at);
    // A gesture the finger judges a tap is also delivered as a window tap at the lift point, after
    // a fresh layout.
    if (gesture == Drag::Tap)
        tapAt(at.x, at.y);
    return gesture;
}

UiDriver::Drag UiDriver::drag(Point from, Point to) {
    // A single move, so the finger covers the whole distance in one step, unlike fingerDrag's
    // eight.
    press(from);
    moveTo(to);
    return lift(to);
}

bool UiDriver::waitFor(const std::string& text, double seconds) {
    RunLoop& loop = RunLoop::main();
    // Two deadlines: the loop's clock, which on a manual clock moves only through wait, and real
    // time, which bounds how long other threads are waited for.
    const double deadline = loop.now() + seconds;
    const auto realDeadline = realTimeAfter(seconds);
    for (;;) {
        // What is due now, and answers in flight, without moving the clock: done as
        // soon as the text shows, even with other answers still on their way.
        if (loop.settleUntil([&] { return expectText(text); }, 0))
            return true;
        const double left = deadline - loop.now();
        const double next = loop.nextTimerDelay();
        // A timer due within the time left: the clock steps to it. The clamp floors the step at 1
        // ms, or the time left if smaller, so a timer due now still moves the clock. For example,
        // with 5 seconds left, next 0 gives a step of 0.001 and next 2 gives 2.
        if (left > 0 && next >= 0 && next <= left) {
            wait(std::clamp(next, std::min(kMinimumWaitStep, left), left));
            continue;
        }
        if (const double realLeft = secondsUntil(realDeadline);
            realLeft > 0 && loop.isManualClock() && mayHearFromOtherThreads()) {
            // The slice never exceeds the real time left, and the loop goes round again to check
            // the text.
            loop.waitForEvents(std::min(realLeft, kRealWaitSlice));
            continue;
        }
        // Nothing can arrive in time except by the clock: run out the rest of it, then check once
        // more on the next pass.
        if (left <= 0)
            return false;
        wait(left);
    }
}

bool UiDriver::push(const std::string& json) {
    const Value payload = Value::parseJson(json);
    // Anything that does not parse to a dictionary gives false and delivers nothing.
    if (!payload.isDictionary())
        return false;
    Application::shared().deliverRemoteNotification(payload);
    return true;
}

void UiDriver::imStatus(int status) {
    ImKit::shared().reportConnectionStatus(status);
    // The kit answers on its own thread: wait for it without moving the clock.
    RunLoop::main().settle(0);
}

std::string UiDriver::dump() const {
    Window* w = window();
    if (!w)
        return {};
    w->layoutTree();
    const VisibleTree tree(*w);
    std::string out;
    std::vector<std::string> toasts;
    for (const auto& node : tree.nodes()) {
        if (!node.onScreen())
            continue;
        // Each node is indented two spaces per tree depth, with its frame numbers printed by
        // formatNumber. HUD labels are gathered during the walk but written after the outline,
        // following the alerts.
        out += std::string(2 * node.depth, ' ') + node.view->className() + " (" +
               formatNumber(node.frame.x()) + "," + formatNumber(node.frame.y()) + "," +
               formatNumber(node.frame.width()) + "," + formatNumber(node.frame.height()) + ")";
        for (const auto& text : node.view->texts())
            out.append(" ").append(quoted(text));
        out += textFieldNote(*node.view) + "\n";
        if (auto* hud = dynamic_cast<ProgressHud*>(node.view.get())) {
            for (const auto& label : hudLabels(*hud))
                toasts.push_back(label);
        }
    }
    for (const auto& alert : shownAlerts()) {
        out += "alert: " + alert->title() + " | " + alert->message() + " | [" +
               join(alert->buttonTitles(), ", ") + "]\n";
    }
    for (const auto& toast : toasts)
        out += "toast: " + toast + "\n";
    return out;
}

std::vector<std::string> UiDriver::visibleTexts() const {
    Window* w = window();
    if (!w)
        return {};
    w->layoutTree();
    const VisibleTree tree(*w);
    std::vector<std::string> texts;
    std::vector<std::string> extras;
    // View texts keep tree order and duplicates. HUD labels, alert titles and messages are added
    // at the end only when non-empty and not already listed.
    for (const auto& node : tree.nodes()) {
        if (!node.onScreen())
            continue;
        for (const auto& text : node.view->texts())
            texts.push_back(text);
        if (auto* hud = dynamic_cast<ProgressHud*>(node.view.get())) {
            for (const auto& label : hudLabels(*hud))
                extras.push_back(label);
        }
    }
    for (const auto& alert : shownAlerts()) {
        extras.push_back(alert->title());
        extras.push_back(alert->message());
    }
    for (const auto& extra : extras) {
        if (extra.empty() || std::find(texts.begin(), texts.end(), extra) != texts.end())
            continue;
        texts.push_back(extra);
    }
    return texts;
}

bool UiDriver::expectText(const std::string& text) const {
    const auto texts = visibleTexts();
    // Exact comparison with no trimming, unlike tapText's loose pass, so "OK " does not match
    // "OK".
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool UiDriver::rotate(const std::string& orientation) {
    InterfaceOrientation turned = InterfaceOrientation::Portrait;
    if (orientation == "left") {
        turned = InterfaceOrientation::LandscapeLeft;
    } else if (orientation == "right") {
        turned = InterfaceOrientation::LandscapeRight;
    } else if (orientation != "portrait") {
        return false;
    }
    const bool done = Application::shared().deviceDidRotate(turned);
    // Runs until idle, so the reaction to the turn is done before the orientation is read back.
    RunLoop::main().runUntilIdle();
    return done && Application::shared().interfaceOrientation() == turned;
}

void UiDriver::settle() {
    RunLoop::main().settle(kSettleSeconds);
}

void UiDriver::wait(double seconds) {
    RunLoop& loop = RunLoop::main();
    // A manual clock jumps forward at once. A real clock runs pending work and blocks for events
    // until its end passes.
    if (loop.isManualClock()) {
        loop.advance(seconds);
        return;
    }
    const double end = loop.now() + seconds;
    for (;;) {
        loop.runPending();
        const double left = end - loop.now();
        if (left <= 0)
            return;
        loop.waitForEvents(left);
    }
}

void UiDriver::sleep(double seconds) {
    RunLoop& loop = RunLoop::main();
    // Bounded by the steady clock rather than the loop's clock, so on a manual clock real time
    // passes while the loop's clock stays.
    const auto end = realTimeAfter(seconds);
    for (;;) {
        loop.runPending();
        const double left = secondsUntil(end);
        if (left <= 0)
            return;
        loop.waitForEvents(left);
    }
}

std::shared_ptr<TableView> UiDriver::mainTableView() const {
    return largestInTopScreen<TableView>();
}

std::shared_ptr<ScrollView> UiDriver::mainScrollView() const {
    return largestInTopScreen<ScrollView>();
}
