#include "foundation/NSNotificationCenter.h"

#include "dispatch/Dispatch.h"
#include "foundation/Action.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNotification.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSString.h"

#include <algorithm>

namespace {

// What addObserverForName:... answers; removeObserver: takes it back.
class NotificationObserverToken : public objc::Object {
public:
    static objc::Class* staticClass() {
        static objc::Class* cls = objc::defineClass<NotificationObserverToken>(
            "__NSObserver", objc::Object::staticClass(), [](objc::Class*) {});
        return cls;
    }
};

// Copies the text, so a registration does not depend on the NSString. nullopt stands for every
// name, unlike an empty string, which matches only an empty name.
std::optional<std::string> nameFilter(NSString* name) {
    if (!name) return std::nullopt;
    return name->utf8();
}

} // namespace

NSNotificationCenter* NSNotificationCenter::defaultCenter() {
    static NSNotificationCenter* center = objc::makeForProcessLifetime<NSNotificationCenter>();
    return center;
}

void NSNotificationCenter::addObserver(objc::Object* observer, objc::SEL selector, NSString* name, objc::Object* object) {
    if (!observer || !selector) return;
    Registration registration;
    // The raw pointer is only compared, never followed; the weak reference tells whether the
    // object still lives. The sender is stored the same way, and there the raw pointer also
    // separates "no sender filter" (null) from a sender that has since been freed.
    registration.observerIdentity = observer;
    registration.observer = observer;
    registration.selector = selector;
    registration.name = nameFilter(name);
    registration.senderIdentity = object;
    registration.sender = object;
    std::lock_guard guard(lock_);
    registrations_.push_back(std::move(registration));
}

objc::Ref<objc::Object> NSNotificationCenter::addObserver(NSString* name, objc::Object* object, NSOperationQueue* queue,
                                                          Block block) {
    if (!block) return nullptr;
    objc::Ref<objc::Object> token = objc::make<NotificationObserverToken>();
    Registration registration;
    registration.observerIdentity = token.get();
    registration.block = std::move(block);
    // The registration owns its token, so the caller may drop it without ending the observation,
    // and the token's address cannot pass to another object while it is registered.
    registration.token = token;
    registration.queue = queue;
    registration.name = nameFilter(name);
    registration.senderIdentity = object;
    registration.sender = object;
    std::lock_guard guard(lock_);
    registrations_.push_back(std::move(registration));
    return token;
}

void NSNotificationCenter::removeObserver(objc::Object* observer) {
    removeObserver(observer, nullptr, nullptr);
}

// A given name or sender must equal the registration's own filter. An observer registered with a
// nil name therefore stays when the call names "A", and goes only when the name passed here is nil
// too.
void NSNotificationCenter::removeObserver(objc::Object* observer, NSString* name, objc::Object* object) {
    if (!observer) return;
    std::optional<std::string> filter = nameFilter(name);
    // Blocks are released after the lock: their captures may be objects
    // whose dealloc talks to the centre again.
    std::vector<Registration> removed;
    {
        std::lock_guard guard(lock_);
        // The partition is stable because the order of the vector is the order of delivery.
        auto stays = std::stable_partition(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
            bool matches = r.observerIdentity == observer && (!filter || r.name == filter) &&
                           (!object || r.senderIdentity == object);
            return !matches;
        });
        std::move(stays, registrations_.end(), std::back_inserter(removed));
        registrations_.erase(stays, registrations_.end());
    }
}

// A freed sender ends both kinds of registration, since it can never post again. The block test
// comes before the observer test because block registrations leave the weak observer unset.
bool NSNotificationCenter::isLive(const Registration& registration) const {
    if (registration.senderIdentity && registration.sender.expired()) return false;
    return registration.block || !registration.observer.expired();
}

void NSNotificationCenter::post(NSNotification* notification) {
    if (!notification) return;
    std::string name = stringText(notification->name());
    objc::Object* sender = notification->object();
    std::vector<Delivery> snapshot;
    std::vector<Registration> dead;
    {
        std::lock_guard guard(lock_);
        for (auto it = registrations_.begin(); it != registrations_.end();) {
            // This must come before the sender comparison below: a freed sender's address may by
            // now belong to a new object, which would match by mistake. The dead entry is moved
            // out so that its block is destroyed after the lock is released.
            if (!isLive(*it)) {
                dead.push_back(std::move(*it));
                it = registrations_.erase(it);
                continue;
            }
            const Registration& r = *it++;
            if (r.name && *r.name != name) continue;
            if (r.senderIdentity && r.senderIdentity != sender) continue;
            Delivery delivery;
            if (!r.block) {
                // The strong reference keeps the observer alive until its call. lock() can fail
                // even though isLive passed, when another thread releases the last reference in
                // between.
                delivery.observer = r.observer.lock();
                if (!delivery.observer) continue;
            }
            delivery.selector = r.selector;
            delivery.block = r.block;
            delivery.queue = r.queue;
            snapshot.push_back(std::move(delivery));
        }
    }
    // An observer may drop the last other reference to the notification while later observers
    // still need it.
    objc::Ref<NSNotification> keep(notification);
    for (const Delivery& delivery : snapshot) deliver(delivery, notification);
}

