/*
 * Registers PromoModel's five Value fields with KeyValueFilling, each under the service key of the
 * same name.
 */
#include "social/PromoModel.h"

void PromoModel::registerKeys() {
    // The static local runs the lambda only once, so later calls register nothing again.
    static const bool registered = [] {
        KeyValueFilling::declareFields<PromoModel>(
            kClassName, {
                            {"promoDesc", &PromoModel::promoDesc},
                            {"promoId", &PromoModel::promoId},
                            {"promoName", &PromoModel::promoName},
                            {"promoSlug", &PromoModel::promoSlug},
                            {"promoThumbnail", &PromoModel::promoThumbnail},
                        });
        return true;
    }();
    (void)registered;
}
