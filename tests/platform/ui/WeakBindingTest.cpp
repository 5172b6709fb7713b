/*
 * Checks whileAlive, which turns a member function, or a body taking the object, into a
 * std::function holding only a weak reference. Calls run while some owner keeps the object and do
 * nothing once it is gone. The last test checks that an object stays alive for the length of a
 * call, even when the body drops its final owner.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/WeakBinding.h"

namespace {

// Records each call, in order, so the tests can see which calls ran and with what arguments.
class Screen {
public:
    void refresh() { log.push_back("refresh"); }
    void show(const std::string& text, int count) {
        log.push_back(text + "x" + std::to_string(count));
    }
    std::vector<std::string> log;
};

TEST(WeakBindingTest, CallsAMemberWithItsArgumentsOnlyWhileTheObjectLives) {
    auto screen = std::make_shared<Screen>();
    std::function<void()> refresh = whileAlive(screen, &Screen::refresh);
    std::function<void(const std::string&, int)> show = whileAlive(screen, &Screen::show);
    refresh();
    show("answer", 2);
    EXPECT_EQ(screen->log, (std::vector<std::string>{"refresh", "answerx2"}));

    // The weak watch owns nothing, so expiring after the reset shows the two bindings held no
    // strong reference.
    std::weak_ptr<Screen> watch = screen;
    screen.reset();
    EXPECT_TRUE(watch.expired()) << "the binding kept its screen alive";
    // Both calls must be harmless no-ops now; with the screen freed there is nothing left to
    // inspect.
    refresh();
    show("late", 1);  // gone: nothing happens
}

TEST(WeakBindingTest, WhileAliveRunsTheBodyWithTheObjectOnlyWhileItLives) {
    auto screen = std::make_shared<Screen>();
    int runs = 0;
    std::function<void(int)> answer =
        whileAlive(std::weak_ptr<Screen>(screen), [&runs](Screen& alive, int count) {
            runs += count;
            alive.refresh();
        });
    answer(3);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(screen->log, std::vector<std::string>{"refresh"});
    screen.reset();
    // The body is skipped, so runs stays at 3 from the earlier call.
    answer(5);
    EXPECT_EQ(runs, 3);
}

// The body resets the last outside owner mid-call; "destroyed" comes after "body ends", so the
// binding must hold its own strong reference until the body returns.
TEST(WeakBindingTest, TheObjectLivesUntilTheBodyReturnsEvenWhenItDropsTheLastOwner) {
    struct Counted {
        explicit Counted(std::vector<std::string>& events) : events(events) {}
        ~Counted() { events.push_back("destroyed"); }
        std::vector<std::string>& events;
    };
    std::vector<std::string> events;
    auto owner = std::make_shared<Counted>(events);
    std::function<void()> release = whileAlive(owner, [&owner, &events](Counted&) {
        owner.reset();
        events.push_back("body ends");
    });
    release();
    EXPECT_EQ(events, (std::vector<std::string>{"body ends", "destroyed"}));
    release();  // gone: nothing happens
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
