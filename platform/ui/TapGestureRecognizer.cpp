#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/View.h"

bool TapGestureRecognizer::recognizeTap(View& hit) {
    // Gathered first: an action may change the tree.
    std::vector<std::pair<ViewPtr, TapGestureRecognizerPtr>> reached;
    for (View* view = &hit; view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            reached.emplace_back(view->shared_from_this(), recognizer);
        }
        // A control's own tap wins over the recognisers of the views around it.
        if (view->isControl() && view->isEnabled()) {
            break;
        }
    }
    bool cancels = false;
    for (const auto& [view, recognizer] : reached) {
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
