/*
 * Checks which observers the notification centre calls, in what order and on which thread, and
 * when a registration ends. Listeners write their tag into the fixture's journal as they are
 * called, so one comparison covers both who was called and the order. The centre is the
 * process-wide default one, so registrations must be gone when a test ends: removed by hand, by
 * TearDown through created, or by the observer being freed.
 */
#include "foundation/Foundation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using objc::Ref;
using objc::send;

// An observer that records what reached it, in a journal shared by all.
class Listener : public objc::Object {
public:
    static objc::Class* staticClass();
    std::string tag;
    // Not owned. It must be set before heard or heardPlain arrives, since both write through it
    // unchecked; the fixture's listener() sets it.
    std::vector<std::string>* journal = nullptr;
    // Runs inside the delivery, after the journal entry is made, so a test can change the centre
    // in the middle of a post.
    std::function<void()> onNotification;
    objc::Ref<NSNotification> last;
};

const objc::Message<void(NSNotification*)> heard{"heard:"};
const objc::Message<void()> heardPlain{"heardPlain"};

// The class is defined once, on the first call, and shared from then on. Both methods cast self to
// Listener without a check, so these two messages suit only objects of this class.
objc::Class* Listener::staticClass() {
    static objc::Class* cls = objc::defineClass<Listener>("TestListener", objc::Object::staticClass(), [](objc::Class* c) {
        objc::addMethod(c, heard, +[](objc::id self, objc::SEL, NSNotification* notification) {
            auto* listener = static_cast<Listener*>(self);
            listener->journal->push_back(listener->tag + ":" + stringText(notification->name()));
            listener->last = notification;
            if (listener->onNotification) listener->onNotification();
        });
        objc::addMethod(c, heardPlain, +[](objc::id self, objc::SEL) {
            auto* listener = static_cast<Listener*>(self);
            listener->journal->push_back(listener->tag + ":plain");
        });
    });
    return cls;
}

class NotificationCenterTest : public testing::Test {
protected:
    Ref<Listener> listener(const std::string& tag) {
        auto made = objc::make<Listener>();
        made->tag = tag;
        made->journal = &journal;
        return made;
    }
    void TearDown() override {
        for (auto& l : created) center->removeObserver(l);
    }
    Ref<NSString> name(const char* text) { return NSString::from(text); }

    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    std::vector<std::string> journal;
    std::vector<Ref<Listener>> created;
};

TEST_F(NotificationCenterTest, DeliversSynchronouslyInRegistrationOrderToEitherSignature) {
    auto a = listener("a"), b = listener("b");
    created = {a, b};
    send(center, sdk::addObserverSelectorNameObject, a.get(), heard.sel(), name("kQVLStateChanged").get(), nullptr);
    send(center, sdk::addObserverSelectorNameObject, b.get(), heardPlain.sel(), name("kQVLStateChanged").get(), nullptr);
    // A second identical registration is kept, not merged, and takes its own place after b's.
    send(center, sdk::addObserverSelectorNameObject, a.get(), heard.sel(), name("kQVLStateChanged").get(), nullptr);
    send(center, sdk::addObserverSelectorNameObject, b.get(), heard.sel(), name("other").get(), nullptr);
    auto info = NSDictionary::with({{"kState", NSNumber::withInt(3)}});
    send(center, sdk::postNotificationNameObjectUserInfo, name("kQVLStateChanged").get(), nullptr, info.get());
    // Twice-registered observers hear twice; every call happened before post returned.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:kQVLStateChanged", "b:plain", "a:kQVLStateChanged"}));
    EXPECT_EQ(foundation::intOf(a->last->userInfo()->get("kState")), 3);
}

TEST_F(NotificationCenterTest, NameAndSenderFiltersCombine) {
    auto any = listener("any"), fromSender = listener("sender");
    created = {any, fromSender};
    Ref<objc::Object> sender = objc::make<objc::Object>();
    // A null name or sender matches anything. The first post has no sender, so only any hears it;
    // the second fits both; the third has the wrong name for fromSender.
    center->addObserver(any, heard.sel(), nullptr, nullptr);
    center->addObserver(fromSender, heard.sel(), name("n"), sender);
    center->post(name("n"), nullptr);
    center->post(name("n"), sender);
    center->post(name("m"), sender);
    EXPECT_EQ(journal, (std::vector<std::string>{"any:n", "any:n", "sender:n", "any:m"}));
}

