#include "platform/host/WindowModule.h"

#include <iostream>

#include "platform/foundation/LoadableModule.h"

namespace WindowModule {

int run(const WindowOptions& options) {
    std::string error;
    using Entry = int (*)(const WindowOptions*);
    const auto entry =
        reinterpret_cast<Entry>(LoadableModule::entry(kFileName, "zantorRunWindowHost", error));
    if (!entry) {
        std::cerr << "cannot load the window host: " << error << "\n";
        return 1;
    }
    return entry(&options);
}

}  // namespace WindowModule
