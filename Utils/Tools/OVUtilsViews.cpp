/*
 * Helpers that configure a caller-made label, image view or button in one call and add it to the
 * parent when a parent is given. A null view makes the call do nothing. The file also builds a
 * small white navigation button, a stretchable image with caps of half its size, and the
 * placeholder text for fields that have no value.
 */
#include "Utils/Tools/OVUtils.h"

void OVUtils::labelWithLabel(const LabelPtr& label, const Rect& frame, const std::string& text,
                             const Color& textColor, double fontSize, const ViewPtr& parent) {
    if (!label) {
        return;
    }
    label->setFrame(frame);
    label->setTextColor(textColor);
    label->setFont(Font::system(fontSize));
    label->setText(text);
    if (parent) {
        parent->addSubview(label);
    }
}

void OVUtils::imageView(const ImageViewPtr& imageView, const Rect& frame, const ImagePtr& image,
                        double cornerRadius, const ViewPtr& parent) {
    if (!imageView) {
        return;
    }
    imageView->setFrame(frame);
    imageView->setCornerRadius(cornerRadius);
    // Clipping is switched on so that the corner radius also cuts the image.
    imageView->setClipsToBounds(true);
    imageView->setImage(image);
    if (parent) {
        parent->addSubview(imageView);
    }
}

void OVUtils::buttonWithBtn(const ButtonPtr& button, const Rect& frame, double cornerRadius,
                            const Color& textColor, double fontSize, const ViewPtr& parent,
                            const std::optional<std::string>& text) {
    if (!button) {
        return;
    }
    button->setFrame(frame);
    button->setCornerRadius(cornerRadius);
    button->setClipsToBounds(true);
    // No text gives an empty title rather than keeping an earlier one.
    button->setTitle(text.value_or(""), ControlState::Normal);
    button->setTitleColor(textColor, ControlState::Normal);
    button->setTitleFont(Font::system(fontSize));
    if (parent) {
        parent->addSubview(button);
    }
}

ButtonPtr OVUtils::createNavigationBtnWithTitle(const std::string& title) {
    auto button = std::make_shared<Button>(Rect{0, 0, 40, 20}, ButtonType::System);
    button->setTitle(title, ControlState::Normal);
    button->setTitleColor(Color::white(), ControlState::Normal);
    button->setTitleFont(Font::system(13));
    return button;
}

ImagePtr OVUtils::resizeImage(const ImagePtr& image) {
    if (!image)
        return nullptr;
    const Size size = image->size();
    // For a 40 by 20 image the caps are 20 and 10.
    return image->stretchableImage(size.width / 2, size.height / 2);
}

std::string OVUtils::editTextWithString(const std::optional<std::string>& text) {
    return text.value_or("未填写");
}

std::string OVUtils::editTextWithString(const char* text) {
    // A null pointer is treated like a missing text.
    return text ? std::string(text) : std::string("未填写");
}

std::string OVUtils::editTextWithString(const Value& value) {
    if (value.isNone()) {
        return "未填写";
    }
    return value.text();
}
