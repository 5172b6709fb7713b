#pragma once

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "profile/AttendanceModel.h"

// "我要签到": the daily check-in button over a picture and the list of check-ins.
class AttendanceController : public ViewController,
                             public TableViewDataSource,
                             public TableViewDelegate {
public:
    std::string className() const override { return "AttendanceController"; }
    void viewDidLoad() override;

    // Today in the device's time zone, as the record stores check-in days.
    static std::string today();
    // Whether a stored "lastAttenDate" (a day, or a day and a time) is today.
    static bool isToday(const std::string& lastAttenDate);

    // The button's look and whether it takes taps, from the stored day.
    void isAttendance();
    // Loads the check-ins; the flag changes nothing.
    void loadDataWithisRemove(bool isRemove);
    void clickAttendanceWithButton(Button& button);

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class AttendanceControllerTestApi;

    void configUI();
    void showDone();
    void removeEmptyPicture();
    void showList(const Value& answer);

    std::vector<AttendanceModelPtr> m_records;
    TableViewPtr m_tableView;
    ImageViewPtr m_header;
    ButtonPtr m_button;
    ImageViewPtr m_empty;
};
