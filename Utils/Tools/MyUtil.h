#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Color.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

// Label factories (most sized to their text) and small date helpers.
class MyUtil {
public:
    // Title, colour and font are set only when given; a line count of 0 is not
    // applied (the label keeps one line).
    static LabelPtr createLabelFrame_title_textColor(const Rect& frame,
                                                     const std::optional<std::string>& title,
                                                     const std::optional<Color>& textColor,
                                                     const std::optional<Font>& font,
                                                     TextAlignment alignment, int numberOfLines);
    // Black, left-aligned, one line.
    static LabelPtr createLabelFrame_title_font(const Rect& frame,
                                                const std::optional<std::string>& title,
                                                const std::optional<Font>& font);
    // A label of the given width, as high as the text needs (any number of lines).
    static LabelPtr createLabelByString_andByFont_andByWidth(const std::string& text,
                                                             const Font& font, double width,
                                                             Point origin, TextAlignment alignment);
    // A label of the given height, as wide as the text needs.
    static LabelPtr createLabelByString_andByFont_andByHeight(const std::string& text,
                                                              const Font& font, double height,
                                                              Point origin,
                                                              TextAlignment alignment);

    static ImageViewPtr createImageViewFrame(const Rect& frame, const std::string& imageName);
    static std::shared_ptr<TextField> creatTextField(const Rect& frame,
                                                     const std::optional<std::string>& placeholder);

    // Hours between two "HH:mm" times, "%.2f".
    static std::string getStartTime(const std::string& start, const std::string& end);
    // Whole days between two "yyyy-MM-dd" dates, "%d".
    static std::string getStartDate(const std::string& start, const std::string& end);
    // How many days named `weekday` ("星期日" ... "星期六") fall from the start date on
    // (see the .cpp for the counting rule); "%ld".
    static std::string featureWeekdayWithStartDate(const std::string& start, const std::string& end,
                                                   const std::string& weekday);
    // 32 lower-case hexadecimal digits of the text's MD5.
    static std::string md5(const std::string& text);
};
