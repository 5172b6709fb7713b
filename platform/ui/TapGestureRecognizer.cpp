/*
 * Sends a finished tap to the tap recognisers of the hit view and of the views around it.
 * recognizeTap gathers them from the hit view outward, stopping at an enabled control. Each one
 * counts the tap, and those whose required taps are complete run their action. Each recogniser
 * keeps its own row of taps: the count, the last time and the last window point. Adding a
 * recogniser to a view first takes it from its previous holder, so at most one view lists it.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

Point TapGestureRecognizer::locationInView() const {
    auto view = m_view.lock();
    return view ? view->convertFromWindow(m_lastTapInWindow) : m_lastTapInWindow;
}

bool TapGestureRecognizer::countTap(Point inWindow) {
    const double now = RunLoop::main().now();
    // A tap continues the row only after an earlier tap within kMultiTapInterval seconds and
    // kMultiTapDistance window points. For example, with two taps required, a second tap 0.2 s
    // later and 30 points away makes the count 2 and fires.
    const bool inRow = m_tapsInRow > 0 && now - m_lastTapTime <= kMultiTapInterval &&
                       std::hypot(inWindow.x - m_lastTapInWindow.x,
                                  inWindow.y - m_lastTapInWindow.y) <= kMultiTapDistance;
    m_tapsInRow = inRow ? m_tapsInRow + 1 : 1;
    m_lastTapTime = now;
    m_lastTapInWindow = inWindow;
    if (m_tapsInRow < m_tapsRequired)
        return false;
    m_tapsInRow = 0;  // the next tap begins a new row
    return true;
}

bool TapGestureRecognizer::recognizeTap(View& hit, Point local) {
    const Point inWindow = hit.convertToWindow(local);
    // Gathered first: an action may change the tree.
    std::vector<std::pair<ViewPtr, TapGestureRecognizerPtr>> reached;
    for (View* view = &hit; view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            reached.emplace_back(view->shared_from_this(), recognizer);
        }
        // A control's own tap wins over the recognisers of the views around it.
        if (view->isControl() && view->isEnabled()) {
            // The control's own recognisers are already gathered; only those of the views around
            // it are skipped.
            break;
        }
    }
    bool cancels = false;
    for (const auto& [view, recognizer] : reached) {
        if (!recognizer->countTap(inWindow)) {
            continue;
        }
        // Every recogniser that completes runs, even after one has cancelled. The result is true
        // if any of them cancels.
        cancels |= recognizer->m_cancelsTouchesInView;
        if (recognizer->m_action) {
            recognizer->m_action(*recognizer);
        }
    }
    return cancels;
}

void View::addGestureRecognizer(TapGestureRecognizerPtr recognizer) {
    if (!recognizer) {
        return;
    }
    if (auto holder = recognizer->view()) {
        // Detaching from the previous view first keeps two views from listing the same recogniser.
        holder->removeGestureRecognizer(*recognizer);
    }
    recognizer->m_view = weak_from_this();
    m_gestureRecognizers.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const TapGestureRecognizer& recognizer) {
    auto it = std::find_if(m_gestureRecognizers.begin(), m_gestureRecognizers.end(),
                           [&](const auto& held) { return held.get() == &recognizer; });
    if (it == m_gestureRecognizers.end()) {
        return;
    }
    (*it)->m_view.reset();
    m_gestureRecognizers.erase(it);
}
