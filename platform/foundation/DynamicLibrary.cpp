#include "platform/foundation/DynamicLibrary.h"

#include <dlfcn.h>

DynamicLibrary::DynamicLibrary(const char* fileName) : m_fileName(fileName) {
    // Bound at once, so that no later call stops to resolve symbols.
    m_handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (m_handle)
        return;
    const char* reason = dlerror();
    m_error = reason ? reason : "cannot load " + m_fileName;
}

void* DynamicLibrary::symbol(const char* name) {
    void* found = m_handle ? dlsym(m_handle, name) : nullptr;
    if (!found && m_error.empty())
        m_error = m_fileName + " has no " + name;
    return found;
}
