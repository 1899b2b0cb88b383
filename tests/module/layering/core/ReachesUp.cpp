// A base file that reaches up into a subsystem.
#include "core/Settings.h"
#include "media/MediaState.h"
