#pragma once
// The now-playing model of the host: the media controller that the system
// hands the now-playing information to, the now-playing controller that
// tells the dashboard about playback, and the metadata object the media
// controls view shows.

#include "simhost/media/MediaMessages.h"

#include "foundation/NSDictionary.h"

// The home-screen process's view of the now-playing application.
class SBMediaController : public objc::Object {
public:
    static objc::Class* staticClass();
    static SBMediaController* sharedInstance();

    // SBMediaController:
    void setNowPlayingInfo(NSDictionary* info);
    objc::Ref<NSDictionary> nowPlayingInfo() const { return nowPlayingInfo_; }
    // Playing when the information reports a playback rate above zero.
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return nowPlayingInfo_ && !playing_; }

private:
    objc::Ref<NSDictionary> nowPlayingInfo_;
    bool playing_ = false;
};

// The media framework's controller: the object the dashboard is told the
// new now-playing state by.
class MPUNowPlayingController : public objc::Object {
public:
    static objc::Class* staticClass();

    void update(NSDictionary* info, bool playing);
    objc::Ref<NSDictionary> currentNowPlayingInfo() const { return info_; }
    bool isPlaying() const { return playing_; }

private:
    objc::Ref<NSDictionary> info_;
    bool playing_ = false;
};

// What the media controls show of the current item.
class MPUNowPlayingMetadata : public objc::Object {
public:
    static objc::Class* staticClass();
    static objc::Ref<MPUNowPlayingMetadata> withInfo(NSDictionary* info);

    objc::Ref<NSDictionary> nowPlayingInfo() const { return info_; }
    objc::Ref<NSString> title() const;
    objc::Ref<NSString> artist() const;

private:
    objc::Ref<NSDictionary> info_;
};
