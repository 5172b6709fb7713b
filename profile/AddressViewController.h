#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class EditViewController;

// One level of the place chooser: provinces (0), the cities of the chosen province
// (1) or the districts of the chosen city (2), from the app's place list. Each
// level pushes the next; the district level sends the place and, once the service
// took it, stores "province-city-district" and returns to the profile editor.
class AddressViewController : public ViewController,
                              public TableViewDataSource,
                              public TableViewDelegate {
public:
    std::string className() const override { return "AddressViewController"; }
    void viewDidLoad() override;

    int displayType() const { return m_displayType; }
    void setDisplayType(int displayType) { m_displayType = displayType; }
    const Value& provinces() const { return m_provinces; }
    const Value& citys() const { return m_citys; }
    void setCitys(const Value& citys) { m_citys = citys; }
    const Value& areas() const { return m_areas; }
    void setAreas(const Value& areas) { m_areas = areas; }
    const std::string& selectedProvince() const { return m_selectedProvince; }
    void setSelectedProvince(const std::string& name) { m_selectedProvince = name; }
    const std::string& selectedCity() const { return m_selectedCity; }
    void setSelectedCity(const std::string& name) { m_selectedCity = name; }
    const std::optional<std::string>& selectedArea() const { return m_selectedArea; }
    const std::optional<IndexPath>& selectedIndexPath() const { return m_selectedIndexPath; }
    void setEditVC(std::weak_ptr<EditViewController> editVC) { m_editVC = std::move(editVC); }

    void configureData();
    void configureViews();
    void cancel();
    void submit();
    void alertViewClickedButtonAtIndex(int buttonIndex);

    int numberOfRows(TableView&, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

    static constexpr int kSubmitButton = 0;
    static constexpr int kCancelButton = 1;

private:
    friend class AddressViewControllerTestApi;

    // The rows of this level: the elements of its list that are dictionaries.
    const Value& rows() const;
    std::string placeText() const;
    void backToEditor();

    int m_displayType = 0;
    Value m_provinces;
    Value m_citys;
    Value m_areas;
    Value m_rows;
    std::string m_selectedProvince;
    std::string m_selectedCity;
    std::optional<std::string> m_selectedArea;
    std::optional<IndexPath> m_selectedIndexPath;
    std::weak_ptr<EditViewController> m_editVC;
    std::shared_ptr<AlertView> m_confirmAlert;
    std::shared_ptr<TableView> m_tableView;
};
