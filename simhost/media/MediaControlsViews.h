#pragma once
// The lock screen's media controls: the view that holds the four pieces
// (time, titles, transport, volume) and lays them out with its margin
// interpolators, and the time, titles and volume pieces themselves. The
// transport piece is in TransportControls.h.

#include "simhost/media/MediaMessages.h"

#include "uikit/UILabel.h"
#include "uikit/UISlider.h"
#include "uikit/UIView.h"

class MPUTransportControlsView;

// A margin that grows linearly with the width it is measured against.
class MPULayoutLinearRelationMap : public objc::Object {
public:
    static objc::Class* staticClass();
    static objc::Ref<MPULayoutLinearRelationMap> with(double factor, double constant);
    double valueForReferenceMetric(double metric) { return factor_ * metric + constant_; }

private:
    double factor_ = 0, constant_ = 0;
};

// The scrubber of the time piece; the magnified thumb shows while scrubbing.
class MPDetailSlider : public UISlider {
public:
    static objc::Class* staticClass();
    objc::Ref<UIView> initWithFrame(CGRect frame);

private:
    objc::Ref<UIView> magnifiedThumbView_;
};

// The time piece: the scrubber over the elapsed and remaining time labels.
class MPUChronologicalProgressView : public UIView {
public:
    static objc::Class* staticClass();
    objc::Ref<UIView> initWithFrame(CGRect frame);
    long style() { return style_; }
    void setCurrentTime(double seconds);
    void setTotalDuration(double seconds);
    void layoutSubviews();

private:
    void updateTimes();

    objc::Ref<MPDetailSlider> slider_;
    objc::Ref<UILabel> elapsedTimeLabel_;
    objc::Ref<UILabel> remainingTimeLabel_;
    long style_ = media::kLockScreenStyle;
    double currentTime_ = 0, totalDuration_ = 0;
};

// The titles piece: the item's title over its artist.
class MPUNowPlayingTitlesView : public UIView {
public:
    static objc::Class* staticClass();
    objc::Ref<UIView> initWithFrame(CGRect frame);
    long mediaControlsStyle() { return style_; }
    void setTitleText(NSString* text);
    void setArtistText(NSString* text);
    void setTitleTextAttributes(NSDictionary* attributes);
    objc::Ref<NSDictionary> titleTextAttributes() { return titleTextAttributes_; }
    void setDetailTextAttributes(NSDictionary* attributes);
    objc::Ref<NSDictionary> detailTextAttributes() { return detailTextAttributes_; }
    void layoutSubviews();

private:
    objc::Ref<UILabel> titleLabel_;
    objc::Ref<UILabel> detailLabel_;
    objc::Ref<NSDictionary> titleTextAttributes_;
    objc::Ref<NSDictionary> detailTextAttributes_;
    long style_ = media::kLockScreenStyle;
};

// The volume piece: the system volume slider.
class MPUMediaControlsVolumeView : public UIView {
public:
    static objc::Class* staticClass();
    objc::Ref<UIView> initWithFrame(CGRect frame);
    long style() { return style_; }
    objc::Ref<UISlider> slider() { return slider_; }
    void didMoveToSuperview();
    void layoutSubviews();

private:
    objc::Ref<UISlider> slider_;
    long style_ = media::kLockScreenStyle;
};

// The media controls on the lock screen.
class MPULockScreenMediaControlsView : public UIView {
public:
    static objc::Class* staticClass();

    // Fixed piece heights, in points.
    static constexpr double kTimeHeight = 37.5, kTitlesHeight = 65.75, kTransportHeight = 47.5, kVolumeHeight = 38.75;

    objc::Ref<UIView> initWithFrame(CGRect frame);
    void initLockScreenMediaControlsView();
    void setTrackActionsButtonVisible(bool visible) { trackActionsButtonVisible_ = visible; }
    bool isTrackActionsButtonVisible() { return trackActionsButtonVisible_; }
    objc::Ref<objc::Object> nowPlayingMetadata() { return nowPlayingMetadata_; }
    // Shows the item: titles, times and the transport buttons' looks.
    void setNowPlayingMetadata(objc::id metadata);
    void layoutSubviews();
    // The height the pieces and margins take at a width.
    double preferredHeight(double width);

private:
    objc::Ref<MPUChronologicalProgressView> timeView_;
    objc::Ref<MPUNowPlayingTitlesView> titlesView_;
    objc::Ref<MPUTransportControlsView> transportControls_;
    objc::Ref<MPUMediaControlsVolumeView> volumeView_;
    objc::Ref<MPULayoutLinearRelationMap> topMarginLayoutInterpolator_;
    objc::Ref<MPULayoutLinearRelationMap> bottomMarginLayoutInterpolator_;
    objc::Ref<MPULayoutLinearRelationMap> horizontalMarginLayoutInterpolator_;
    objc::Ref<objc::Object> nowPlayingMetadata_;
    long style_ = media::kLockScreenStyle;
    bool trackActionsButtonVisible_ = false;
};
