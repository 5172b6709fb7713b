/*
 * Loads the member's system messages once and shows each as a fixed-height row with title and body
 * labels. fetchSystemMessage asks for page m_page, turns the answer's "data" into MessageModel
 * objects, stores them and only then builds the table. Each label's colour comes from the
 * message's read flag.
 */
#include "social/SystemMessageViewController.h"

#include <optional>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AssignToObject.h"
#include "Utils/Tools/ScreenRequest.h"
#include "platform/ui/Window.h"

namespace {
// Read messages fade; only the numbers 0 and 1 choose a colour.
std::optional<Color> colourOfRead(const Value& read) {
    // A read flag sent as text, such as "1", leaves the labels' default colour.
    if (!read.isNumber())
        return std::nullopt;
    if (read == Value(0))
        return Color::rgb(102, 102, 102);
    if (read == Value(1))
        return Color::rgb(221, 221, 221);
    return std::nullopt;
}
}  // namespace

void SystemMessageViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Registered before the fetch, whose answer is turned into MessageModel objects.
    MessageModel::registerKeys();
    m_page = 0;
    m_messageArray.clear();
    view()->setBackgroundColor(Color::white());
    fetchSystemMessage();
}

void SystemMessageViewController::fetchSystemMessage() {
    ScreenRequest::get<SystemMessageViewController>(
        *this, "/me/messages", AccountRecord::memberParameters({{"page", m_page}}),
        [](SystemMessageViewController& self, const Value& answer) {
            self.setMessageArray(AssignToObject::customModelsOf<MessageModel>(
                MessageModel::kClassName, answer["data"]));
            // The table is built after the list is set, so its first row count already reflects
            // the answer.
            self.createTableView();
        });
}

void SystemMessageViewController::createTableView() {
    const Size screen = Window::screenSize();
    m_tableView = std::make_shared<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->dataSource = as<SystemMessageViewController>();
    m_tableView->delegate = as<SystemMessageViewController>();
    m_tableView->setTableFooterView(std::make_shared<View>());
    view()->addSubview(m_tableView);
}

int SystemMessageViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_messageArray.size());
}

double SystemMessageViewController::heightForRow(TableView&, const IndexPath&) {
    return 66;
}

TableViewCellPtr SystemMessageViewController::cellForRow(TableView&, const IndexPath& path) {
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle);
    // An out-of-range row gets a blank cell.
    if (path.row < 0 || path.row >= static_cast<int>(m_messageArray.size()))
        return cell;
    const MessageModel& message = *m_messageArray[static_cast<std::size_t>(path.row)];
    const double width = Window::screenSize().width;
    // The title takes y 5 to 35 and the body y 35 to 65, which fits the 66-point row; both start
    // at x 12.5 and are as wide as the screen.
    auto title = std::make_shared<Label>(Rect{12.5, 5, width, 30});
    title->setText(message.msgTitle.text());
    auto body = std::make_shared<Label>(Rect{12.5, 35, width, 30});
    body->setText(message.msgBody.text());
    // With no colour chosen, the labels keep their default text colour.
    if (const auto colour = colourOfRead(message.read)) {
        title->setTextColor(*colour);
        body->setTextColor(*colour);
    }
    // On the cell itself, over its content view.
    cell->addSubview(title);
    cell->addSubview(body);
    return cell;
}
