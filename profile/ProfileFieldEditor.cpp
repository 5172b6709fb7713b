/*
 * Runs the submit flow shared by the profile text editors. commitBtn checks the typed text and
 * posts it; on acceptance the text is stored and handed back through updated.
 */
#include "profile/ProfileFieldEditor.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/BarTitleButton.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"

void ProfileFieldEditor::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    creatUI();
    navigationItem().setRightBarButtonItem(BarTitleButton::create(
        "提交", {50, 25},
        whileAlive(weakAs<ProfileFieldEditor>(), &ProfileFieldEditor::commitBtn)));
    setTitle(field().title);
}

void ProfileFieldEditor::commitBtn() {
    if (!m_str) {
        if (NavigationController* navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    if (const auto alert = refusal(*m_str)) {
        AlertView::create("提示", *alert, {"确定"})->show();
        return;
    }
    // The check runs on the typed text, but the result of sentText is what gets posted, stored and
    // handed back.
    const std::string text = sentText(*m_str);
    const Field f = field();
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/user/update"),
        AccountRecord::memberParameters({{"field", f.updateField}, {"value", text}}), {},
        [text, key = f.recordKey,
         updated = whileAlive(weakAs<ProfileFieldEditor>(), &ProfileFieldEditor::updated)](
            const Bytes& bytes) {
            const Value answer = ResponseEnvelope::parse(bytes);
            if (!ScreenRequest::acceptedElseShowMsg(answer))
                return;
            // The service holds the text now, whether or not the editor is still open.
            OVUtils::setPlistWithObject(Value(text), key);
            updated(text);
        },
        {});
}

void ProfileFieldEditor::updated(const std::string& text) {
    handBack(text);
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
