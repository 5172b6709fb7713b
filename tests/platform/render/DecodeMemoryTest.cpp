#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/DecodeMemory.h"
#include "platform/render/Image.h"
#include "tests/support/EncodedPictures.h"

namespace {

using encoded_pictures::JpegLayout;

constexpr long kMb = 1L << 20;

long peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// Ends this process with 0 when the work succeeded and its peak memory grew by
// less than `most` bytes.
[[noreturn]] void exitGrownBy(long most, const std::function<bool()>& work) {
    const long before = peakResidentBytes();
    const bool done = work();
    const long grown = peakResidentBytes() - before;
    _exit(done && grown < most ? 0 : 1);
}

// Read (checked at an eighth of its size) and drawn as a 120-pixel avatar.
bool shownAsAvatar(const std::string& bytes) {
    const ImagePtr image = Image::fromBytesWhenDrawn(Bytes(bytes.begin(), bytes.end()));
    return image && image->scaledSurface(120, 120) != nullptr;
}

// A JPEG of several scans holds its whole coefficients however small it is drawn:
// counted from its header before the decode starts, what fits is shown and what
// never fits in the decode memory is refused.
TEST(DecodeMemoryTest, AJpegsWholeCoefficientsAreCountedAndWhatNeverFitsIsRefused) {
    struct Case {
        std::string name;
        JpegLayout layout;
        int side;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"baseline 4096", JpegLayout::Baseline, 4096, true},
        {"progressive 4:2:0 4096", JpegLayout::Progressive, 4096, true},
        {"progressive 4:4:4 4096", JpegLayout::Progressive444, 4096, false},
        {"progressive CMYK 4096", JpegLayout::ProgressiveCmyk, 4096, false},
        {"one scan per component 4096", JpegLayout::ScanPerComponent, 4096, false},
        {"progressive CMYK 2048", JpegLayout::ProgressiveCmyk, 2048, true},
        {"one scan per component 2048", JpegLayout::ScanPerComponent, 2048, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownAsAvatar(encoded_pictures::jpeg(c.side, c.side, c.layout)), c.shown);
        EXPECT_EQ(DecodeMemory::heldBytes(), 0u) << "given back";
    }
}

// Four threads checking progressive photos at once (as the image cache's decoders
// and a draw do) hold one photo's coefficients at a time, not four.
TEST(DecodeMemoryTest, DecodesOnSeveralThreadsTogetherStayWithinTheDecodeMemory) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string photo = encoded_pictures::jpeg(4096, 4096, JpegLayout::Progressive);
    const auto fourAtOnce = [&photo] {
        std::atomic<int> shown{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] { shown += shownAsAvatar(photo) ? 1 : 0; });
        for (auto& thread : threads)
            thread.join();
        return shown == 4;
    };
    // 48 MB of coefficients each: one at a time within the 80 MB.
    EXPECT_EXIT(exitGrownBy(static_cast<long>(DecodeMemory::kDefaultBytes) + 8 * kMb, fourAtOnce),
                ::testing::ExitedWithCode(0), "");
}

TEST(DecodeMemoryTest, ADecodeThatDoesNotFitBesideTheOthersWaitsItsTurn) {
    const std::string photo = encoded_pictures::jpeg(1024, 1024, JpegLayout::Progressive444);
    auto held = DecodeMemory::take(DecodeMemory::bytes() - 2 * kMb);
    ASSERT_TRUE(held);
    std::atomic<bool> done{false};
    bool shown = false;
    std::thread decoding([&] {
        shown = shownAsAvatar(photo);
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (DecodeMemory::waiting() == 0 && !done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(DecodeMemory::waiting(), 1u);
    EXPECT_FALSE(done) << "decoded beside a decode holding nearly all the memory";
    held.reset();
    decoding.join();
    EXPECT_TRUE(shown);
    EXPECT_EQ(DecodeMemory::heldBytes(), 0u);
}

// A GIF of one frame as large as the budget allows, in a few KB: checked and drawn
// small, it never holds its whole frame, its lines sampled as they are read.
TEST(DecodeMemoryTest, AGifOfOneLargeFrameIsCheckedAndDrawnAtTheSizeShown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string gif = encoded_pictures::stripedGif(4096, 4096, 64);
    ASSERT_LT(gif.size(), 64u << 10);
    EXPECT_EXIT(exitGrownBy(4096L * 4096 * 4 / 16, [&gif] { return shownAsAvatar(gif); }),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
