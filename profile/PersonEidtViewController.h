#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

class PhotoChoice;

// "上传图片": a preview of a picture chosen with the camera or from the library.
// The picture is only shown, not sent; "下一步" does nothing yet.
class PersonEidtViewController : public ViewController {
public:
    std::string className() const override { return "PersonEidtViewController"; }
    void viewDidLoad() override;

    void choosePhoto();

private:
    friend class PersonEidtViewControllerTestApi;

    ImageViewPtr m_preview;
    ButtonPtr m_upload;
    std::shared_ptr<PhotoChoice> m_photoRoad;
};
