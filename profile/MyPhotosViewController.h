#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

// The member's own album full screen, one zoomable page per photo with its
// count, and "···" to delete the photo shown. The two lists are my page's own:
// a delete takes the photo out of both.
class MyPhotosViewController : public ViewController {
public:
    using TextList = std::shared_ptr<std::vector<std::string>>;

    std::string className() const override { return "MyPhotosViewController"; }
    void viewDidLoad() override;

    int64_t index() const { return m_index; }
    void setIndex(int64_t index) { m_index = index; }
    const TextList& photoArr() const { return m_photoArr; }
    void setPhotoArr(TextList photoArr) { m_photoArr = std::move(photoArr); }
    const TextList& imgId() const { return m_imgId; }
    void setImgId(TextList imgId) { m_imgId = std::move(imgId); }

private:
    friend class MyPhotosViewControllerTestApi;

    void creatUI();
    void openSheet();
    void deletePhoto();
    void deleted(int64_t index, const Value& answer);

    int64_t m_index = 0;
    TextList m_photoArr = std::make_shared<std::vector<std::string>>();
    TextList m_imgId = std::make_shared<std::vector<std::string>>();
    ScrollViewPtr m_scrollView;
};
