/*
 * Carries what a QR-code screen shows: the code URL, club name, member count and avatar. The
 * opener sets these fields through the setters before pushing the screen. viewDidLoad then lays
 * the values out on the card, using addLabel for the text lines and keeping the card, avatar and
 * code views as members.
 */
#pragma once

#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// "二维码": a club's avatar, name and member count over its QR code, on a white card.
class ClubCodeViewController : public ViewController {
public:
    static constexpr const char* kCaption = "请使用微信扫描二维码";

    std::string className() const override { return "ClubCodeViewController"; }

    // Set before the push.
    const std::string& codeUrl() const { return m_codeUrl; }
    void setCodeUrl(const std::string& codeUrl) { m_codeUrl = codeUrl; }
    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    int count() const { return m_count; }
    void setCount(int count) { m_count = count; }
    const std::string& avatar() const { return m_avatar; }
    void setAvatar(const std::string& avatar) { m_avatar = avatar; }

    void viewDidLoad() override;

private:
    friend class ClubCodeViewControllerTestApi;

    LabelPtr addLabel(const Rect& frame, const std::string& text, double fontSize,
                      const Color& color);

    std::string m_codeUrl;
    std::string m_name;
    // Stays 0 until setCount is called; ClubDetailViewController passes the length of the record's
    // members array here.
    int m_count = 0;
    std::string m_avatar;
    ViewPtr m_card;
    ImageViewPtr m_avatarView;
    ImageViewPtr m_codeView;
};
