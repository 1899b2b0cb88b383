/*
 * Turns animation calls into records left on the changed layers and one completion on the main run
 * loop. runAnimation pushes a Context on the thread's stack and runs the block; layers report
 * their old values through noteAnimatableChange, which files them in the innermost Context. The
 * collected changes then become records that share one AnimationGroup, and completeLater arranges
 * the group's end. The group's done flag keeps the completion from running twice, whichever path
 * reaches it first.
 */
#include "uikit/UIViewAnimation.h"

#include "foundation/Clock.h"
#include "foundation/NSRunLoop.h"
#include "uikit/UIKitMessages.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>

using objc::Ref;

namespace uikit {

namespace {

// The changes one layer saw inside a block.
struct LayerChanges {
    // A strong reference: the record is added after the block returns, and the block may have
    // dropped the layer by then.
    Ref<CALayer> layer;
    // Keeps the order of first change, which the map below, sorted by name, cannot give.
    std::vector<std::string> keys;
    std::map<std::string, AnimatedValue> fromValues;
};

// One animation block being run.
struct Context {
    // While false the Context acts as a shield: changes are dropped here and do not reach an outer
    // Context that records.
    bool recording = false;
    std::vector<LayerChanges> layers;
    std::vector<std::string> allKeys;
};

// The innermost block is last. The pointers lead to Contexts in the stack frames of the running
// calls, so each must be popped before its frame ends.
thread_local std::vector<Context*> contexts;
std::atomic<bool> enabled{true};
std::atomic<ViewPainter> transitionPainter{nullptr};

void addKey(std::vector<std::string>& keys, const std::string& key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

// Catches whatever the block throws, so that the pop below is reached and the caller carries on.
// Changes noted before the throw stay in the Context and still become records.
void runBlock(const AnimationBlock& block, Context& context) {
    contexts.push_back(&context);
    try {
        if (block) block();
    } catch (const std::exception& error) {
        objc::platformLog(std::string("UIView animation block failed: ") + error.what());
    } catch (...) {
        objc::platformLog("UIView animation block failed");
    }
    contexts.pop_back();
}

// Ends the group at media time `due`. The closure shares ownership of the group, which keeps it
// alive until then even if no layer holds a record of it.
void completeLater(std::shared_ptr<AnimationGroup> group, double due) {
    auto finish = [group] {
        // The records may have been removed before their time, in which case the completion has
        // already run.
        if (group->done) return;
        for (const auto& weak : group->layers)
            if (Ref<CALayer> layer = weak.lock()) layer->detachGroup(group.get());
        group->live = 0;
        completeGroup(*group, !group->interrupted);
    };
    NSRunLoop* loop = NSRunLoop::main();
    // A group that is already due still goes through the run loop instead of being finished here,
    // inside the animation call.
    if (due <= mediaTime()) loop->enqueue(std::move(finish));
    else loop->schedule(due, std::move(finish));
}

AnimationRecord recordFor(const AnimationTiming& timing, double now, const std::shared_ptr<AnimationGroup>& group) {
    AnimationRecord record;
    record.kind = timing.kind;
    record.duration = timing.duration;
    record.delay = timing.delay;
    record.options = timing.options;
    record.damping = timing.damping;
    record.velocity = timing.velocity;
    record.startTime = now;
    record.group = group;
    return record;
}

} // namespace

void completeGroup(AnimationGroup& group, bool finished) {
    if (group.done) return;
    // Set before the completion is called: a completion that leads back here finds the group done
    // and is not run again.
    group.done = true;
    // Moved out so that whatever the closure captured is released when this function returns, not
    // when the last holder of the group goes.
    CompletionBlock completion = std::move(group.completion);
    if (!completion) return;
    try {
        completion(finished);
    } catch (const std::exception& error) {
        objc::platformLog(std::string("UIView animation completion failed: ") + error.what());
    } catch (...) {
        objc::platformLog("UIView animation completion failed");
    }
}

void noteAnimatableChange(CALayer* layer, const char* key, AnimatedValue from) {
    if (contexts.empty() || !layer) return;
    // Only the innermost block sees the change, so a nested animation takes it with its own timing
    // and the outer one gets nothing.
    Context& context = *contexts.back();
    if (!context.recording) return;
    auto it = std::find_if(context.layers.begin(), context.layers.end(),
                           [&](const LayerChanges& changes) { return changes.layer.get() == layer; });
    // Inserting may move the vector's storage, so the iterator is taken from the insert.
    if (it == context.layers.end()) it = context.layers.insert(context.layers.end(), LayerChanges{Ref<CALayer>(layer), {}, {}});
    // The first value a key had in the block is where its animation starts.
    if (it->fromValues.emplace(key, std::move(from)).second) it->keys.push_back(key);
    // The union over all layers, without duplicates; a transition names its changes from it.
    addKey(context.allKeys, key);
}

void runAnimation(const AnimationTiming& timing, UIView* container, const AnimationBlock& animations,
                  CompletionBlock completion) {
    auto group = std::make_shared<AnimationGroup>();
    group->completion = std::move(completion);
    bool transition = timing.kind == "transition";
    // Read once, before the block runs: a block that switches animations off does not stop its own
    // call from recording. A transition without a container runs its block unrecorded.
    bool animate = timing.duration > 0 && enabled.load() && (!transition || container);
    // The block may release the container, whose layer is needed afterwards.
    Ref<UIView> keep(container);

    // What the container showed, taken before the block changes it, as the
    // platform keeps it for the dissolve.
    ViewPainter paint = transitionPainter.load();
    bool dissolves = (timing.options & UIViewAnimationOptionTransitionMask) != UIViewAnimationOptionTransitionNone;
    ViewPicture before = animate && transition && dissolves && paint ? paint(container) : ViewPicture{};
    CGRect boundsBefore = container ? container->bounds() : CGRect{};

    Context context;
    context.recording = animate;
    runBlock(animations, context);

    // Taken after the block, so a slow block does not eat into the animation, and shared by all
    // records so that they start together.
    double now = mediaTime();
    if (!animate) {
        // Without animation the completion is still queued, due at once.
        completeLater(group, now);
        return;
    }
    if (transition) {
        // The container's content changes as a whole: one record on its
        // layer naming everything the block changed.
        AnimationRecord record = recordFor(timing, now, group);
        record.pictureBefore = std::move(before.image);
        record.pictureRect = before.rect;
        record.pictureBounds = boundsBefore;
        record.keys.push_back("transition");
        for (const auto& key : context.allKeys) addKey(record.keys, key);
        CALayer* layer = container->layer();
        // Old values are kept for the container's own layer only; other layers contribute just
        // their key names.
        for (auto& changes : context.layers)
            if (changes.layer.get() == layer) record.fromValues = std::move(changes.fromValues);
        layer->addAnimationRecord(std::move(record));
    } else {
        for (auto& changes : context.layers) {
            AnimationRecord record = recordFor(timing, now, group);
            record.keys = std::move(changes.keys);
            record.fromValues = std::move(changes.fromValues);
            changes.layer->addAnimationRecord(std::move(record));
        }
    }
    // With a delay of 0.1 and a duration of 0.5 the span is 0.6, or 1.1 with autoreverse, which
    // plays the duration twice.
    double span = timing.delay + timing.duration * ((timing.options & UIViewAnimationOptionAutoreverse) ? 2 : 1);
    if (timing.options & UIViewAnimationOptionRepeat) {
        // With live records no end is scheduled. With none, nothing could be removed later to
        // trigger the completion, so it falls due after a single pass.
        if (group->live > 0) return;  // stays until removed
        span = timing.delay + timing.duration;
    }
    completeLater(group, now + span);
}

void runWithoutAnimation(const AnimationBlock& block) {
    Context context;
    context.recording = false;
    runBlock(block, context);
}

void setTransitionPainter(ViewPainter paint) { transitionPainter.store(paint); }

bool animationsEnabled() { return enabled.load(); }
void setAnimationsEnabled(bool on) { enabled.store(on); }

double mediaTime() { return foundation::currentMediaTime(); }

namespace {

void springImp(objc::id, objc::SEL, double duration, double delay, double damping, double velocity, unsigned long options,
               std::function<void()> animations, std::function<void(bool)> completion) {
    // The message passes damping and velocity before options, while AnimationTiming lists options
    // first; the braces depend on that order.
    runAnimation({"spring", duration, delay, options, damping, velocity}, nullptr, animations, std::move(completion));
}

void basicImp(objc::id, objc::SEL, double duration, double delay, unsigned long options, std::function<void()> animations,
              std::function<void(bool)> completion) {
    runAnimation({"basic", duration, delay, options}, nullptr, animations, std::move(completion));
}

void durationCompletionImp(objc::id, objc::SEL, double duration, std::function<void()> animations,
                           std::function<void(bool)> completion) {
    runAnimation({"basic", duration}, nullptr, animations, std::move(completion));
}

void durationImp(objc::id, objc::SEL, double duration, std::function<void()> animations) {
    runAnimation({"basic", duration}, nullptr, animations, {});
}

void transitionImp(objc::id, objc::SEL, UIView* view, double duration, unsigned long options,
                   std::function<void()> animations, std::function<void(bool)> completion) {
    runAnimation({"transition", duration, 0, options}, view, animations, std::move(completion));
}

void withoutAnimationImp(objc::id, objc::SEL, std::function<void()> block) { runWithoutAnimation(block); }
void setEnabledImp(objc::id, objc::SEL, bool on) { setAnimationsEnabled(on); }
bool enabledImp(objc::id, objc::SEL) { return animationsEnabled(); }

} // namespace

void addAnimationMessages(objc::Class* meta) {
    addMethod(meta, sdk::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion,
              &springImp);
    addMethod(meta, sdk::animateWithDurationDelayOptionsAnimationsCompletion, &basicImp);
    addMethod(meta, sdk::animateWithDurationAnimationsCompletion, &durationCompletionImp);
    addMethod(meta, sdk::animateWithDurationAnimations, &durationImp);
    addMethod(meta, sdk::transitionWithViewDurationOptionsAnimationsCompletion, &transitionImp);
    addMethod(meta, sdk::performWithoutAnimation, &withoutAnimationImp);
    addMethod(meta, sdk::setAnimationsEnabled, &setEnabledImp);
    addMethod(meta, sdk::areAnimationsEnabled, &enabledImp);
}

} // namespace uikit
