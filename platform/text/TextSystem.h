#pragma once
// The process's one text system: fontconfig's configuration (with the
// fonts registered at run time), the Pango font map over it and the lock
// that serialises every fontconfig, FreeType and Pango call, since those
// libraries' shared objects are not safe to use from two threads at once.

#include <mutex>

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;

namespace text {

std::recursive_mutex& textLock();
// Created on first use; lives for the process.
PangoFontMap* fontMap();
// A context whose layouts do not depend on any target: no hinting and no
// rounding of glyph positions, so text measures the same at every scale
// and a layout measured once draws identically into any context.
PangoContext* layoutContext();
// Fonts were added: Pango forgets what it matched before, and so do the
// caches keyed by fontGeneration(), which counts the changes.
void fontsChanged();
unsigned fontGeneration();

} // namespace text
