#pragma once

#include <vector>

#include "platform/ui/View.h"

// One view of the visible tree with where it sits in the window.
struct VisibleNode {
    ViewPtr view;
    Rect frame;       // in window points
    Rect visible;     // the part inside the window and every clipping ancestor
    int parent = -1;  // index of the superview's node, -1 for the root
    int depth = 0;    // how many on-screen ancestors it has
    bool onScreen() const { return !visible.isEmpty(); }
};

// The views of a window that are not hidden (neither they nor an ancestor hidden
// or fully transparent), in paint order: later nodes are painted over earlier ones.
// Scroll views and views that clip to bounds cut off what lies outside them.
class VisibleTree {
public:
    explicit VisibleTree(View& root);

    const std::vector<VisibleNode>& nodes() const { return m_nodes; }
    // The nearest ancestor of the node that is a T, or null.
    template <typename T>
    T* ancestorOfType(int index) const {
        for (int i = m_nodes[index].parent; i >= 0; i = m_nodes[i].parent) {
            if (auto* found = dynamic_cast<T*>(m_nodes[i].view.get()))
                return found;
        }
        return nullptr;
    }
    // The window point of a point in a node's bounds coordinates.
    Point toWindow(int index, Point local) const;

    static Rect intersection(const Rect& a, const Rect& b);

private:
    void visit(const ViewPtr& view, const Rect& frame, const Rect& clip, int parent, int depth);
    std::vector<VisibleNode> m_nodes;
};
