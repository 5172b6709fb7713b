/*
 * Registers the five keys of an attendance entry against the model's fields with KeyValueFilling,
 * once per process, however often registerKeys is called.
 */
#include "profile/AttendanceModel.h"

void AttendanceModel::registerKeys() {
    // A function-local static is initialized only once, even with concurrent callers, so later
    // calls skip the registration.
    static const bool registered = [] {
        KeyValueFilling::declareFields<AttendanceModel>(
            kClassName, {
                            {"attenDate", &AttendanceModel::attenDate},
                            {"avatar", &AttendanceModel::avatar},
                            {"desc", &AttendanceModel::desc},
                            {"memberId", &AttendanceModel::memberId},
                            {"nickname", &AttendanceModel::nickname},
                        });
        return true;
    }();
    (void)registered;
}
