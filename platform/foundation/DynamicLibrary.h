#pragma once

#include <string>

// A system library opened with dlopen, whose functions are bound by name. It is
// never closed: pointers into it may outlive whoever opened it.
class DynamicLibrary {
public:
    explicit DynamicLibrary(const char* fileName);

    bool opened() const { return m_handle != nullptr; }
    // Why it did not open, or the first function it lacked.
    const std::string& error() const { return m_error; }

    // Binds the named function; false (and null) when the library lacks it.
    template <typename Function>
    bool bind(const char* name, Function& function) {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name);

    std::string m_fileName;
    void* m_handle = nullptr;
    std::string m_error;
};
