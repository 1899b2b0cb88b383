#pragma once
// The default notification centre: named, synchronous, process-local
// posts. A post delivers on the posting thread to a snapshot of the
// observers that matched when it started, in registration order: an
// observer added during a post is not called by it, one removed during a
// post still is. A nil name or object when observing matches every name or
// sender. Selector observers are held weakly (a freed observer is simply
// not called); block observers are held until removed through their
// token. Registering the same observer twice gives two calls. The registry
// is safe to use from any thread.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class NSNotificationCenter : public objc::Object {
public:
    using Block = std::function<void(NSNotification*)>;

    NSNotificationCenter() = default;
    static objc::Class* staticClass();
    static NSNotificationCenter* defaultCenter();

    // addObserver:selector:name:object: — the selector takes the
    // notification, or nothing.
    void addObserver(objc::Object* observer, objc::SEL selector, NSString* name, objc::Object* object);
    // addObserverForName:object:queue:usingBlock: — answers the token that
    // removeObserver: takes. With a queue, the block runs on that queue and
    // the post waits for it, unless the poster is already on that queue.
    objc::Ref<objc::Object> addObserver(NSString* name, objc::Object* object, NSOperationQueue* queue, Block block);
    // Every registration of the observer (or token), all names and senders.
    void removeObserver(objc::Object* observer);
    // Registrations of the observer matching the name and sender; nil
    // matches any.
    void removeObserver(objc::Object* observer, NSString* name, objc::Object* object);

    void post(NSNotification* notification);
    void post(NSString* name, objc::Object* object = nullptr, NSDictionary* userInfo = nullptr);

    // Live registrations (freed observers no longer count).
    size_t observerCount() const;

private:
    struct Registration {
        objc::Object* observerIdentity = nullptr;
        objc::Weak<objc::Object> observer;
        objc::SEL selector = nullptr;
        Block block;
        objc::Ref<objc::Object> token;
        objc::Ref<NSOperationQueue> queue;
        std::optional<std::string> name;
        objc::Object* senderIdentity = nullptr;
        objc::Weak<objc::Object> sender;
    };
    struct Delivery {
        objc::Ref<objc::Object> observer;
        objc::SEL selector = nullptr;
        Block block;
        objc::Ref<NSOperationQueue> queue;
    };

    bool isLive(const Registration& registration) const;
    void deliver(const Delivery& delivery, NSNotification* notification);

    mutable std::mutex lock_;
    std::vector<Registration> registrations_;
};

// NSOperationQueue: the main queue (operations run on the main run loop),
// or a queue of its own whose operations run one at a time off the main
// thread.
class NSOperationQueue : public objc::Object {
public:
    NSOperationQueue() = default;
    static objc::Class* staticClass();
    static NSOperationQueue* mainQueue();

    void addOperation(std::function<void()> operation);
    // True when called from an operation of this queue (for the main
    // queue: from the main thread).
    bool isCurrent() const;
    bool isMain() const { return this == mainQueue(); }

private:
    mutable std::mutex serialLock_;
    objc::Ref<objc::Object> serial_;  // the private serial dispatch queue, made on first use
};
