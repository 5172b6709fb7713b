#pragma once

#include <functional>
#include <memory>
#include <utility>

// Callbacks that can land after their owner is gone (a request's answer, a
// control's action, a timer) hold the owner weakly and do nothing once it is.
//
//   button->addTarget(ControlEvent::TouchUpInside, whileAlive(self, &Screen::send));
//   request(..., whileAlive(self, [](Screen& screen, const Value& answer) { ... }));
//
// A callable that, while the object lives, invokes body with the object first and
// then the callable's own arguments: a member function or a lambda alike.
template <typename T, typename Body>
auto whileAlive(std::weak_ptr<T> object, Body body) {
    return [weak = std::move(object), body = std::move(body)](auto&&... args) {
        if (auto self = weak.lock())
            std::invoke(body, *self, std::forward<decltype(args)>(args)...);
    };
}

template <typename T, typename Body>
auto whileAlive(const std::shared_ptr<T>& object, Body body) {
    return whileAlive(std::weak_ptr<T>(object), std::move(body));
}
