// What the captain, a member and a visitor can do on the team page.
#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/PhotoChoice.h"
#include "Utils/Tools/PhotoUpload.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/SignOut.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "teams/AplyTeamViewController.h"
#include "teams/TeamDetailsViewController.h"
#include "teams/TeamJoinClubViewController.h"
#include "teams/TeamMembersViewController.h"
#include "teams/TeamSloganViewController.h"
#include "teams/UpdateTeamNameViewController.h"

namespace {

constexpr int kRenameButton = 0;
constexpr int kDisbandButton = 1;
constexpr int kFirstButton = 0;

}  // namespace

// Places a 15-point "more" image button in the right bar slot and binds its tap to the given
// member function through whileAlive on a weak reference. creatUI calls this on each build, so a
// rebuild replaces both m_moreButton and the bar item.
void TeamDetailsViewController::addMoreButton(void (TeamDetailsViewController::*action)()) {
    m_moreButton = std::make_shared<Button>(Rect{0, 0, 15, 15});
    m_moreButton->setImage(Image::named("more"));
    m_moreButton->setImageEdgeInsets({0, 0, 0, 0});
    m_moreButton->addTarget(ControlEvent::TouchUpInside,
                            whileAlive(weakAs<TeamDetailsViewController>(), action));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(m_moreButton));
    // The bar is refreshed only when this screen is the top of its navigation stack.
    if (auto* navigation = navigationController();
        navigation && navigation->topViewController().get() == this)
        navigation->refreshNavigationBar();
}

// Shows an action sheet whose first title is marked destructive and whose last is the cancel
// button; the handler gets the tapped index. With three titles the cancel index is 3 - 1 = 2, so
// callers put their main action first and cancel last. The tag tells the captain's sheet (0) apart
// from the quit and apply sheets.
void TeamDetailsViewController::showSheet(std::vector<std::string> buttons, int tag,
                                          std::function<void(int)> handler) {
    auto sheet = AlertView::create("", "", std::move(buttons), AlertStyle::ActionSheet);
    sheet->setTag(tag);
    sheet->destructiveButtonIndex = 0;
    sheet->cancelButtonIndex = static_cast<int>(sheet->buttonTitles().size()) - 1;
    sheet->handler = std::move(handler);
    sheet->show();
}

// Every viewer

void TeamDetailsViewController::changeMember() {
    // Opens the members list for this team. creatUI wires this to the members row and its count
    // button for every kind of viewer.
    auto members = makeScreen<TeamMembersViewController>();
    members->setTeamId(m_teamId);
    push(members);
}

// Captain

void TeamDetailsViewController::setSlogan(const std::string& slogan) {
    // Called back by the slogan editor. It updates the kept answer so a later creatUI shows the
    // new text, and updates the label at once if the page exists.
    m_team.set("teamSlogan", slogan);
    if (m_sloganLabel)
        m_sloganLabel->setText(slogan);
}

// Called back by the rename screen. It keeps the new name in m_team, where renameTeam reads it
// next time, and shows it as the title.
void TeamDetailsViewController::setTeamName(const std::string& name) {
    m_team.set("teamName", name);
    setTitle(name);
}

void TeamDetailsViewController::changeSlogonTitle() {
    auto editor = makeScreen<TeamSloganViewController>();
    // This editor takes the id as text through description(), unlike the other screens, which take
    // the Value.
    editor->setTeamId(m_teamId.description());
    editor->setSloganBlock(
        whileAlive(weakAs<TeamDetailsViewController>(), &TeamDetailsViewController::setSlogan));
    push(editor);
}

void TeamDetailsViewController::changeClub() {
    auto chooser = makeScreen<TeamJoinClubViewController>();
    chooser->setTeamId(m_teamId);
    // When a club is chosen, its image and name replace the club fields and the page is rebuilt.
    // The old scroll view is removed first so creatUI's new one does not lie over it. m_team's
    // "teamClub" stays unchanged, so addClubContent learns of the club through m_clubName.
    chooser->setClubBlock(whileAlive(
        weakAs<TeamDetailsViewController>(),
        [](TeamDetailsViewController& self, const std::string& imageUrl, const std::string& name) {
            self.m_clubImage = imageUrl;
            self.m_clubName = name;
            if (self.m_scrollView)
                self.m_scrollView->removeFromSuperview();
            self.creatUI();
        }));
    push(chooser);
}

void TeamDetailsViewController::actionSheetDidTouch() {
    // Captain's sheet: index 0 renames, index 1 disbands, and index 2 (cancel) does nothing.
    showSheet({"修改队名", "解散战队", "取消"}, 0,
              whileAlive(weakAs<TeamDetailsViewController>(),
                         [](TeamDetailsViewController& self, int index) {
                             if (index == kRenameButton)
                                 self.renameTeam();
                             else if (index == kDisbandButton)
                                 self.destroyTeam();
                         }));
}

void TeamDetailsViewController::renameTeam() {
    auto editor = makeScreen<UpdateTeamNameViewController>();
    editor->setTeamId(m_teamId);
    // The editor is prefilled with the kept name, and setTeamName becomes its result callback.
    editor->setTeamName(m_team["teamName"].text());
    editor->setSloganBlock(
        whileAlive(weakAs<TeamDetailsViewController>(), &TeamDetailsViewController::setTeamName));
    push(editor);
}

