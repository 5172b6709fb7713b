#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class PhotoChoice;

// "信息编辑": the member's avatar, nickname, gender, birthday, place and
// signature as the record holds them, and the way to the competition card. The
// avatar, gender and birthday are changed here; the other rows open their editors.
// The rows are read afresh each time the screen comes into view.
class EditViewController : public ViewController,
                           public TableViewDataSource,
                           public TableViewDelegate {
public:
    static constexpr double kDatePanelHeight = 230;

    std::string className() const override { return "EditViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void drawTableView();

    void datePickerValueChanged();
    void compteleTouch();
    void cancelTouch();

    int numberOfSections(TableView&) override { return static_cast<int>(m_titles.size()); }
    int numberOfRows(TableView&, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView&, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class EditViewControllerTestApi;

    std::shared_ptr<AlertView> photoAlert() const;
    void setUp();
    void push(const ViewControllerPtr& screen);
    void choosePhoto();
    void uploadAvatar(const Bytes& jpeg);
    void chooseSex();
    void sendSex(const std::string& sex);
    void showDatePanel();
    void sendBirthday(const std::string& day);

    std::vector<std::vector<std::string>> m_titles;
    std::optional<std::string> m_name;
    std::optional<std::string> m_sign;
    std::string m_sex;
    std::string m_selectDate;
    std::shared_ptr<PhotoChoice> m_photoRoad;
    std::shared_ptr<AlertView> m_sexAlert;
    ViewPtr m_dateView;
    DatePickerPtr m_datePicker;
    std::shared_ptr<TableView> m_tableView;
};
