/*
 * Helpers every link shares: a sign-in check that reports NotConnected, failure reporting that
 * skips an empty callback, lowercase hex from one process-wide generator, and calendar time.
 */
#include "platform/chat/XmppLink.h"

#include <ctime>
#include <mutex>
#include <random>

bool XmppLink::requireSignedIn(const ImFailure& failure) const {
    if (signedIn()) {
        return true;
    }
    fail(failure, ImError::NotConnected);
    return false;
}

void XmppLink::fail(const ImFailure& failure, ImError error) {
    if (failure) {
        failure(error);
    }
}

std::string XmppLink::randomHex(std::size_t length) {
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    // The generator and its mutex are shared by all callers, so draws from different threads are
    // serialised.
    std::lock_guard lock(mutex);
    const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        out += digits[generator() % 16];
    }
    return out;
}

double XmppLink::wallNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}
