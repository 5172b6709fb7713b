#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

// The club's photos, a page each, opened on the page of the tapped one.
class ClubImgViewController : public ViewController {
public:
    std::string className() const override { return "ClubImgViewController"; }
    void viewDidLoad() override;

    const Value& photoArr() const { return m_photoArr; }
    void setPhotoArr(const Value& photoArr) { m_photoArr = photoArr; }

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // The page shown now (from the scroll offset).
    int currentPage() const;

private:
    friend class ClubImgViewControllerTestApi;

    Value m_photoArr;
    int m_index = 0;
    ScrollViewPtr m_pagingView;
};
