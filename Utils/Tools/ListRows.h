#pragma once

#include <vector>

#include "platform/foundation/Value.h"

// The rows a list answer makes: one per element that is an object, made by `make`
// from it. Other elements (null, numbers, texts, arrays) make no row; an answer
// that is not a list makes none.
template <typename Make>
auto listRows(const Value& list, Make make) {
    std::vector<decltype(make(list))> rows;
    if (!list.isArray())
        return rows;
    for (const auto& item : list.items()) {
        if (item.isDictionary())
            rows.push_back(make(item));
    }
    return rows;
}

// The row at an index of a table, or none when the index is out of range.
template <typename T>
const T* rowAt(const std::vector<T>& rows, int row) {
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return nullptr;
    return &rows[static_cast<std::size_t>(row)];
}
