#pragma once
// The pictures the media framework ships, drawn by the host: the transport
// buttons' glyphs and the artwork placeholder shown when the item has no
// artwork.

#include "objc/Ref.h"

class UIImage;

namespace media {

// The glyph of a transport control type (previous, play, pause, next); a
// play/pause control shows pause while playing. Null for other types.
objc::Ref<UIImage> transportGlyph(long type, bool playing);
// A grey square with a note, the size the lock-screen artwork shows.
objc::Ref<UIImage> artworkPlaceholder();

} // namespace media
