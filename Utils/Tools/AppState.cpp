#include "Utils/Tools/PendingPushKind.h"

namespace {

std::weak_ptr<PendingPushKind>& currentPending() {
    static std::weak_ptr<PendingPushKind> pending;
    return pending;
}

}  // namespace

std::shared_ptr<PendingPushKind> PendingPushKind::current() {
    return currentPending().lock();
}

void PendingPushKind::makeCurrent(const std::shared_ptr<PendingPushKind>& pending) {
    currentPending() = pending;
}
