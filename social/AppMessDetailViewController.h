#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// One team request of the messages screen, accepted or refused with the two buttons.
// Loads once, when its view loads.
class AppMessDetailViewController : public ViewController {
public:
    std::string className() const override { return "AppMessDetailViewController"; }
    void viewDidLoad() override;

    // Set before the push: the request's "requestId" as the list got it.
    const Value& requestId() const { return m_requestId; }
    void setRequestId(const Value& requestId) { m_requestId = requestId; }
    // Set before the push: the picture shown for the requester.
    const std::string& imgUrl() const { return m_imgUrl; }
    void setImgUrl(const std::string& imgUrl) { m_imgUrl = imgUrl; }

    void creatUI();
    void loadDataWithisRemove(bool isRemove);
    void acceptBtn();
    void refuseBtn();
    void acceptOrRefuse();

    // The decision of the last button: "accept" or "refuse".
    const std::string& handle() const { return m_handle; }

    ImageViewPtr imgV;
    LabelPtr nickname;
    LabelPtr goodLabel;
    LabelPtr timeLabel;
    LabelPtr titleLabel;
    LabelPtr contentLabel;

private:
    void show(const Value& data);

    std::string m_handle;
    Value m_requestId;
    std::string m_imgUrl;
};
