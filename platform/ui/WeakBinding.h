#pragma once

#include <memory>
#include <utility>

// Callbacks that can land after their screen is gone (a request's answer, a
// control's action, a timer) hold the screen weakly and do nothing once it is.
//
//   button->addTarget(ControlEvent::TouchUpInside, bindWeak(self, &Screen::send));
//   request(..., whileAlive(self, [](Screen& screen, const Value& answer) { ... }));

// A callable that calls member on the object while it lives. The callable's
// arguments go to the member.
template <typename T, typename Member>
auto bindWeak(std::weak_ptr<T> object, Member member) {
    return [weak = std::move(object), member](auto&&... args) {
        if (auto self = weak.lock())
            ((*self).*member)(std::forward<decltype(args)>(args)...);
    };
}

template <typename T, typename Member>
auto bindWeak(const std::shared_ptr<T>& object, Member member) {
    return bindWeak(std::weak_ptr<T>(object), member);
}

// A callable that runs body(object, arguments...) while the object lives.
template <typename T, typename Body>
auto whileAlive(std::weak_ptr<T> object, Body body) {
    return [weak = std::move(object), body = std::move(body)](auto&&... args) {
        if (auto self = weak.lock())
            body(*self, std::forward<decltype(args)>(args)...);
    };
}

template <typename T, typename Body>
auto whileAlive(const std::shared_ptr<T>& object, Body body) {
    return whileAlive(std::weak_ptr<T>(object), std::move(body));
}
