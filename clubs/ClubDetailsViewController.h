#pragma once

#include <memory>
#include <string>

#include "clubs/ClubPhotoStrip.h"
#include "platform/foundation/Value.h"
#include "platform/render/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/ShareSheet.h"

// One club: picture, badges, stars and address, the way to its events, activities
// and teams, its photos, description and members. Members share and follow it
// from the navigation bar.
class ClubDetailsViewController : public ViewController,
                                  public ShareSheetDelegate,
                                  public AlertViewDelegate {
public:
    std::string className() const override { return "ClubDetailsViewController"; }

    const Value& clubId() const { return m_clubId; }
    void setClubId(const Value& clubId) { m_clubId = clubId; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void loadData();
    void creatUI();
    void creatNav();
    void subHeaderV();
    void subcategV();
    void subimgdV();
    void subcontentV();
    void submemberV();
    void addPDRefresh();

    // Actions.
    void shareClick();
    void collectionClick();
    void jumpToLocation();
    void envetDetails();
    void activeDetails();
    void teamsDetails();
    void jumpToImgDetail(const ButtonPtr& photo);
    void jumpToClubContent();
    void jumpToMembers();

    void onShareButton(int index) override;
    // The image name is not used: the card's thumbnail comes from the club's share data.
    void sharedByWeChatWithImage(const std::string& imageName, int scene);
    void alertView(AlertView& alert, int buttonIndex);
    void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) override {
        alertView(alert, buttonIndex);
    }

    // A new image of the same point size at one pixel per point, the source drawn
    // at `scale` of its size into the top-left corner, the rest transparent.
    static ImagePtr imageCompressWithSimple(const ImagePtr& image, float scale);

    // What the page was built from, and its parts (none before the load).
    const Value& clubRecord() const { return m_club; }
    const Value& photoArr() const { return m_photoArr; }
    const Value& memberArr() const { return m_memberArr; }
    int level() const { return m_level; }

private:
    friend class ClubDetailsViewControllerTestApi;

    // The sign-in prompt, answered by alertView().
    void showSignInPrompt();
    void push(const ViewControllerPtr& screen, bool hidesBottomBar);
    std::string recordText(const std::string& key) const;
    ImageViewPtr addImageView(const ViewPtr& parent, const Rect& frame,
                              const std::string& imageName);
    LabelPtr addLabel(const ViewPtr& parent, const Rect& frame, const std::string& text,
                      double fontSize, const Color& color);
    ViewPtr addSection(const Rect& frame, const std::string& title, double arrowY,
                       void (ClubDetailsViewController::*action)());
    void addSeparator(const ViewPtr& parent, double y);

    Value m_clubId;
    Value m_club;
    Value m_photoArr;
    Value m_memberArr;
    int m_level = 0;
    ScrollViewPtr m_scrollView;
    ViewPtr m_headerView;
    ViewPtr m_categoryView;
    ClubPhotoStripPtr m_photoStrip;
    ViewPtr m_contentSection;
    ViewPtr m_memberSection;
    ImageViewPtr m_clubImageView;
    ImageViewPtr m_approvedBadge;
    ImageViewPtr m_top500Badge;
    ImageViewPtr m_starView;
    ButtonPtr m_locationButton;
    ButtonPtr m_shareButton;
    ButtonPtr m_followButton;
};
