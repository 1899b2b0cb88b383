#pragma once
// Pictures of a view tree: the root's bounds rendered at a scale, as the
// platform composites them, from the model or at a moment of the recorded
// animations; and the picture written as a PNG file.

#include "objc/Runtime.h"
#include "quartz/CGImage.h"

#include <filesystem>
#include <functional>
#include <optional>

class UIView;

namespace render {

// The root's bounds at `scale` pixels per point (ceil(size x scale)
// pixels), premultiplied ARGB32. `atSeconds` empty draws the model (the
// final values); a number draws the presentation that many seconds after
// now on the media clock, evaluating the recorded animations. Null for a
// null root or bounds that no bitmap can hold (with a log line).
objc::Ref<CGImage> renderLayerTree(UIView* root, double scale, std::optional<double> atSeconds = std::nullopt);
// The same, asking `giveUp` before each layer: once it answers true no
// further layer is drawn and the answer is null (a live preview's frame
// that outlasts its budget, or a server stopping).
objc::Ref<CGImage> renderLayerTree(UIView* root, double scale, std::optional<double> atSeconds,
                                   const std::function<bool()>& giveUp);

// Encodes the picture through the graphics layer's PNG writer; false when
// it could not be encoded or written.
bool writePNG(CGImage* image, const std::filesystem::path& file);

} // namespace render
