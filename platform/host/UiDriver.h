#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host/Finger.h"
#include "platform/ui/View.h"

class ScrollView;
class TableView;
class Window;

// Acts on the running app as a user would, through the key window: taps by text or
// point, rows, typing, going back, pulling to refresh, pushes, and reading what the
// screen shows. The headless driver, the window host and the tests share it.
class UiDriver {
public:
    // The application's key window, or null before launch.
    static Window* window();

    // The front-most visible, enabled view showing the text, preferring alert
    // buttons, then action sheet buttons, navigation bar buttons, tab titles,
    // controls and at last any view. Null when no view shows it.
    ViewPtr findByText(const std::string& text) const;
    // Taps the found view's centre through the window, so a view covering it takes
    // the tap. A view scrolled out of sight is scrolled into view first. False when
    // no view shows the text.
    bool tapText(const std::string& text);
    // Taps a window point; returns the view that took it.
    ViewPtr tapAt(double x, double y);
    // Scrolls the row of the top screen's list into view and taps it.
    bool tapRow(int row, int section = 0);
    // Focuses the visible text field with that placeholder, the caret at its end.
    bool focus(const std::string& placeholder);
    // Types into the focused field; false when no field is focused.
    bool type(const std::string& text);
    // Presses the keyboard's delete key `count` times in the focused field or text
    // view, each press taking one character; false when nothing is focused.
    bool backspace(int count);
    // Presses the top screen's own back control: its custom left item, else the
    // bar's back button. False when the screen shows neither.
    bool back();
    // Drags the top screen's main scroll view down past its top and lets go; a
    // view scrolled down goes to its top first.
    bool pull();
    // Drags the top screen's main scroll view up past its end and lets go (load more).
    bool pullUp();
    enum class Direction { Left, Right, Up, Down };
    // A page-sized drag, the finger moving that way, on the front-most scroll view
    // under the screen's centre; a paging view turns one page.
    bool swipe(Direction direction);
    // Scrolls the front-most scroll view under the window's centre by (dx, dy)
    // points, as the wheel does (clamped; passed on to an enclosing scroll view when
    // it cannot move). False when nothing moved.
    bool scroll(double dx, double dy);
    // Reveals the swipe actions of a row of the top screen's list.
    bool swipeRow(int row, int section = 0);
    // A finger on the window (see Finger): pressed at a window point, moved, lifted.
    // What it drags follows each move; the lift taps, goes back, or lets the drag
    // glide or page. Pull, pull-up and swipe go the same way. One finger at a time:
    // a press lifts a finger still down.
    using Drag = Finger::Gesture;
    void press(Point at);
    void moveTo(Point at);
    Drag lift(Point at);
    // A finger pressed at one point, moved straight to the other and lifted.
    Drag drag(Point from, Point to);
    // Runs the clock, timer by timer, until a view, alert or toast shows the text;
    // false when the time runs out first. On the manual clock, once nothing is due
    // within the time left while work is in flight on other threads or a chat
    // connection is open, it waits in real time for what they post, up to `seconds`
    // of real time in all.
    bool waitFor(const std::string& text, double seconds);
    // Delivers a remote notification with this JSON payload; false on bad JSON.
    bool push(const std::string& json);
    // Reports a chat connection status and runs what it posted.
    void imStatus(int status);
    // Turns the device: "left" or "right" (landscape) or "portrait". The interface
    // follows when the screen on top allows it; true when it did.
    bool rotate(const std::string& orientation);

    // The visible screen as an outline, one view a line, then its alerts and toasts.
    std::string dump() const;
    std::vector<std::string> visibleTexts() const;
    bool expectText(const std::string& text) const;

    // Runs until nothing is due within 10 seconds.
    void settle();
    // Lets the time pass: the manual clock moves; a real clock runs the loop.
    void wait(double seconds);
    // Lets real time pass, running what other threads post to the main thread (and
    // timers due on the loop's clock) as it comes; the manual clock stays.
    void sleep(double seconds);

    // The largest visible list or scroll view of the top screen.
    std::shared_ptr<TableView> mainTableView() const;
    std::shared_ptr<ScrollView> mainScrollView() const;

private:
    // A finger drag by (dx, dy) from the middle of what the scroll view shows.
    Drag fingerDrag(const ScrollView& scroll, double dx, double dy);
    // The top screen's list scrolled to the row; null when it has no such row.
    std::shared_ptr<TableView> scrollToRow(int row, int section) const;
};