TEST_F(NotificationCenterTest, PostDeliversToTheSnapshotTakenWhenItStarted) {
    auto first = listener("first"), removed = listener("removed"), added = listener("added");
    created = {first, removed, added};
    // These changes happen while first is being called. The listener removed is still in the list
    // taken at the start and gets its call; added is not in it and waits for the next post.
    first->onNotification = [&] {
        center->removeObserver(removed);
        center->addObserver(added, heard.sel(), name("n"), nullptr);
    };
    center->addObserver(first, heard.sel(), name("n"), nullptr);
    center->addObserver(removed, heard.sel(), name("n"), nullptr);
    center->post(name("n"));
    EXPECT_EQ(journal, (std::vector<std::string>{"first:n", "removed:n"}));
    journal.clear();
    // Otherwise the second post would register added once more.
    first->onNotification = nullptr;
    center->post(name("n"));
    EXPECT_EQ(journal, (std::vector<std::string>{"first:n", "added:n"}));
}

TEST_F(NotificationCenterTest, RemovalOfAllNamesOrOneName) {
    auto l = listener("l");
    created = {l};
    center->addObserver(l, heard.sel(), name("x"), nullptr);
    center->addObserver(l, heard.sel(), name("y"), nullptr);
    center->removeObserver(l, name("x"), nullptr);
    center->post(name("x"));
    center->post(name("y"));
    EXPECT_EQ(journal, (std::vector<std::string>{"l:y"}));
    center->addObserver(l, heard.sel(), name("x"), nullptr);
    send(center, sdk::removeObserver, l.get());
    center->post(name("x"));
    center->post(name("y"));
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(NotificationCenterTest, FreedObserversAreNotCalled) {
    size_t before = center->observerCount();
    {
        // Left out of created, which would keep it alive. The registration must not own the
        // listener either, so that it is freed at the end of this block.
        auto transient = listener("transient");
        center->addObserver(transient, heard.sel(), name("n"), nullptr);
        EXPECT_EQ(center->observerCount(), before + 1);
    }
    center->post(name("n"));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(center->observerCount(), before);
}

TEST_F(NotificationCenterTest, BlockObserversUntilTheirTokenIsRemoved) {
    std::vector<std::string> recorded;
    // With no name, sender or queue the block hears every post, on the posting thread. It captures
    // recorded by reference, so the token must be removed before recorded goes out of scope.
    Ref<objc::Object> token = send(center, sdk::addObserverForNameObjectQueueUsingBlock, nullptr, nullptr, nullptr,
                                   std::function<void(NSNotification*)>([&](NSNotification* n) {
                                       recorded.push_back(stringText(n->name()));
                                   }));
    center->post(name("one"));
    center->post(name("two"));
    center->removeObserver(token);
    center->post(name("three"));
    EXPECT_EQ(recorded, (std::vector<std::string>{"one", "two"}));
}

TEST_F(NotificationCenterTest, PostsFromOtherThreadsDeliverOnThePostingThread) {
    std::atomic<int> delivered{0};
    // Starts true and can only be turned false, so a single delivery on the main thread is enough
    // to fail the test.
    std::atomic<bool> offMain{true};
    Ref<objc::Object> token = center->addObserver(name("threaded"), nullptr, nullptr, [&](NSNotification*) {
        if (foundation::isMainThread()) offMain = false;
        ++delivered;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                auto l = listener("churn");
                // This name is never posted, so registrations come and go alongside the posts
                // without four threads writing to the unguarded journal.
                center->addObserver(l, heard.sel(), name("unrelated"), nullptr);
                center->post(name("threaded"));
                center->removeObserver(l);
            }
        });
    for (auto& thread : threads) thread.join();
    center->removeObserver(token);
    EXPECT_EQ(delivered.load(), 200);
    EXPECT_TRUE(offMain.load());
}

TEST_F(NotificationCenterTest, MainQueueBlockObserverRunsOnTheMainLoopWhilePosterWaits) {
    std::atomic<bool> ranOnMain{false};
    Ref<objc::Object> token = center->addObserver(name("toMain"), nullptr, NSOperationQueue::mainQueue(),
                                                  [&](NSNotification*) { ranOnMain = foundation::isMainThread(); });
    std::atomic<bool> posted{false};
    // The post needs its own thread: it waits until the main loop has run the block, so this
    // thread must keep running the loop and may join only once posted is set. Joining first would
    // leave each thread waiting for the other.
    std::thread poster([&] {
        center->post(name("toMain"));
        posted = true;
    });
    while (!posted) NSRunLoop::main()->runDue();
    poster.join();
    center->removeObserver(token);
    EXPECT_TRUE(ranOnMain.load());
}

} // namespace
