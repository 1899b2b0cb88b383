// Allowed: the base itself, the host's declarations, the platform.
#include "core/Settings.h"
#include "host/Media.h"
#include "uikit/UIView.h"
