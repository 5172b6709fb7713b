/*
 * Declares the check-in row cell, which lays itself out and is filled through setModel.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "profile/AttendanceModel.h"

// A check-in row: avatar, name, the member's line, the time and a "已签到" badge.
class AttendanceCell : public TableViewCell {
public:
    // AttendanceController dequeues with this same string, and the default constructor uses it, so
    // reused cells match.
    static constexpr const char* kReuseIdentifier = "attendnce";

    explicit AttendanceCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "AttendanceCell"; }

    const AttendanceModelPtr& model() const { return m_model; }
    void setModel(const AttendanceModelPtr& model);

private:
    friend class AttendanceCellTestApi;

    void configUI();

    AttendanceModelPtr m_model;
    ImageViewPtr m_avatar;
    LabelPtr m_name;
    LabelPtr m_desc;
    LabelPtr m_time;
};
