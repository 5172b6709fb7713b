#pragma once

#include <string>

#include "platform/foundation/Color.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

// Look and parts shared by the account forms: white cards on a grey page, fields
// of 15 points, an accent colour for buttons that are ready to act.
class AccountForm {
public:
    static Color accent() { return Color::hex(0xEF5344); }
    static Color inactive() { return Color::lightGray(); }
    // Sign-up, forgotten password and reset.
    static Color signInPage() { return Color::hex(0xEBEBF1); }
    // Security centre and the two change screens.
    static Color securityPage() { return Color::hex(0xF8F8F8); }
    // The change screens' buttons: ready and not yet ready.
    static Color changeReady() { return Color::hex(0xFF6600); }
    static Color changeWaiting() { return Color::hex(0xDDDDDD); }

    // A white card with corner radius 5, added to the parent.
    static ViewPtr addCard(View& parent, const Rect& frame);
    // A white field of the system font of 15 points with the clear button while editing.
    static TextFieldPtr addCardField(View& card, const Rect& frame, const std::string& placeholder);
    // A thin line of the page colour between two card fields.
    static void addSeparator(View& card, const Rect& frame);
    // A field with a rounded border and the system font of 15 points.
    static TextFieldPtr addBorderedField(View& parent, const Rect& frame,
                                         const std::string& placeholder, int tag);
    // "获取验证码", 85 x 24, white 11-point title on light grey; ignores taps until enabled.
    static ButtonPtr makeSendButton();
    // A wide button with a white title on the colour.
    static ButtonPtr addWideButton(View& parent, const Rect& frame, const std::string& title,
                                   double fontSize, const Color& color, double cornerRadius);
    // The "提交" button of a navigation bar: 50 x 25, system font 15, clear.
    static ButtonPtr makeBarSubmitButton();

    // "提示" / message / "确定", shown.
    static AlertViewPtr showAlert(const std::string& message);
};
