#pragma once
// The lock screen with the module loaded, and what the artwork tests reach
// for: the artwork view of the now-playing controls, the dashboard view's
// background, the artwork publications, and artworks of one colour.

#include "../SolidImage.h"
#include "../lockscreen/LockScreenFixture.h"

#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "uikit/UIImage.h"
#include "uikit/UIImageView.h"
#include "uikit/UIKitMessages.h"

#include <fstream>
#include <optional>

namespace artwork_test {

using namespace objc;

// The messages the module adds, as a tool would send them.
inline const Message<Ref<Object>()> qvl_artworkImageView{"qvl_artworkImageView"};
inline const Message<Ref<Object>()> qvl_artworkBaseImage{"qvl_artworkBaseImage"};
inline const Message<void(UIImage*)> qvl_artworkDidChange{"qvl_artworkDidChange:"};
inline const Message<CGRect(CGSize)> qvl_rectForArtworkViewWithContainer{"qvl_rectForArtworkViewWithContainer:"};
inline const Message<bool()> qvl_isLSStyle{"qvl_isLSStyle"};
// The host's.
inline const Message<Ref<UIImage>()> artworkImage{"artworkImage"};
inline const Message<void(UIImage*)> setArtworkImage{"setArtworkImage:"};
inline const Message<void(bool)> setActivated{"setActivated:"};
inline const Message<void(bool)> setDateViewIsVibrant{"setDateViewIsVibrant:"};

using module_test::solidImage;

} // namespace artwork_test

class ArtworkTest : public LockScreenTest {
protected:
    // The lock screen's artwork view and the dashboard view.
    objc::Ref<UIView> artworkView() const { return viewOfClass("MPUNowPlayingArtworkView"); }
    objc::Ref<UIView> dashboard() const { return viewOfClass("SBDashBoardView"); }
    objc::Ref<UIImageView> background() const {
        return objc::dynamic_ref_cast<UIImageView>(objc::send(dashboard(), artwork_test::qvl_artworkImageView));
    }

    // Plays an item whose artwork is `image` (none when null), written as
    // the PNG file the host reads, and lets the delayed set-up run.
    void play(UIImage* image, const std::string& title = "Evening Light") {
        std::optional<std::filesystem::path> file;
        if (image) {
            file = root.path() / (title + ".png");
            auto png = uikit::pngRepresentation(image);
            std::ofstream(*file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
        }
        host->play(title, "The Harbour Lines", file);
        host->advance(1);
    }

    // The artwork publications since the last take.
    std::vector<simhost::PostedNotification> artworkPosts() {
        std::vector<simhost::PostedNotification> posts;
        for (auto& post : takePosted())
            if (post.name == "kQVLMediaArtworkChanged") posts.push_back(post);
        return posts;
    }
    // The published artwork, decoded; null when the post carries none.
    static objc::Ref<UIImage> publishedImage(const simhost::PostedNotification& post) {
        NSDictionary* info = userInfoOf(post);
        auto* data = info ? info->getAs<NSData>("kQVLMediaArtwork") : nullptr;
        return data ? UIImage::fromData(data->bytes()) : nullptr;
    }
    // The fallback flag of a post: absent, true or false.
    static std::optional<bool> fallbackOf(const simhost::PostedNotification& post) {
        NSDictionary* info = userInfoOf(post);
        objc::Object* flag = info ? info->get("kQVLIsArtworkFallBack") : nullptr;
        if (!flag) return std::nullopt;
        return foundation::boolOf(flag);
    }

    void post(const char* name, NSDictionary* userInfo = nullptr) {
        objc::send(objc::send(NSNotificationCenter::staticClass(), sdk::defaultCenter),
                   sdk::postNotificationNameObjectUserInfo, NSString::from(name).get(), nullptr, userInfo);
    }
};
