#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "profile/AlbumPhotoSheet.h"

// Photos for the album gathered first: the add tile opens the photo sheet, the
// picked photos show as tiles, and "上传" sends them all in one upload.
class AddMultiPhotoViewController : public ViewController {
public:
    std::string className() const override { return "AddMultiPhotoViewController"; }
    void viewDidLoad() override;

private:
    friend class AddMultiPhotoViewControllerTestApi;

    void openSheet();
    void picked(std::vector<Bytes> jpegs, AlbumPhotoSheet::Source source);
    void layoutTiles();
    void upload();
    void uploaded(const Value& answer);

    std::vector<Bytes> m_pending;
    std::shared_ptr<AlbumPhotoSheet> m_sheet;
    ScrollViewPtr m_tiles;
    std::vector<ViewPtr> m_tileViews;
    ButtonPtr m_add;
};
