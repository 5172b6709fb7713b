/*
 * Builds a team request row once, with sample texts laid out against the screen width; setModel
 * then overwrites the picture, title and date from a request model. The button carries "同意" for
 * Normal and "已同意" for Selected. Tapping it calls clik, which hands the row to onAgree, so the
 * list decides what agreeing does and can read the row's model.
 */
#include "social/MessageCell.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

namespace {
// The one dark text colour. setModel also uses it to restore the title of an unread request on a
// reused row.
const Color kText = Color::rgb(32, 32, 32);
}  // namespace

MessageCell::MessageCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {
    configUI();
}

void MessageCell::configUI() {
    const double width = Window::screenSize().width;
    const ViewPtr content = contentView();
    imgV = std::make_shared<ImageView>();
    OVUtils::imageView(imgV, {10, 10, 70, 70}, Image::named("icon"), 0, content);
    titleLabel = std::make_shared<Label>();
    OVUtils::labelWithLabel(titleLabel, {90, 10, width - 100, 14}, "星辰电竞俱乐部", kText, 17,
                            content);
    contentLabel = std::make_shared<Label>();
    OVUtils::labelWithLabel(contentLabel, {90, 40, width - 144, 20}, "邀请您加入战队", kText, 14,
                            content);
    btn = std::make_shared<Button>();
    // The helper gets no title; the per-state titles and colours are set below instead.
    OVUtils::buttonWithBtn(btn, {width - 54, 40, 44, 20}, 0, Color::rgb(102, 102, 102), 15, content,
                           std::nullopt);
    btn->setTitle("同意", ControlState::Normal);
    btn->setTitleColor(Color::rgb(234, 97, 32), ControlState::Normal);
    btn->setTitle("已同意", ControlState::Selected);
    btn->setTitleColor(Color::rgb(102, 102, 102), ControlState::Selected);
    btn->setContentHorizontalAlignment(TextAlignment::Left);
    btn->setBackgroundColor(Color::clear());
    btn->setUserInteractionEnabled(true);
    // The button belongs to this row, so the row outlives its action.
    btn->addTarget(ControlEvent::TouchUpInside, [this] { clik(); });
    // The list answer names no inviter.
    inviteLabel = std::make_shared<Label>();
    OVUtils::labelWithLabel(inviteLabel, {90, 66, width - 90, 20}, "", kText, 14, content);
}

void MessageCell::setModel(const SysApplyModelPtr& model) {
    m_model = model;
    // A null model is stored, but the labels keep whatever they showed before.
    if (!model)
        return;
    ImageCache::setImage(imgV, model->thumbnailUrl.text());
    titleLabel->setText(model->requestTitle.text());
    // "read" is compared as text, so only a value whose text is "1" greys the title. For example,
    // "0" or an empty value keeps the dark colour.
    titleLabel->setTextColor(model->read.text() == "1" ? Color::gray() : kText);
    contentLabel->setText(model->requestDate.text());
}

void MessageCell::clik() {
    // When the list has set no onAgree, a tap does nothing.
    if (onAgree)
        onAgree(*this);
}