void NSNotificationCenter::deliver(const Delivery& delivery, NSNotification* notification) {
    if (!delivery.block) {
        foundation::sendAction(delivery.observer, delivery.selector, notification);
        return;
    }
    // On its own queue the block has to run directly: waiting for work queued behind the current
    // operation would never end.
    if (!delivery.queue || delivery.queue->isCurrent()) {
        delivery.block(notification);
        return;
    }
    // Another queue: the block runs there and the post waits for it.
    std::mutex doneLock;
    std::condition_variable doneSignal;
    bool done = false;
    objc::Ref<NSNotification> keep(notification);
    // doneLock, doneSignal and done can be captured by reference because this function waits for
    // the operation before it returns.
    delivery.queue->addOperation([&, keep] {
        delivery.block(keep);
        // Signalling under the lock keeps the poster from waking and destroying doneSignal before
        // notify_all has returned.
        std::lock_guard guard(doneLock);
        done = true;
        doneSignal.notify_all();
    });
    std::unique_lock guard(doneLock);
    doneSignal.wait(guard, [&] { return done; });
}

void NSNotificationCenter::post(NSString* name, objc::Object* object, NSDictionary* userInfo) {
    post(NSNotification::make(name, object, userInfo));
}

// Counts without pruning, so dead registrations are skipped here but stay stored until a post
// drops them.
size_t NSNotificationCenter::observerCount() const {
    std::lock_guard guard(lock_);
    return size_t(std::count_if(registrations_.begin(), registrations_.end(),
                                [this](const Registration& r) { return isLive(r); }));
}

objc::Class* NSNotificationCenter::staticClass() {
    static objc::Class* cls =
        objc::defineClass<NSNotificationCenter>("NSNotificationCenter", objc::Object::staticClass(), [](objc::Class* c) {
            using objc::id;
            using objc::SEL;
            objc::addMethod(c->metaclass(), sdk::defaultCenter, +[](id, SEL) {
                return objc::Ref<NSNotificationCenter>(NSNotificationCenter::defaultCenter());
            });
            objc::addMethod(c, sdk::addObserverSelectorNameObject,
                            +[](id obj, SEL, id observer, SEL selector, NSString* name, id object) {
                                static_cast<NSNotificationCenter*>(obj)->addObserver(observer, selector, name, object);
                            });
            objc::addMethod(c, sdk::addObserverForNameObjectQueueUsingBlock,
                            +[](id obj, SEL, NSString* name, id object, NSOperationQueue* queue, Block block) {
                                return static_cast<NSNotificationCenter*>(obj)->addObserver(name, object, queue,
                                                                                            std::move(block));
                            });
            objc::addMethod(c, sdk::removeObserver, +[](id obj, SEL, id observer) {
                static_cast<NSNotificationCenter*>(obj)->removeObserver(observer);
            });
            objc::addMethod(c, sdk::removeObserverNameObject, +[](id obj, SEL, id observer, NSString* name, id object) {
                static_cast<NSNotificationCenter*>(obj)->removeObserver(observer, name, object);
            });
            objc::addMethod(c, sdk::postNotification, +[](id obj, SEL, NSNotification* notification) {
                static_cast<NSNotificationCenter*>(obj)->post(notification);
            });
            objc::addMethod(c, sdk::postNotificationNameObject, +[](id obj, SEL, NSString* name, id object) {
                static_cast<NSNotificationCenter*>(obj)->post(name, object);
            });
            objc::addMethod(c, sdk::postNotificationNameObjectUserInfo,
                            +[](id obj, SEL, NSString* name, id object, NSDictionary* userInfo) {
                                static_cast<NSNotificationCenter*>(obj)->post(name, object, userInfo);
                            });
        });
    return cls;
}

// Being the main queue is a matter of identity: isMain compares against this instance, which never
// gets a serial_ queue.
NSOperationQueue* NSOperationQueue::mainQueue() {
    static NSOperationQueue* queue = objc::makeForProcessLifetime<NSOperationQueue>();
    return queue;
}

void NSOperationQueue::addOperation(std::function<void()> operation) {
    if (isMain()) {
        NSRunLoop::main()->enqueue(std::move(operation));
        return;
    }
    {
        // The lock makes two first callers share one queue. serial_ is not replaced once set, so
        // it can be read below after the lock is dropped.
        std::lock_guard guard(serialLock_);
        if (!serial_) serial_ = dispatch_queue_create("NSOperationQueue", DISPATCH_QUEUE_SERIAL);
    }
    dispatch_async(static_cast<OS_dispatch_queue*>(serial_.get()), std::move(operation));
}

bool NSOperationQueue::isCurrent() const {
    if (isMain()) return foundation::isMainThread();
    // A queue without serial_ has not been given any operation yet, so no caller can be running on
    // it.
    std::lock_guard guard(serialLock_);
    return serial_ && static_cast<OS_dispatch_queue*>(serial_.get())->isCurrent();
}

objc::Class* NSOperationQueue::staticClass() {
    static objc::Class* cls = objc::defineClass<NSOperationQueue>("NSOperationQueue", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::SEL;
        objc::addMethod(c->metaclass(), sdk::mainQueue, +[](id, SEL) {
            return objc::Ref<NSOperationQueue>(NSOperationQueue::mainQueue());
        });
        objc::addMethod(c, sdk::addOperationWithBlock, +[](id obj, SEL, std::function<void()> operation) {
            static_cast<NSOperationQueue*>(obj)->addOperation(std::move(operation));
        });
    });
    return cls;
}
