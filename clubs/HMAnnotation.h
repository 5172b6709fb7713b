/*
 * A plain holder of a map pin's coordinate, title and subtitle; each setter stores the value that
 * the matching accessor returns to the map.
 */
#pragma once

#include <string>

#include "platform/device/MapView.h"

// The pin of a club's place on the map.
class HMAnnotation : public MapAnnotation {
public:
    Location coordinate() const override { return m_coordinate; }
    void setCoordinate(const Location& coordinate) { m_coordinate = coordinate; }
    std::string title() const override { return m_title; }
    void setTitle(const std::string& title) { m_title = title; }
    std::string subtitle() const override { return m_subtitle; }
    void setSubtitle(const std::string& subtitle) { m_subtitle = subtitle; }

private:
    // Stays default-constructed until setCoordinate is called.
    Location m_coordinate;
    std::string m_title;
    std::string m_subtitle;
};
