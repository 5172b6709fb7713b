#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/View.h"

// What a list of cells (rows of a table, items of a grid) keeps between layouts:
// the frame of every position by section, the cells shown for the positions in
// view, the cells waiting for reuse and the factories that make new ones. The list
// gives the frames and dresses its cells; the passes over them are here.
template <typename Cell>
class ListCells {
public:
    using CellPtr = std::shared_ptr<Cell>;
    using Frames = std::vector<std::vector<Rect>>;

    // Positions this far outside the visible rect are laid out too, so a small
    // scroll does not ask for cells.
    static constexpr double kLayoutMargin = 20;

    void registerFactory(const std::string& identifier, std::function<CellPtr()> factory) {
        m_factories[identifier] = std::move(factory);
    }
    // A cell waiting for reuse, else a new one from the identifier's factory (which
    // takes the identifier where the cell can be told it), else none.
    CellPtr dequeue(const std::string& identifier) {
        if (CellPtr cell = m_pool.take(identifier))
            return cell;
        auto factory = m_factories.find(identifier);
        if (factory == m_factories.end() || !factory->second)
            return nullptr;
        CellPtr cell = factory->second();
        if constexpr (requires { cell->setReuseIdentifier(identifier); }) {
            if (cell)
                cell->setReuseIdentifier(identifier);
        }
        return cell;
    }

    // Until the next reload the counts are the data source's, not the frames'.
    bool needsReload() const { return m_needsReload; }
    void setNeedsReload() { m_needsReload = true; }
    // Starts a reload: the shown cells wait for reuse. False inside a layout pass,
    // where the reload is left for the next layout.
    bool beginReload() {
        if (m_inPass) {
            m_needsReload = true;
            return false;
        }
        m_needsReload = false;
        auto shown = std::move(m_shown);
        m_shown.clear();
        for (auto& [path, cell] : shown)
            m_pool.put(cell);
        return true;
    }

    // The frames of every position, laid out for a width. Ordered frames run down
    // each section (rows, lines of a flow); others (columns) are searched whole.
    void setFrames(Frames frames, double width, bool ordered) {
        m_frames = std::move(frames);
        m_laidOutWidth = width;
        m_ordered = ordered;
    }
    double laidOutWidth() const { return m_laidOutWidth; }
    const Frames& frames() const { return m_frames; }
    int sectionCount() const { return static_cast<int>(m_frames.size()); }
    int countIn(int section) const {
        if (section < 0 || section >= sectionCount())
            return 0;
        return static_cast<int>(m_frames[section].size());
    }
    bool contains(const IndexPath& path) const {
        return path.row >= 0 && path.row < countIn(path.section);
    }
    // The frame of the position, empty for no such position.
    Rect frameAt(const IndexPath& path) const {
        return contains(path) ? m_frames[path.section][path.row] : Rect{};
    }
    // Gives a position of an ordered list another height; the positions after it
    // move by the difference, which is returned.
    double setHeightAt(const IndexPath& path, double height) {
        if (!m_ordered || !contains(path))
            return 0;
        Rect& frame = m_frames[path.section][path.row];
        const double delta = height - frame.height();
        if (delta == 0)
            return 0;
        frame.size.height = height;
        for (int section = path.section; section < sectionCount(); ++section) {
            auto& frames = m_frames[section];
            const std::size_t first =
                section == path.section ? static_cast<std::size_t>(path.row) + 1 : 0;
            for (std::size_t row = first; row < frames.size(); ++row)
                frames[row].origin.y += delta;
        }
        return delta;
    }
    // The position whose frame holds a point in content coordinates, if any.
    std::optional<IndexPath> positionAt(Point point) const {
        for (int section = 0; section < sectionCount(); ++section) {
            const auto& frames = m_frames[section];
            auto it = frames.begin();
            if (m_ordered) {
                it = std::partition_point(frames.begin(), frames.end(),
                                          [&](const Rect& r) { return r.maxY() <= point.y; });
            }
            for (; it != frames.end() && (!m_ordered || it->y() <= point.y); ++it) {
                if (it->contains(point))
                    return IndexPath{section, static_cast<int>(it - frames.begin())};
            }
        }
        return std::nullopt;
    }

    // Shows in the list the cells of the positions in view: new positions get a cell
    // from `cellFor` (none makes a blank cell), positions gone out of view leave
    // theirs for reuse. Each shown cell takes its frame and then `dress`
    // (path, cell). A pass started inside a pass does nothing.
    template <typename CellFor, typename Dress>
    void showCellsInView(View& list, CellFor&& cellFor, Dress&& dress) {
        if (m_inPass)
            return;
        m_inPass = true;
        auto keep = list.weak_from_this().lock();
        const Rect box = list.bounds();
        std::set<IndexPath> wanted;
        if (box.height() > 0)
            wanted = positionsBetween(box.y() - kLayoutMargin, box.maxY() + kLayoutMargin);
        m_pool.template showOnly<IndexPath>(m_shown, wanted, cellFor);
        for (auto& [path, cell] : m_shown) {
            cell->setFrame(m_frames[path.section][path.row]);
            dress(path, *cell);
            if (cell->superview() != &list)
                list.insertSubview(cell, 0);
        }
        // Pooled cells that did not come back leave the list.
        m_pool.detachFrom(list);
        m_inPass = false;
    }

    // The cell shown at the position, or none when it is not in view.
    CellPtr shownAt(const IndexPath& path) const {
        auto it = m_shown.find(path);
        return it == m_shown.end() ? nullptr : it->second;
    }
    std::vector<CellPtr> shownCells() const {
        std::vector<CellPtr> cells;
        cells.reserve(m_shown.size());
        for (const auto& [path, cell] : m_shown)
            cells.push_back(cell);
        return cells;
    }
    std::vector<IndexPath> shownPositions() const {
        std::vector<IndexPath> paths;
        paths.reserve(m_shown.size());
        for (const auto& [path, cell] : m_shown)
            paths.push_back(path);
        return paths;
    }
    std::size_t waitingCount() const { return m_pool.size(); }

    // The positions whose frames reach into the band between top and bottom.
    std::set<IndexPath> positionsBetween(double top, double bottom) const {
        std::set<IndexPath> positions;
        for (int section = 0; section < sectionCount(); ++section) {
            const auto& frames = m_frames[section];
            if (!m_ordered) {
                for (std::size_t item = 0; item < frames.size(); ++item) {
                    if (frames[item].maxY() > top && frames[item].y() < bottom)
                        positions.insert({section, static_cast<int>(item)});
                }
                continue;
            }
            // The first frame ending below the top, then on while in the band.
            auto it = std::partition_point(frames.begin(), frames.end(),
                                           [top](const Rect& r) { return r.maxY() <= top; });
            for (; it != frames.end() && it->y() < bottom; ++it)
                positions.insert({section, static_cast<int>(it - frames.begin())});
        }
        return positions;
    }

private:
    Frames m_frames;
    bool m_ordered = true;
    double m_laidOutWidth = -1;
    std::map<IndexPath, CellPtr> m_shown;
    ReusePool<Cell> m_pool;
    std::map<std::string, std::function<CellPtr()>> m_factories;
    bool m_needsReload = true;
    bool m_inPass = false;
};
