/*
 * Builds a fixed team row once, in the constructor: a picture, a sample name and slogan, two
 * badge-and-figure pairs, and a horizontally scrolling strip of placeholder portraits. Only the
 * picture depends on data: setModel loads the model's avatar into it, and every other view keeps
 * its built-in text and images.
 */
#include "teams/JoinedTeamCell.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace {
const Color kGrey = Color::hex(0x666666);

// The view isn't kept anywhere but in the parent, so it can't be changed after creation.
void addImage(const ViewPtr& parent, const Rect& frame, const std::string& name) {
    auto image = std::make_shared<ImageView>(frame);
    image->setImage(Image::named(name));
    parent->addSubview(image);
}
}  // namespace

JoinedTeamCell::JoinedTeamCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    creatUI();
}

void JoinedTeamCell::creatUI() {
    const double width = Window::screenSize().width;
    auto content = contentView();
    m_picture = std::make_shared<ImageView>(Rect{10, 10, 80, 80});
    m_picture->setImage(Image::named("icon"));
    content->addSubview(m_picture);

    // Each label is made fresh and kept only by the content view.
    OVUtils::labelWithLabel(std::make_shared<Label>(), {100, 10, width - 140, 22}, "熊猫战队",
                            Color::black(), 18, content);
    addImage(content, {width - 30, 10, 20, 20}, "lol");
    OVUtils::labelWithLabel(std::make_shared<Label>(), {100, 40, width - 110, 20},
                            "我想,我能,我精彩!", kGrey, 15, content);
    addImage(content, {100, 70, 40, 17.5}, "yyz(2)");
    OVUtils::labelWithLabel(std::make_shared<Label>(), {145, 70, 40, 17.5}, "30%", kGrey, 13,
                            content);
    addImage(content, {190, 70, 40, 17.5}, "player_jifen(1)");
    OVUtils::labelWithLabel(std::make_shared<Label>(), {235, 70, 40, 17.5}, "300", kGrey, 13,
                            content);

    auto strip = std::make_shared<ScrollView>(Rect{0, 100, width, 55});
    for (int i = 0; i < kSamplePortraits; ++i) {
        // A 40-point square with corner radius 20 and clipping shows as a circle.
        auto portrait = std::make_shared<ImageView>(Rect{10 + 50.0 * i, 7.5, 40, 40});
        portrait->setImage(Image::named("no-picture"));
        portrait->setCornerRadius(20);
        portrait->setClipsToBounds(true);
        strip->addSubview(portrait);
    }
    // The last of 9 portraits starts at x 410 and ends at 450; a content width of 460 leaves a
    // 10-point margin after it, and the strip scrolls on screens narrower than that.
    strip->setContentSize({10 + 50.0 * kSamplePortraits, 55});
    content->addSubview(strip);
}

void JoinedTeamCell::setModel(const TeamModelPtr& model) {
    m_model = model;
    // A null model passes an empty url, with "no-picture" as the placeholder image.
    ImageCache::setImage(m_picture, model ? model->avatarUrl.text() : "",
                         Image::named("no-picture"));
}
