#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

// Cards at a fixed pitch along one axis of a container inside a scroll view (a
// column of list cards, a row of avatars), made only for the stretch in or near
// what the scroll view shows. Cards are made as they come near and let go as they
// move away, so a list of any length costs a few screenfuls of views. The cards
// lie in the container in index order.
class WindowedCards : public std::enable_shared_from_this<WindowedCards> {
public:
    enum class Axis { Vertical, Horizontal };
    struct Layout {
        Rect first;        // the first card's frame in the container
        double pitch = 0;  // from one card's origin to the next along the axis
        std::size_t count = 0;
        Axis axis = Axis::Vertical;
    };
    // Makes and fills the card of the index at the frame.
    using MakeCard = std::function<ViewPtr(std::size_t index, const Rect& frame)>;

    // Shows the cards near the scroll view's offset now and as it moves. The
    // container is the scroll view or lies in it.
    static std::shared_ptr<WindowedCards> attach(const ScrollViewPtr& scroll,
                                                 const ViewPtr& container, const Layout& layout,
                                                 MakeCard makeCard);
    ~WindowedCards();
    WindowedCards(const WindowedCards&) = delete;
    WindowedCards& operator=(const WindowedCards&) = delete;

    // The frame of a card in the container, shown or not.
    Rect frameOf(std::size_t index) const;
    // The card of the index while it is made, else none.
    ViewPtr shownCard(std::size_t index) const;
    std::size_t shownCount() const { return m_shown.size(); }
    // Makes the cards of the current offset and lets the others go.
    void update();

private:
    WindowedCards(const ScrollViewPtr& scroll, const ViewPtr& container, const Layout& layout,
                  MakeCard makeCard);
    // The container's origin in the scroll view's content.
    Point containerOrigin(const ScrollView& scroll) const;

    std::weak_ptr<ScrollView> m_scroll;
    std::weak_ptr<View> m_container;
    Layout m_layout;
    MakeCard m_makeCard;
    std::map<std::size_t, ViewPtr> m_shown;
    int m_observer = 0;
};
using WindowedCardsPtr = std::shared_ptr<WindowedCards>;
