/*
 * One level of a three-level place chooser, chosen by m_displayType: the province level reads the
 * bundled "add.plist" list, and each lower level shows the list handed to it by the level above.
 * Tapping a province or city row pushes a new screen that carries the names chosen so far, that
 * row's "cities" or "districts" list and the editor link. The district level marks one row, asks
 * for confirmation, posts the place and, once the answer is a success, stores it under "place" and
 * pops back to the profile editor. placeText builds the text for both the alert and the stored
 * value.
 */
#include "profile/AddressViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/EditViewController.h"

namespace {

constexpr const char* kCellIdentifier = "cityCell";
enum Level { kProvince = 0, kCity = 1, kDistrict = 2 };

// Drops elements that are not dictionaries, so every row can be read for "name", "cities" and
// "districts".
Value dictionariesOf(const Value& list) {
    Value rows = Value::array();
    const Value items = ResponseEnvelope::arrayOf(list);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].isDictionary())
            rows.append(items[i]);
    }
    return rows;
}

}  // namespace

void AddressViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    configureData();
    configureViews();
}

// Only the province level loads from the bundle; the city and district levels need setCitys or
// setAreas called before the view loads.
void AddressViewController::configureData() {
    if (m_displayType == kProvince)
        m_provinces = PropertyList::read(Bundle::pathForResource("add", "plist"));
    const Value& list = m_displayType == kProvince ? m_provinces
                        : m_displayType == kCity   ? m_citys
                                                   : m_areas;
    m_rows = dictionariesOf(list);
}

const Value& AddressViewController::rows() const {
    return m_rows;
}

void AddressViewController::configureViews() {
    view()->setBackgroundColor(Color::white());
    auto weak = weakAs<AddressViewController>();
    // Cancel appears only on the province level and confirm only on the district level; the city
    // level gets neither button.
    if (m_displayType == kProvince)
        navigationItem().setLeftBarButtonItem(
            BarButtonItem::withTitle("取消", whileAlive(weak, &AddressViewController::cancel)));
    if (m_displayType == kDistrict)
        navigationItem().setRightBarButtonItem(
            BarButtonItem::withTitle("确定", whileAlive(weak, &AddressViewController::submit)));
    const Size screen = Window::screenSize();
    // The table is as wide as the screen and 64 points shorter than it.
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->dataSource = weak;
    m_tableView->delegate = weak;
    m_tableView->setTableFooterView(View::create({}));
    view()->addSubview(m_tableView);
}

int AddressViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(rows().size());
}

TableViewCellPtr AddressViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell)
        cell = make<TableViewCell>(TableViewCellStyle::Default, kCellIdentifier);
    cell->textLabel()->setText(rows()[path.row]["name"].text());
    // On the district level the image marks whether this row is the chosen one, so a reused cell
    // gets the right mark; the other levels show a disclosure arrow because a tap opens the next
    // level.
    if (m_displayType == kDistrict) {
        cell->setAccessoryType(TableViewCellAccessory::None);
        cell->imageView()->setImage(
            Image::named(m_selectedIndexPath == path ? "checked" : "unchecked"));
    } else {
        cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    }
    return cell;
}

void AddressViewController::didSelectRow(TableView& table, const IndexPath& path) {
    const Value row = rows()[path.row];
    const std::string name = row["name"].text();
    if (m_displayType == kDistrict) {
        // The old path is kept before it is overwritten so its cell can be unmarked; only rows the
        // table returns a cell for are updated here, and any other row gets its mark from
        // cellForRow when it is drawn.
        const auto before = m_selectedIndexPath;
        m_selectedArea = name;
        m_selectedIndexPath = path;
        if (auto cell = before ? table.cellForRow(*before) : nullptr)
            cell->imageView()->setImage(Image::named("unchecked"));
        if (auto cell = table.cellForRow(path))
            cell->imageView()->setImage(Image::named("checked"));
        return;
    }
    // The new screen starts with this screen's province, so a district level opened from a city
    // level still knows the province; the province level then replaces it with the tapped name.
    auto next = makeScreen<AddressViewController>();
    next->setSelectedProvince(m_selectedProvince);
    if (m_displayType == kProvince) {
        m_selectedProvince = name;
        next->setDisplayType(kCity);
        next->setCitys(row["cities"]);
        next->setSelectedProvince(name);
    } else {
        m_selectedCity = name;
        next->setDisplayType(kDistrict);
        next->setAreas(row["districts"]);
        next->setSelectedCity(name);
    }
    // The editor link is passed down unchanged through every level.
    next->setEditVC(m_editVC);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(next, true);
}

void AddressViewController::cancel() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

// With province P, city C and area D this gives "P-C-D"; with no rows it gives "P-C", and with
// rows but no area chosen it gives "P-C-".
std::string AddressViewController::placeText() const {
    // A city without districts is its province and city.
    if (rows().empty())
        return m_selectedProvince + "-" + m_selectedCity;
    return m_selectedProvince + "-" + m_selectedCity + "-" + m_selectedArea.value_or("");
}

void AddressViewController::submit() {
    // A city with districts waits for one.
    if (!rows().empty() && !m_selectedArea) {
        OVUtils::showHint("请选择区县");
        return;
    }
    // "提交" is index 0 and "取消" index 1, matching kSubmitButton and kCancelButton; the handler is
    // bound through whileAlive, so a tap after this screen is gone does nothing.
    m_confirmAlert = AlertView::create("选择地址", placeText(), {"提交", "取消"});
    m_confirmAlert->cancelButtonIndex = kSubmitButton;
    m_confirmAlert->handler = whileAlive(weakAs<AddressViewController>(),
                                         &AddressViewController::alertViewClickedButtonAtIndex);
    m_confirmAlert->show();
}

// "取消" returns to the editor without sending anything; any other index than the two buttons is
// ignored.
void AddressViewController::alertViewClickedButtonAtIndex(int buttonIndex) {
    if (buttonIndex == kCancelButton) {
        backToEditor();
        return;
    }
    if (buttonIndex != kSubmitButton)
        return;
    // The text is computed now and captured by value, so the stored place is the one the alert
    // showed.
    const std::string place = placeText();
    // A missing district is sent as an empty string. An answer that is not a success leaves the
    // screen as it is, with no message, and no handler is given for transport errors.
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/user/address"),
        AccountRecord::memberParameters({{"province", m_selectedProvince},
                                         {"city", m_selectedCity},
                                         {"district", m_selectedArea.value_or("")}}),
        {},
        [place, back = whileAlive(weakAs<AddressViewController>(),
                                  &AddressViewController::backToEditor)](const Bytes& bytes) {
            if (!ResponseEnvelope::isSuccess(ResponseEnvelope::parse(bytes)))
                return;
            // The service holds the place now, whether or not this screen is still there.
            OVUtils::setPlistWithObject(Value(place), "place");
            back();
        },
        {});
}

// Pops to the first EditViewController in the stack's order; without one it pops to the root, and
// without a navigation controller it does nothing.
void AddressViewController::backToEditor() {
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    for (const auto& screen : navigation->viewControllers()) {
        if (std::dynamic_pointer_cast<EditViewController>(screen)) {
            navigation->popToViewController(screen.get(), true);
            return;
        }
    }
    navigation->popToRootViewController(true);
}
