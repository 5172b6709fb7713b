#include "social/FriendModel.h"

// Declares the four keys of a friend element once per process. The function-static flag runs the
// registration on the first call only, so calling it again costs nothing.
void FriendModel::registerKeys() {
    static const bool registered = [] {
        KeyValueFilling::declareFields<FriendModel>(
            kClassName, {
                            {"memberId", &FriendModel::memberId},
                            {"nickname", &FriendModel::nickname},
                            {"avatarUrl", &FriendModel::avatarUrl},
                            {"easemobUsername", &FriendModel::easemobUsername},
                        });
        return true;
    }();
    (void)registered;
}
