#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Long texts for the text view's tests and benchmarks, each at least `bytes` long.
namespace LongTexts {

// A feedback text: numbered paragraphs of a line or two, each its own line end.
inline std::string paragraphs(std::size_t bytes) {
    std::string text;
    for (int i = 1; text.size() < bytes; ++i)
        text += "第" + std::to_string(i) + "条：比赛视频加载慢，wifi 下也要等 10 秒。\n";
    return text;
}

// One paragraph of words and CJK without a line end.
inline std::string oneParagraph(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text += "比赛视频加载慢 wifi slow ";
    return text;
}

// One paragraph of CJK only, every character as wide: one more shifts every later line.
inline std::string evenWidth(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text += "比赛视频加载慢";
    return text;
}

// One paragraph of numbered words ("start w00001 lorem ipsum w00002 ...").
inline std::string numberedWords(std::size_t bytes) {
    std::string text = "start";
    char word[16];
    for (int i = 1; text.size() < bytes; ++i) {
        std::snprintf(word, sizeof word, " w%05d", i);
        text += std::string(word) + " lorem ipsum";
    }
    return text;
}

}  // namespace LongTexts
