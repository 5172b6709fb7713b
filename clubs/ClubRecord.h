#pragma once

#include <memory>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// A record of class T filled by key from a dictionary; T declares its keys first.
template <typename T>
std::shared_ptr<T> filledClubRecord(const Value& dictionary) {
    T::registerKeys();
    auto record = std::make_shared<T>();
    KeyValueFilling::fill(*record, dictionary);
    return record;
}
