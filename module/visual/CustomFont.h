#pragma once
// UIFont (Custom): font files registered with the text system for this
// process, and fonts from them, with a cache of the PostScript names found
// in each file (guarded by a lock, so any thread may register).
//
// Files are named by device path (this platform has no URL type). Not
// built: `registerFromCGFont:` (there is no separate graphics-font object
// here; registration goes by file) and
// `customFontOfSize:withName:withExtension:` (the host application's main
// bundle is not modelled).

#include "foundation/NSArray.h"
#include "foundation/NSString.h"
#include "uikit/UIFont.h"

namespace visual {

// The text system registers whole files, collections included.
bool deviceHasFullSupportForFontCollections();
// Every face of the file registered for the process.
bool registerFromURL(NSString* fontPath);
// The PostScript names of the fonts in the file, registering it the first
// time: the cached names on later calls, an empty array when no face has a
// name, nil when the file is no font or registration fails.
objc::Ref<NSArray> registerFontFromURL(NSString* fontPath);
// The font of a .ttf or .otf file (exact case) holding exactly one face;
// nil otherwise.
objc::Ref<UIFont> customFontWithURL(NSString* fontPath, double size);

// Adds the functions above to UIFont as class methods:
// deviceHasFullSupportForFontCollections, registerFromURL:,
// registerFontFromURL:, customFontWithURL:size:.
void addCustomFontCategory();

} // namespace visual
