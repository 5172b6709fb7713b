#pragma once

#include <functional>

#include "platform/ui/View.h"

class ScrollView;
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {
        (void)willDecelerate;
    }
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
};

// A view that shows part of a larger content; bounds().origin is the content
// offset. Observers see every offset change (the pull-to-refresh header uses this).
class ScrollView : public View {
public:
    using View::View;
    std::string className() const override { return "ScrollView"; }

    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    EdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(const EdgeInsets& inset);
    bool pagingEnabled = false;
    bool bounces = true;
    // Whether a drag moves an axis whose content fits inside the bounds (rubber
    // band only). Screens here bounce vertically unless they say otherwise.
    bool alwaysBounceVertical = true;
    bool alwaysBounceHorizontal = false;
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    std::weak_ptr<ScrollViewDelegate> delegate;

    using OffsetObserver = std::function<void(ScrollView&)>;
    int addOffsetObserver(OffsetObserver observer);
    void removeOffsetObserver(int id);

    // A user drag: begin, move the content with the finger by (dx, dy) without
    // clamping past the edges (rubber band), end; the offset then settles back inside
    // the content over 0.3 s (to a page multiple when paging). The offset moves
    // against the finger: a pull down (dy > 0) at the top gives a negative y offset.
    // The driver's "pull" goes through here.
    void beginDragging();
    void dragBy(double dx, double dy);
    void endDragging();
    bool isDragging() const { return m_dragging; }
    // Wheel scrolling: moves the offset by (dx, dy), clamped into range. When this
    // view cannot move that way the scroll passes to an enclosing scroll view.
    bool scrollBy(double dx, double dy) override;
    // A scroll view keeps the touches that begin on it: the screen does not see them.
    void touchBegan(Point local) override;
    // Moves the offset the least that brings the rect (in content coordinates) into
    // view, as far as the content allows.
    void scrollRectToVisible(const Rect& rect, bool animated = false);
    // Offset range allowed by content size and insets.
    Point minContentOffset() const;
    Point maxContentOffset() const;
    Point clampedOffset(Point offset) const;

    void setBoundsOrigin(Point origin) override;

protected:
    // Every offset change, after observers and the delegate have seen it.
    virtual void didScroll() {}

private:
    void notifyOffset();
    void settle();
    Point pageOffset() const;
    Size m_contentSize;
    EdgeInsets m_contentInset;
    bool m_scrollEnabled = true;
    bool m_dragging = false;
    std::vector<std::pair<int, OffsetObserver>> m_observers;
    int m_nextObserver = 1;
};
using ScrollViewPtr = std::shared_ptr<ScrollView>;
