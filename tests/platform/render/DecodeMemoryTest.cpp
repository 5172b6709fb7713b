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
#include "platform/render/JpegDecoder.h"
#include "tests/support/ColourPictures.h"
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

// The decode memory set to a quarter of its own for one test (the pictures a quarter
// of the largest: quick to make), its own again after it.
class DecodeMemoryTest : public ::testing::Test {
protected:
    static constexpr std::size_t kQuarter = DecodeMemory::kDefaultBytes / 4;
    void SetUp() override { DecodeMemory::setBytes(kQuarter); }
    void TearDown() override { DecodeMemory::setBytes(DecodeMemory::kDefaultBytes); }
};

// A JPEG of several scans holds its whole coefficients however small it is drawn:
// counted from its header before the decode starts, what fits is shown and what
// never fits in the decode memory is refused (at the memory's own size: 4096 x 4096
// in CMYK or 4:4:4, here 2048 x 2048 in a quarter of it).
TEST_F(DecodeMemoryTest, AJpegsWholeCoefficientsAreCountedAndWhatNeverFitsIsRefused) {
    struct Case {
        std::string name;
        JpegLayout layout;
        int side;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"baseline", JpegLayout::Baseline, 2048, true},
        {"progressive 4:2:0", JpegLayout::Progressive, 2048, true},
        {"progressive 4:4:4", JpegLayout::Progressive444, 2048, false},
        {"progressive CMYK", JpegLayout::ProgressiveCmyk, 2048, false},
        {"one scan per component", JpegLayout::ScanPerComponent, 2048, false},
        {"progressive CMYK of half the side", JpegLayout::ProgressiveCmyk, 1024, true},
        {"one scan per component of half the side", JpegLayout::ScanPerComponent, 1024, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownAsAvatar(encoded_pictures::jpeg(c.side, c.side, c.layout)), c.shown);
        EXPECT_EQ(DecodeMemory::heldBytes(), 0u) << "given back";
    }
}

// Four threads checking progressive photos at once (as the image cache's decoders
// and a draw do) hold one photo's coefficients at a time, not four. (Photos of the
// most pixels: their coefficients are mapped and given back whole when freed.)
TEST_F(DecodeMemoryTest, DecodesOnSeveralThreadsTogetherStayWithinTheDecodeMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory and its shadow: the peak is its own";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory and its shadow: the peak is its own";
#endif
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DecodeMemory::setBytes(DecodeMemory::kDefaultBytes);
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

TEST_F(DecodeMemoryTest, ADecodeThatDoesNotFitBesideTheOthersWaitsItsTurn) {
    const std::string photo = encoded_pictures::jpeg(512, 512, JpegLayout::Progressive444);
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

// A decode of `bytes` beside one holding `held` (on a thread of its own): whether it
// waited, and whether it had its turn once `change` ran beside it (and no later).
// Both give their memory back.
struct Waited {
    bool waited = false;
    bool turn = false;
};
Waited waitFor(std::size_t held, std::size_t bytes, const std::function<void()>& change) {
    auto holding = DecodeMemory::take(held);
    std::atomic<bool> done{false};
    bool turn = false;
    std::thread decoding([&] {
        turn = DecodeMemory::take(bytes).has_value();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (DecodeMemory::waiting() == 0 && !done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    const bool waited = !done;
    change();
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    const bool ended = done;
    if (!ended) {
        // Still waiting: let it in, so that it ends.
        DecodeMemory::setBytes(held + bytes);
        holding.reset();
    }
    decoding.join();
    return {waited, turn && ended};
}

// A decode takes its turn as soon as it fits, waits while it does not, and follows
// the budget while it waits: one made larger lets it in, one made smaller than it
// refuses it.
TEST_F(DecodeMemoryTest, AWaitingDecodeFollowsTheBudget) {
    const std::size_t budget = DecodeMemory::bytes();
    const Waited exactly = waitFor(budget - 2 * kMb, 2 * kMb, [] {});
    EXPECT_FALSE(exactly.waited) << "what exactly fits takes its turn at once";
    EXPECT_TRUE(exactly.turn);

    const Waited raised =
        waitFor(budget - kMb, 2 * kMb, [&] { DecodeMemory::setBytes(budget + kMb); });
    EXPECT_TRUE(raised.waited);
    EXPECT_TRUE(raised.turn) << "the budget made larger lets it in";

    DecodeMemory::setBytes(budget);
    const Waited lowered = waitFor(budget - kMb, 2 * kMb, [] { DecodeMemory::setBytes(kMb); });
    EXPECT_TRUE(lowered.waited);
    EXPECT_FALSE(lowered.turn) << "the budget made smaller than it refuses it";

    EXPECT_EQ(DecodeMemory::heldBytes(), 0u);
    EXPECT_EQ(DecodeMemory::waiting(), 0u);
}

// What a JPEG's decode counts beforehand: its pixels twice while they are turned
// upright (the decoded ones and the turned ones).
TEST_F(DecodeMemoryTest, ATurnedJpegCountsItsPixelsTwice) {
    const auto needed = [](const std::string& bytes) {
        return JpegDecoder::memoryNeeded(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         bytes.size(), 1);
    };
    const std::size_t upright = needed(colour_pictures::redBlueProgressiveJpeg(400, 300, 1, 0));
    ASSERT_GT(upright, 0u);
    for (const int orientation : {3, 6, 8}) {
        EXPECT_EQ(needed(colour_pictures::redBlueProgressiveJpeg(400, 300, orientation, 0)),
                  upright + 400 * 300 * 4)
            << "orientation " << orientation;
    }
}

// A GIF of one frame as large as the budget allows, in a few KB: checked and drawn
// small, it never holds its whole frame, its lines sampled as they are read.
TEST_F(DecodeMemoryTest, AGifOfOneLargeFrameIsCheckedAndDrawnAtTheSizeShown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string gif = encoded_pictures::stripedGif(4096, 4096, 64);
    ASSERT_LT(gif.size(), 64u << 10);
    EXPECT_EXIT(exitGrownBy(4096L * 4096 * 4 / 16, [&gif] { return shownAsAvatar(gif); }),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
