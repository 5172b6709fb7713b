#pragma once

#include <functional>
#include <string>

// The clipboard that copy, cut and paste in text inputs use. The window host hands
// it the system's clipboard; without a host (headless, tests) it keeps the text in
// the process.
class Clipboard {
public:
    struct System {
        std::function<std::string()> read;
        std::function<void(const std::string&)> write;
    };

    static std::string text();
    static void setText(const std::string& text);
    // Empty functions: back to the clipboard of the process.
    static void useSystem(System system);
};
