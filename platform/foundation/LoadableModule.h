#pragma once

#include <string>

// Parts built as modules of their own (shared objects loaded with dlopen), so that
// a process loads their libraries only when it uses them. A module is looked for
// beside the running executable, then in the build's folder (where tests and
// benchmarks find it); once loaded it stays for the process.
namespace LoadableModule {

// The named entry of the module, or null with the reason in `error`.
void* entry(const std::string& fileName, const char* entryName, std::string& error);

}  // namespace LoadableModule
