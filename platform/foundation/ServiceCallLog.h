#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One call the app made on an outside client.
struct ServiceCall {
    std::string operation;
    Value arguments;  // a dictionary of the arguments by name
};

// The calls a client recorded, in order; safe from any thread.
class ServiceCallLog {
public:
    void record(std::string operation, Value arguments = Value::dictionary());
    std::vector<ServiceCall> all() const;
    std::vector<ServiceCall> named(const std::string& operation) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<ServiceCall> m_calls;
};
