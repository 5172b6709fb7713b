/*
 * Builds a flat list of a window's shown views by walking the tree depth-first from the root. Each
 * view's frame is placed in window points and cut by the clip of any clipping ancestors. Nodes
 * name their parent by index into the same list, which ancestorOfType and toWindow rely on.
 */
#include "platform/host/VisibleTree.h"

#include <algorithm>

#include "platform/ui/ScrollView.h"

namespace {

// A view below this alpha is skipped together with its whole subtree, just as a hidden one is.
constexpr double kInvisibleAlpha = 0.01;

bool clipsSubviews(const View& view) {
    return view.clipsToBounds() || dynamic_cast<const ScrollView*>(&view) != nullptr;
}

}  // namespace

VisibleTree::VisibleTree(View& root) {
    const Rect frame{{0, 0}, root.frame().size};
    visit(root.self(), frame, frame, -1, 0);
}

Rect VisibleTree::intersection(const Rect& a, const Rect& b) {
    const double left = std::max(a.minX(), b.minX());
    const double top = std::max(a.minY(), b.minY());
    const double right = std::min(a.maxX(), b.maxX());
    const double bottom = std::min(a.maxY(), b.maxY());
    // An empty overlap keeps its corner and has zero size: for a={0,0,10,10} and b={20,0,10,10},
    // left is 20 and right is 10, giving {20,0,0,0}.
    if (right <= left || bottom <= top)
        return {left, top, 0, 0};
    return {left, top, right - left, bottom - top};
}

Point VisibleTree::toWindow(int index, Point local) const {
    const VisibleNode& node = m_nodes[index];
    const Point origin = node.view->bounds().origin;
    return {node.frame.x() + local.x - origin.x, node.frame.y() + local.y - origin.y};
}

void VisibleTree::visit(const ViewPtr& view, const Rect& frame, const Rect& clip, int parent,
                        int depth) {
    if (view->isHidden() || view->alpha() < kInvisibleAlpha)
        return;
    // The index is taken before the push, so it is this node's own index and is handed to its
    // subviews as their parent.
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.push_back({view, frame, intersection(frame, clip), parent, depth});
    const bool onScreen = m_nodes.back().onScreen();
    const Rect childClip = clipsSubviews(*view) ? m_nodes.back().visible : clip;
    // A node whose clip leaves nothing is still recorded, but none of its subviews are.
    if (childClip.isEmpty())
        return;

    const Point boundsOrigin = view->bounds().origin;
    const int childDepth = onScreen ? depth + 1 : depth;
    for (std::size_t i = 0; i < view->subviews().size(); ++i) {
        const ViewPtr sub = view->subviews()[i];
        const Rect subFrame =
            sub->frame().offsetBy(frame.x() - boundsOrigin.x, frame.y() - boundsOrigin.y);
        visit(sub, subFrame, childClip, index, childDepth);
    }
}
