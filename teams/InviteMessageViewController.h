#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// An invitation page of sample content with the joined-team row; no screen opens it.
class InviteMessageViewController : public ViewController {
public:
    std::string className() const override { return "InviteMessageViewController"; }
    void viewDidLoad() override;

    std::string requestId;
    std::string imgUrl;

    // Loads the request: the picture from imgUrl, the nickname from the answer.
    void loadDataWithisRemove(bool isRemove);
    // POSTs "op" ("accept" or "refuse"); "1" pops the page, every answer shows "msg".
    void acceptOrRefuse(const std::string& op);

private:
    friend class InviteMessageViewControllerTestApi;

    ImageViewPtr m_picture;
    LabelPtr m_nickname;
};
