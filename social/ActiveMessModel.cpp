/*
 * Declares the five promotion keys to KeyValueFilling. The function-local static runs the
 * declaration only on the first call, and C++ makes that initialization thread-safe.
 */
#include "social/ActiveMessModel.h"

void ActiveMessModel::registerKeys() {
    static const bool registered = [] {
        KeyValueFilling::declareFields<ActiveMessModel>(
            kClassName, {
                            {"promoId", &ActiveMessModel::promoId},
                            {"promoName", &ActiveMessModel::promoName},
                            {"promoDesc", &ActiveMessModel::promoDesc},
                            {"promoThumbnail", &ActiveMessModel::promoThumbnail},
                            {"promoSlug", &ActiveMessModel::promoSlug},
                        });
        return true;
    }();
    (void)registered;
}
