#pragma once

// A row of a table or an item of a collection, within its section.
struct IndexPath {
    int section = 0;
    int row = 0;
    // Collections name the position an item.
    int item() const { return row; }
    bool operator==(const IndexPath&) const = default;
    auto operator<=>(const IndexPath&) const = default;
};
