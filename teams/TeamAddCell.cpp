/*
 * Builds a game row: a rounded grey banner inset 10 points with a 4:1 shape, and a white
 * right-aligned name label placed inside the banner. setModel fills the banner and the label from
 * a TeamAddModel. rowHeight reserves the banner plus its margins.
 */
#include "teams/TeamAddCell.h"

#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

namespace {

double bannerWidth() {
    // The banner has a 10-point inset on each side, so a 375-point screen gives a 355-point
    // banner.
    return Window::screenSize().width - 20;
}

}  // namespace

TeamAddCell::TeamAddCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(Color::white());
    const double width = Window::screenSize().width;
    // A 355-point width gives a banner 88.75 points high.
    const double bannerHeight = bannerWidth() * 0.25;
    m_banner = make<ImageView>(Rect{10, 10, bannerWidth(), bannerHeight});
    m_banner->setBackgroundColor(Color::lightGray());
    m_banner->setCornerRadius(5);
    m_banner->setClipsToBounds(true);
    contentView()->addSubview(m_banner);

    // The label's frame is in the banner's coordinates, because it is added to the banner. It
    // takes the right half, 35 points above the banner's bottom edge.
    m_nameLabel = make<Label>(Rect{width / 2, bannerHeight - 35, width / 2 - 40, 20});
    m_nameLabel->setFont(Font::system(13));
    m_nameLabel->setTextColor(Color::white());
    m_nameLabel->setTextAlignment(TextAlignment::Right);
    m_banner->addSubview(m_nameLabel);
}

double TeamAddCell::rowHeight() {
    // This adds the banner height and the 10-point margins above and below. On a 375-point screen
    // that is 88.75 + 20 = 108.75.
    return bannerWidth() * 0.25 + 20;
}

std::shared_ptr<TeamAddCell> TeamAddCell::cellWithTableView(TableView& table) {
    // If a dequeued row of another class uses the same identifier, the cast fails and a new
    // TeamAddCell is built.
    if (auto reused =
            std::dynamic_pointer_cast<TeamAddCell>(table.dequeueReusableCell(kReuseIdentifier)))
        return reused;
    return std::make_shared<TeamAddCell>();
}

void TeamAddCell::setModel(const TeamAddModelPtr& model) {
    m_model = model;
    const TeamAddModel empty;
    // A null model falls back to an empty one, so a reused row is still cleared.
    const TeamAddModel& game = model ? *model : empty;
    ImageCache::setImage(m_banner, game.gameThumbnailUrl.text(), Image::named("no-picture"));
    m_nameLabel->setText(game.gameName.text());
}
