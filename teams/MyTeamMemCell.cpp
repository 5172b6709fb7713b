/*
 * Builds a member row's views once in the constructor and refills them in setModel, so one cell
 * can be reused for any member. cellWithTableView hands back a dequeued cell of this type or a new
 * one. setModel resets every view from the model, or from a default-constructed model when given
 * null, so nothing from a previous member stays on screen.
 */
#include "teams/MyTeamMemCell.h"

#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"
#include "teams/TeamScreenParts.h"

MyTeamMemCell::MyTeamMemCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {
    const double width = Window::screenSize().width;
    auto content = contentView();
    const Color secondary = Color::hex(TeamScreenParts::kSecondaryColor);

    m_avatar = make<ImageView>(Rect{10, 10, 70, 70});
    content->addSubview(m_avatar);
    m_nickname = make<Label>(Rect{90, 10, width - 200, 25});
    m_nickname->setFont(Font::system(18));
    m_nickname->setTextColor(Color::hex(TeamScreenParts::kTextColor));
    content->addSubview(m_nickname);
    m_position = make<Label>(Rect{width - 100, 10, 90, 25});
    m_position->setFont(Font::system(15));
    m_position->setTextColor(secondary);
    m_position->setTextAlignment(TextAlignment::Right);
    content->addSubview(m_position);

    m_gender = make<ImageView>(Rect{90, 40, 40, 17.5});
    m_gender->setImage(Image::named("man"));
    content->addSubview(m_gender);
    // The age label sits inside the gender badge at x 20, white over the badge image, and shrinks
    // its font to fit 20 points.
    m_age = make<Label>(Rect{20, 3, 20, 14});
    m_age->setFont(Font::system(13));
    m_age->setTextColor(Color::white());
    m_age->adjustsFontSizeToFitWidth = true;
    m_gender->addSubview(m_age);

    for (std::size_t i = 0; i < kGameIcons; ++i) {
        // Icons start at x 140, just right of the 40-wide badge at 90, at a 27.5 pitch: 140, 167.5
        // and 195.
        m_games[i] = make<ImageView>(Rect{140 + 27.5 * static_cast<double>(i), 40, 17.5, 17.5});
        m_games[i]->setCornerRadius(3);
        m_games[i]->setClipsToBounds(true);
        content->addSubview(m_games[i]);
    }
    m_desc = make<Label>(Rect{90, 60, width - 100, 20});
    m_desc->setFont(Font::system(15));
    m_desc->setTextColor(secondary);
    content->addSubview(m_desc);
}

std::shared_ptr<MyTeamMemCell> MyTeamMemCell::cellWithTableView(TableView& table) {
    // A dequeued cell of another class fails the cast, and a new cell is made instead.
    if (auto reused =
            std::dynamic_pointer_cast<MyTeamMemCell>(table.dequeueReusableCell(kReuseIdentifier)))
        return reused;
    return std::make_shared<MyTeamMemCell>();
}

void MyTeamMemCell::setModel(const TeamDtailModelPtr& model) {
    m_model = model;
    // A null model reads from this empty one, so every view is still set.
    const TeamDtailModel empty;
    const TeamDtailModel& member = model ? *model : empty;
    ImageCache::setImage(m_avatar, member.avatar.text(), Image::named("no-picture"));
    m_nickname->setText(member.nickname.text());
    m_position->setText(member.postion.text());
    // Any gender but "f" shows what a new row shows, never the row's last member's.
    m_gender->setImage(Image::named(member.gender.text() == "f" ? "woman" : "man"));
    m_age->setText(member.age.text());
    // A gameItems value that isn't an array counts as no games.
    const auto games = member.gameItems.isArray() ? member.gameItems.items() : std::vector<Value>{};
    for (std::size_t i = 0; i < kGameIcons; ++i) {
        // Icons past the list are hidden and given an empty url; games past the third are ignored.
        // Example: two games show icons 0 and 1 and hide icon 2.
        const bool shown = i < games.size();
        m_games[i]->setHidden(!shown);
        ImageCache::setImage(m_games[i], shown ? games[i].text() : std::string(), nullptr);
    }
    m_desc->setText(member.desc.text());
}
