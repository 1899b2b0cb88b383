#pragma once
// The now-playing artwork on the lock screen: the media framework's artwork
// view (the artwork, or its placeholder when the item has none, shrunk a
// little while playback is paused) and the dashboard view that holds it.

#include "simhost/media/MediaMessages.h"

#include "uikit/UIImageView.h"
#include "uikit/UIView.h"

class MPUNowPlayingArtworkView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<UIView> initWithFrame(CGRect frame);
    // The item's artwork; null while the placeholder stands in.
    objc::Ref<UIImage> artworkImage();
    void setArtworkImage(UIImage* image);
    objc::Ref<UIImage> placeholderImage() { return placeholderImage_; }
    bool isActivated() { return activated_; }
    void setActivated(bool activated);
    void setActivatedAnimated(bool activated, bool animated);
    void layoutSubviews();

private:
    objc::Ref<UIImageView> artworkImageView_;
    objc::Ref<UIImage> placeholderImage_;
    bool activated_ = false;
};

class SBDashBoardMediaArtworkView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<UIView> initWithFrame(CGRect frame);
    MPUNowPlayingArtworkView* artworkView() const { return artworkView_.get(); }
    // The container fills the screen from the origin; the artwork square
    // sits in it at the place this answers for the container's size.
    static CGRect artworkSquare(CGSize container);
    void layoutSubviews();

private:
    objc::Ref<MPUNowPlayingArtworkView> artworkView_;
};