// Posts the member parameters plus teamId to the given API path, with an optional spinner that is
// hidden on both the answer and an error. Only a received answer reaches answered, parsed by
// ResponseEnvelope. An HTTP error only hides the spinner, so callers get no call and show no hint.
void TeamDetailsViewController::postTeamRequest(const std::string& path,
                                                std::function<void(const Value&)> answered,
                                                bool spinner) {
    if (spinner)
        OVUtils::showHudWith(view());
    auto weak = weakAs<TeamDetailsViewController>();
    OVUtils::postDataWithUrl(
        AppConfig::apiURL(path),
        AccountRecord::memberParameters({{"teamId", m_teamId.description()}}), {},
        whileAlive(weak,
                   [spinner, answered](TeamDetailsViewController& self, const Bytes& bytes) {
                       if (spinner)
                           OVUtils::hideHudWith(self.view());
                       answered(ResponseEnvelope::parse(bytes));
                   }),
        whileAlive(weak,
                   [spinner](TeamDetailsViewController& self, const HttpError&) {
                       if (spinner)
                           OVUtils::hideHudWith(self.view());
                   }),
        this);
}

void TeamDetailsViewController::destroyTeam() {
    // Disbanding shows no spinner. On failure only a hint appears and the page stays. On success
    // the hint is followed by a pop to the navigation root.
    postTeamRequest("/me/teams/destroy",
                    whileAlive(weakAs<TeamDetailsViewController>(),
                               [](TeamDetailsViewController& self, const Value& answer) {
                                   if (!ResponseEnvelope::isSuccess(answer)) {
                                       OVUtils::showHint("解散失败");
                                       return;
                                   }
                                   OVUtils::showHint("解散成功");
                                   if (auto* navigation = self.navigationController())
                                       navigation->popToRootViewController(true);
                               }),
                    false);
}

// Member

void TeamDetailsViewController::actionSheetForQuitTeam() {
    // Member's sheet: index 0 quits and index 1 is cancel.
    showSheet({"退出战队", "取消"}, kQuitSheetTag,
              whileAlive(weakAs<TeamDetailsViewController>(),
                         [](TeamDetailsViewController& self, int index) {
                             if (index == kFirstButton)
                                 self.quitTeamWithBtn1();
                         }));
}

void TeamDetailsViewController::quitTeamWithBtn1() {
    postTeamRequest("/me/teams/quit",
                    whileAlive(weakAs<TeamDetailsViewController>(),
                               [](TeamDetailsViewController& self, const Value& answer) {
                                   // The service's message is shown whatever the outcome. The pop
                                   // to the root happens only on success, and only when a
                                   // navigation controller exists.
                                   auto* navigation = self.navigationController();
                                   if (navigation && ResponseEnvelope::isSuccess(answer))
                                       navigation->popToRootViewController(true);
                                   OVUtils::showHint(ResponseEnvelope::msg(answer));
                               }),
                    true);
}

// Visitor

void TeamDetailsViewController::actionSheetForApplyToInTeam() {
    // Visitor's sheet: index 0 opens the application form and index 1 is cancel.
    showSheet({"申请加入", "取消"}, kApplySheetTag,
              whileAlive(weakAs<TeamDetailsViewController>(),
                         [](TeamDetailsViewController& self, int index) {
                             if (index == kFirstButton)
                                 self.followTaWithBtn1();
                         }));
}

void TeamDetailsViewController::followTaWithBtn1() {
    // When LoginGate::check returns false, nothing is pushed.
    if (!LoginGate::check(*this))
        return;
    auto form = makeScreen<AplyTeamViewController>();
    // The form receives the team's "gameOptions" as the answer gave them, plus the team id.
    form->setArr(m_team["gameOptions"]);
    form->setTeamId(m_teamId);
    push(form);
}

// Badge

void TeamDetailsViewController::choesePhoto() {
    // m_photoRoad holds the chooser while it is in use. Its callback receives the picked image
    // together with its JPEG bytes.
    m_photoRoad = PhotoChoice::create(
        *this,
        whileAlive(weakAs<TeamDetailsViewController>(),
                   [](TeamDetailsViewController& self, const ImagePtr& image, const Bytes& jpeg) {
                       if (!self.m_badgeButton)
                           return;
                       // The badge's current normal image is saved before the picked one is shown,
                       // so the restore step in updatePhoto can put it back.
                       self.m_badgeBeforePick =
                           self.m_badgeButton->imageForState(ControlState::Normal);
                       self.m_badgeButton->setImage(image);
                       // updatePhoto uploads m_imageData, so the bytes must be stored before it is
                       // called.
                       self.m_imageData = jpeg;
                       self.updatePhoto();
                   }));
    m_photoRoad->choesePhoto();
}

// Uploads m_imageData as "team.jpg" with the member parameters and teamId. restore, passed last,
// sets the badge back to m_badgeBeforePick when called, and does nothing if the button is gone.
void TeamDetailsViewController::updatePhoto() {
    auto weak = weakAs<TeamDetailsViewController>();
    // The picked badge stays only once the service took it.
    auto restore = whileAlive(weak, [](TeamDetailsViewController& self) {
        if (self.m_badgeButton)
            self.m_badgeButton->setImage(self.m_badgeBeforePick);
    });
    PhotoUpload::send("/me/teams/avatar",
                      AccountRecord::memberParameters({{"teamId", m_teamId.description()}}),
                      "team.jpg", m_imageData, {}, restore);
}
