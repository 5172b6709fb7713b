/*
 * Shows the member's points. The header carries the total under a coin image, and the table lists
 * the point records one per row. viewDidLoad builds the table and header first, because showAnswer
 * writes into m_totalLabel and m_tableView, and then asks "/user/points" with the member's
 * parameters behind a progress indicator. A successful answer sets the total and appends the "phs"
 * records as ScoreModel objects. A failed answer shows a hint and leaves the screen as it was.
 */
#include "profile/MyScoreViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/AssignToObject.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/ProfileColors.h"
#include "profile/ScoreCell.h"

void MyScoreViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    configUI();
    setTitle("我的积分");
    loadDataWithisRemove(true);
}

void MyScoreViewController::configUI() {
    const Size screen = Window::screenSize();
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->setRowHeight(85);
    m_tableView->setTableFooterView(View::create());
    m_tableView->setTableHeaderView(makeHeader());
    m_tableView->dataSource = as<MyScoreViewController>();
    m_tableView->delegate = as<MyScoreViewController>();
    view()->addSubview(m_tableView);
}

ViewPtr MyScoreViewController::makeHeader() {
    const double width = Window::screenSize().width;
    // The header is half the screen width high; for example, a 375-point width gives 187.5 points.
    auto header = View::create({0, 0, width, width / 2});
    header->setBackgroundColor(ProfileColors::accent());

    auto money = make<ImageView>(Rect{0, 0, width / 4, width / 4});
    money->setBackgroundColor(Color::rgb(0, 255, 0));
    money->setImage(Image::named("money"));
    // The coin is a quarter of the width high and centred at width/8+10, so its top sits 10 points
    // down.
    money->setCenter({width / 2, width / 8 + 10});
    header->addSubview(money);

    m_totalLabel = make<Label>(Rect{0, 0, 100, 30});
    // The 100-point label centred 50 points left of the middle ends exactly at the centre line,
    // and right alignment puts the number against the "积分" unit, which starts at width/2.
    m_totalLabel->setCenter({width / 2 - 50, width / 4 + 30});
    m_totalLabel->setTextColor(Color::white());
    m_totalLabel->setFont(Font::system(35));
    m_totalLabel->setTextAlignment(TextAlignment::Right);
    header->addSubview(m_totalLabel);

    auto unit = make<Label>(Rect{0, 0, 40, 30});
    unit->setCenter({width / 2 + 20, width / 4 + 30});
    unit->setText("积分");
    unit->setTextColor(Color::white());
    unit->setFont(Font::system(16));
    header->addSubview(unit);
    return header;
}

void MyScoreViewController::loadDataWithisRemove(bool) {
    OVUtils::showHudWith(view());
    auto weak = weakAs<MyScoreViewController>();
    OVUtils::postDataWithUrl(AppConfig::apiURL("/user/points"), AccountRecord::memberParameters(),
                             {},
                             whileAlive(weak,
                                        [](MyScoreViewController& self, const Bytes& bytes) {
                                            // The indicator is hidden on both paths, before the
                                            // answer is checked.
                                            OVUtils::hideHudWith(self.view());
                                            self.showAnswer(ResponseEnvelope::parse(bytes));
                                        }),
                             whileAlive(weak, [](MyScoreViewController& self, const HttpError&) {
                                 OVUtils::hideHudWith(self.view());
                             }));
}

void MyScoreViewController::showAnswer(const Value& answer) {
    if (!ResponseEnvelope::isSuccess(answer)) {
        OVUtils::showHint("获取积分信息失败");
        return;
    }
    // A missing or null total shows nothing rather than "<null>".
    m_total = answer["points"].text();
    m_totalLabel->setText(m_total);
    // Called on every successful answer, just before customModelsOf converts the records.
    ScoreModel::registerKeys();
    // Appended, never cleared, so rows accumulate in the order the answers bring them.
    for (auto& record : AssignToObject::customModelsOf<ScoreModel>(
             ScoreModel::kClassName, ResponseEnvelope::arrayOf(answer["phs"]))) {
        m_records.push_back(std::move(record));
    }
    m_tableView->reloadData();
}

int MyScoreViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_records.size());
}

TableViewCellPtr MyScoreViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ScoreCell>(
        table.dequeueReusableCell(ScoreCell::kReuseIdentifier));
    if (!cell)
        cell = make<ScoreCell>();
    cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    // at() throws for a row past m_records; numberOfRows keeps rows within its size.
    cell->setModel(m_records.at(static_cast<std::size_t>(path.row)));
    return cell;
}

void MyScoreViewController::didSelectRow(TableView& table, const IndexPath& path) {
    // This only clears the highlight; a row opens nothing.
    table.deselectRow(path, false);
}
