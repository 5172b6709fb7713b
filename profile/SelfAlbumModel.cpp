/*
 * Maps an album entry's three keys onto SelfAlbumModel's members of the same names and builds
 * filled models from a dictionary.
 */
#include "profile/SelfAlbumModel.h"

void SelfAlbumModel::registerKeys() {
    static const bool registered = [] {
        KeyValueFilling::declareFields<SelfAlbumModel>(
            "SelfAlbumModel", {
                                  {"imgId", &SelfAlbumModel::imgId},
                                  {"imgUrl", &SelfAlbumModel::imgUrl},
                                  {"imgThubnailUrl", &SelfAlbumModel::imgThubnailUrl},
                              });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<SelfAlbumModel> SelfAlbumModel::fromDictionary(const Value& dictionary) {
    // Registering here lets fromDictionary work without an earlier registerKeys call; repeat calls
    // cost only the static check.
    registerKeys();
    auto model = std::make_shared<SelfAlbumModel>();
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
