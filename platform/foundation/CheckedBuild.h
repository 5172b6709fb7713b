#pragma once

// How many times the processor time of a plain build this one takes: builds with
// address or thread checks run several times slower, and budgets of processor time
// grow with them.
namespace CheckedBuild {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr double kSlowdown = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr double kSlowdown = 4;
#else
inline constexpr double kSlowdown = 1;
#endif
#else
inline constexpr double kSlowdown = 1;
#endif

}  // namespace CheckedBuild
