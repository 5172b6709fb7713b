#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/View.h"

// The cells a list or grid keeps for reuse, by reuse identifier. A pooled cell
// stays in its list's view until the next layout shows it did not come back.
template <typename Cell>
class ReusePool {
public:
    using CellPtr = std::shared_ptr<Cell>;

    // A waiting cell of the identifier, unselected and prepared for reuse, or none.
    CellPtr take(const std::string& identifier) {
        auto pool = m_cells.find(identifier);
        if (pool == m_cells.end() || pool->second.empty())
            return nullptr;
        CellPtr cell = pool->second.back();
        pool->second.pop_back();
        cell->setSelected(false);
        cell->prepareForReuse();
        return cell;
    }
    // Keeps a cell that left the view; one without an identifier is dropped at once.
    void put(const CellPtr& cell) {
        if (cell->reuseIdentifier().empty()) {
            cell->removeFromSuperview();
            return;
        }
        m_cells[cell->reuseIdentifier()].push_back(cell);
    }
    // A cell its data source handed out again stops waiting.
    void remove(const CellPtr& cell) {
        if (auto pool = m_cells.find(cell->reuseIdentifier()); pool != m_cells.end())
            std::erase(pool->second, cell);
    }
    // Makes the shown cells those of the wanted positions: cells of positions no
    // longer wanted wait for reuse, wanted positions without a cell get one from
    // `cellFor` (which may take it from this pool, or give none for a blank one).
    template <typename Position>
    void showOnly(std::map<Position, CellPtr>& shown, const std::set<Position>& wanted,
                  const std::function<CellPtr(const Position&)>& cellFor) {
        for (auto it = shown.begin(); it != shown.end();) {
            if (wanted.count(it->first)) {
                ++it;
                continue;
            }
            put(it->second);
            it = shown.erase(it);
        }
        for (const Position& position : wanted) {
            if (shown.count(position))
                continue;
            CellPtr cell = cellFor(position);
            if (!cell)
                cell = std::make_shared<Cell>();
            remove(cell);
            shown[position] = cell;
        }
    }
    // Waiting cells leave the container's view.
    void detachFrom(const View& container) {
        for (auto& [identifier, pool] : m_cells) {
            for (const auto& cell : pool) {
                if (cell->superview() == &container)
                    cell->removeFromSuperview();
            }
        }
    }
    std::size_t size() const {
        std::size_t count = 0;
        for (const auto& [identifier, pool] : m_cells)
            count += pool.size();
        return count;
    }

private:
    std::map<std::string, std::vector<CellPtr>> m_cells;
};
