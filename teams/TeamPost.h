#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

// A member's POST from a team screen: the spinner over the screen's view while it
// runs, "userId" and "accessToken" from the record and then the fields, the answer
// parsed. The callbacks run only while the screen is alive; a transport failure
// has already shown "请求失败!".
class TeamPost {
public:
    template <typename Screen>
    using Answered = std::function<void(Screen& screen, const Value& answer)>;
    template <typename Screen>
    using Failed = std::function<void(Screen& screen)>;

    template <typename Screen>
    static void send(Screen& screen, const std::string& path, const Value& fields,
                     Answered<Screen> answered, Failed<Screen> failed = {}) {
        sendFrom(
            screen, path, fields,
            [answered](ViewController& s, const Value& answer) {
                if (answered)
                    answered(static_cast<Screen&>(s), answer);
            },
            [failed](ViewController& s) {
                if (failed)
                    failed(static_cast<Screen&>(s));
            });
    }

    // An editor's send: the answer's "msg" as a toast; on "1" the opener's callback
    // gets the text and the editor closes, otherwise it stays.
    static void sendEdit(ViewController& editor, const std::string& path, const Value& fields,
                         const std::string& text, std::function<void(const std::string&)> block);

private:
    static void sendFrom(ViewController& screen, const std::string& path, const Value& fields,
                         Answered<ViewController> answered, Failed<ViewController> failed);
};
