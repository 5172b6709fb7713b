/*
 * Tests the photo viewer pushed from the album. It opens on a chosen index and shows an "n/total"
 * counter label for each page inside its scroll view. It deletes the page in view with a POST to
 * the delete path. The fixture builds two shared lists of URLs and ids, hands both to the viewer
 * and keeps them, so tests can check that the viewer edited those same lists. deleteShown queues
 * the service answer first, then taps the more button and then the delete entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "profile/MyPhotosViewController.h"
#include "tests/app/profile/AlbumHarness.h"
#include "tests/app/profile/MyPhotosViewControllerTestApi.h"

namespace {

using TextList = MyPhotosViewController::TextList;

// Numbering starts at 1, so texts("id", 3) gives id1, id2 and id3; lists built with the same count
// pair up by suffix.
TextList texts(const std::string& prefix, int count) {
    auto list = std::make_shared<std::vector<std::string>>();
    for (int i = 1; i <= count; ++i)
        list->push_back(prefix + std::to_string(i));
    return list;
}

class MyPhotosTest : public AlbumHarness {
protected:
    // The fixture keeps the lists it passes, so deletions made through the shared pointers show up
    // in urls and ids.
    std::shared_ptr<MyPhotosViewController> openViewer(int count, int index) {
        urls = texts("photo-", count);
        ids = texts("id", count);
        auto viewer = makeScreen<MyPhotosViewController>();
        viewer->setIndex(index);
        viewer->setPhotoArr(urls);
        viewer->setImgId(ids);
        viewer->setHidesBottomBarWhenPushed(true);
        return push(viewer);
    }
    // The counter of the page in view.
    std::string shownCounter(MyPhotosViewController& viewer) {
        // Layout runs first so that label frames and the offset match the current page. The
        // counter is the label whose x equals the offset's x, so an offset of 2×width picks the
        // third page's label; an empty string means no label matched.
        window()->layoutTree();
        const double left = MyPhotosViewControllerTestApi(viewer).scrollView()->contentOffset().x;
        for (const auto& view : MyPhotosViewControllerTestApi(viewer).scrollView()->subviews()) {
            auto label = std::dynamic_pointer_cast<Label>(view);
            if (label && label->frame().x() == left)
                return label->text();
        }
        return "";
    }
    // The answer is queued before the taps because the request goes out on the second tap, and
    // runPending lets the sheet appear before its entry is tapped.
    void deleteShown(const Value& answer) {
        service().answerJson("POST", "/v2/imgs/delete", answer);
        ASSERT_TRUE(tap("···"));
        runPending();
        ASSERT_TRUE(tap("删除"));
        settle();
    }

    TextList urls;
    TextList ids;
};

Value answered(const std::string& code) {
    return Value::dictionary({{"code", code}, {"msg", "好"}});
}

}  // namespace

TEST_F(MyPhotosTest, OpensOnTheTappedPhotoWithItsCount) {
    auto viewer = openViewer(5, 2);
    EXPECT_EQ(viewer->title(), "");
    // Index 2 puts the offset at two screen widths, and the counter reads 3/5 because pages count
    // from 1.
    EXPECT_EQ(MyPhotosViewControllerTestApi(*viewer).scrollView()->contentOffset().x,
              2 * Window::screenSize().width);
    EXPECT_EQ(shownCounter(*viewer), "3/5");
    EXPECT_TRUE(expectText("3/5"));
}

TEST_F(MyPhotosTest, DeletingKeepsThePlaceAndTheListsParallel) {
    struct Case {
        int count;
        int index;
        std::string sentId;
        std::string counter;  // empty: the viewer closed
    };
    const Case cases[] = {
        {5, 2, "id3", "3/4"},
        {5, 4, "id5", "4/4"},
        {1, 0, "id1", ""},
    };
    // A middle page keeps its index (3/4), the last page moves back one (4/4), and deleting the
    // only photo pops back to the member screen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentId);
        auto viewer = openViewer(c.count, c.index);
        service().clear();
        deleteShown(answered("1"));
        auto request = service().lastRequest("/v2/imgs/delete");
        ASSERT_TRUE(request);
        EXPECT_EQ(request->field("imgId"), c.sentId);
        EXPECT_EQ(request->field("userId"), "1001");
        EXPECT_EQ(request->field("accessToken"), "tok");
        ASSERT_EQ(urls->size(), static_cast<std::size_t>(c.count - 1));
        ASSERT_EQ(ids->size(), urls->size());
        for (std::size_t i = 0; i < urls->size(); ++i)
            EXPECT_EQ("photo-" + ids->at(i).substr(2), urls->at(i));
        EXPECT_EQ(std::find(ids->begin(), ids->end(), c.sentId), ids->end());
        if (c.counter.empty()) {
            EXPECT_EQ(meStack().lastChange(), (NavigationController::StackChange{
                                                  NavigationController::StackChange::Kind::Pop,
                                                  "MineViewController", true}));
        } else {
            EXPECT_EQ(topScreen(), viewer);
            EXPECT_EQ(shownCounter(*viewer), c.counter);
        }
        // Each round returns to the root, so the next case pushes a fresh viewer.
        meStack().popToRootViewController(false);
        settle();
    }
}

// An answer code of "0" leaves both lists and the counter as they were and shows no toast.
TEST_F(MyPhotosTest, ARefusalChangesNothing) {
    auto viewer = openViewer(3, 1);
    deleteShown(answered("0"));
    EXPECT_EQ(*urls, *texts("photo-", 3));
    EXPECT_EQ(*ids, *texts("id", 3));
    EXPECT_EQ(shownCounter(*viewer), "2/3");
    EXPECT_TRUE(toasts().empty());
}

TEST_F(MyPhotosTest, TheLeftPageCountsWhenTwoShareTheScreen) {
    auto viewer = openViewer(4, 0);
    const double width = Window::screenSize().width;
    // An offset of 1.6 widths leaves parts of pages 2 and 3 on screen, and id2 is the one sent, so
    // the page whose left edge is in view counts.
    MyPhotosViewControllerTestApi(*viewer).scrollView()->setContentOffset({1.6 * width, 0});
    deleteShown(answered("1"));
    auto request = service().lastRequest("/v2/imgs/delete");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->field("imgId"), "id2");
}
