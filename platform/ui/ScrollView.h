#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/FingerSpeed.h"
#include "platform/ui/View.h"

class ScrollView;
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // The finger lifts: `velocity` is the offset's, in points a second; the
    // delegate may move the offset where the content comes to rest.
    virtual void scrollViewWillEndDragging(ScrollView&, Point velocity, Point& targetOffset) {
        (void)velocity;
        (void)targetOffset;
    }
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {
        (void)willDecelerate;
    }
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
};

// A view that shows part of a larger content; bounds().origin is the content
// offset. Observers see every offset and content size change (the pull-to-refresh
// header and footer use this).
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
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    // Whether a drag moves an axis whose content fits inside the bounds (rubber
    // band only). Screens here bounce vertically unless they say otherwise.
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceVertical = bounce; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounce) { m_alwaysBounceHorizontal = bounce; }
    // Scroll indicators are not drawn; the settings are kept for the screens that make them.
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontalIndicator = shows; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVerticalIndicator = shows; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    std::weak_ptr<ScrollViewDelegate> delegate;

    // What other code keeps with this scroll view (a refresh header and its
    // height), by a key of its own; it goes with the scroll view.
    std::shared_ptr<void> attachment(const std::string& key) const;
    void setAttachment(const std::string& key, std::shared_ptr<void> value);

    using OffsetObserver = std::function<void(ScrollView&)>;
    int addOffsetObserver(OffsetObserver observer);
    void removeOffsetObserver(int id);
    // Observers of the content size see each change with the size before it.
    using ContentSizeObserver = std::function<void(ScrollView&, Size oldSize)>;
    int addContentSizeObserver(ContentSizeObserver observer);
    void removeContentSizeObserver(int id);

    // A user drag: begin, move the content with the finger by (dx, dy) without
    // clamping past the edges (rubber band), end. The offset moves against the
    // finger: a pull down (dy > 0) at the top gives a negative y offset. On the end
    // the content glides on with the finger's speed of the last moments (read on
    // the run loop's clock) and comes to rest inside the content; a paging view
    // rests on the nearest page, or on the next one the way a quick flick went.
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
    // Whether the content is larger than what the view shows along that axis.
    bool canScrollHorizontally() const { return maxContentOffset().x > minContentOffset().x; }
    bool canScrollVertically() const { return maxContentOffset().y > minContentOffset().y; }

    void setBoundsOrigin(Point origin) override;

protected:
    // Every offset change, after observers and the delegate have seen it.
    virtual void didScroll() {}

private:
    void notifyOffset();
    void settle(Point target, double duration);
    Point restingOffset(Point velocity) const;
    FingerSpeed m_finger;
    Point m_dragStartOffset;
    Size m_contentSize;
    EdgeInsets m_contentInset;
    std::map<std::string, std::shared_ptr<void>> m_attachments;
    bool m_scrollEnabled = true;
    bool m_pagingEnabled = false;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = true;
    bool m_alwaysBounceHorizontal = false;
    bool m_showsHorizontalIndicator = true;
    bool m_showsVerticalIndicator = true;
    bool m_dragging = false;
    std::vector<std::pair<int, OffsetObserver>> m_observers;
    std::vector<std::pair<int, ContentSizeObserver>> m_sizeObservers;
    int m_nextObserver = 1;
};
using ScrollViewPtr = std::shared_ptr<ScrollView>;
