#include "sim/serve/PreviewFeed.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sim::serve {
namespace {

// The observer hears the first page come and the last one go, once each,
// however the pages overlap.
TEST(PreviewFeed, TheObserverHearsTheFirstPageComeAndTheLastGo) {
    PreviewFeed feed;
    std::vector<bool> heard;
    feed.setWatchObserver([&](bool watched) { heard.push_back(watched); });
    EXPECT_FALSE(feed.watched());
    auto first = std::make_unique<PreviewFeed::Watcher>(feed);
    auto second = std::make_unique<PreviewFeed::Watcher>(feed);
    first.reset();
    EXPECT_TRUE(feed.watched());
    auto third = std::make_unique<PreviewFeed::Watcher>(feed);
    second.reset();
    third.reset();
    EXPECT_FALSE(feed.watched());
    auto again = std::make_unique<PreviewFeed::Watcher>(feed);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    // A watcher moved into the streams' list is one page, not two, and
    // the one moved from watches no more.
    PreviewFeed::Watcher moved = std::move(*again);
    again.reset();
    EXPECT_TRUE(feed.watched());
    { PreviewFeed::Watcher gone = std::move(moved); }
    EXPECT_FALSE(feed.watched());
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

// The frame drawn for the last page is not what the next page is shown
// first: the picture may have changed while nobody watched, so it waits
// for the one the host draws for it.
TEST(PreviewFeed, APageThatComesAfterAllLeftWaitsForAFreshFrame) {
    PreviewFeed feed;
    {
        PreviewFeed::Watcher page(feed);
        PreviewFeed::Position seen;
        feed.publishFrame("image/jpeg", {1, 2, 3});
        EXPECT_EQ(feed.news(seen), "event: frame\ndata: data:image/jpeg;base64,AQID\n\n");
    }
    PreviewFeed::Watcher next(feed);
    PreviewFeed::Position seen;
    feed.publishState("{\"lockScreenShown\":true}");
    EXPECT_EQ(feed.news(seen), "event: state\ndata: {\"lockScreenShown\":true}\n\n");
    EXPECT_EQ(feed.news(seen), "") << "the last page's frame was kept";
    feed.publishFrame("image/jpeg", {4, 5});
    EXPECT_EQ(feed.news(seen), "event: frame\ndata: data:image/jpeg;base64,BAU=\n\n");
}

} // namespace
} // namespace sim::serve
