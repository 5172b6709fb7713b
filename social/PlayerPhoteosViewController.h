#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

// A player's album full screen: one zoomable page per photo, swiped sideways,
// opening at the tapped photo. It only shows the photos.
class PlayerPhoteosViewController : public ViewController {
public:
    std::string className() const override { return "PlayerPhoteosViewController"; }
    void viewDidLoad() override;

    using TextList = std::shared_ptr<std::vector<std::string>>;
    int64_t index() const { return m_index; }
    void setIndex(int64_t index) { m_index = index; }
    // Both lists are the opener's own, shared rather than copied.
    const TextList& photoArr() const { return m_photoArr; }
    void setPhotoArr(TextList photoArr) { m_photoArr = std::move(photoArr); }
    const TextList& imgId() const { return m_imgId; }
    void setImgId(TextList imgId) { m_imgId = std::move(imgId); }

    void creatUI();

private:
    friend class PlayerPhoteosViewControllerTestApi;

    int64_t m_index = 0;
    TextList m_photoArr;
    TextList m_imgId;
    ScrollViewPtr m_scrollView;
};
