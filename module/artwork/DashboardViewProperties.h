#pragma once
// What the module attaches to the host's dashboard view: the artwork
// background image view and the artwork it was made from.

#include "core/AddedProperty.h"
#include "host/SpringBoard.h"

namespace artwork {

namespace msg {
inline const core::ObjectGetter qvl_artworkImageView{"qvl_artworkImageView"};
inline const core::ObjectSetter setQvl_artworkImageView{"setQvl_artworkImageView:"};
inline const core::ObjectGetter qvl_artworkBaseImage{"qvl_artworkBaseImage"};
inline const core::ObjectSetter setQvl_artworkBaseImage{"setQvl_artworkBaseImage:"};
} // namespace msg

core::HookRows dashboardViewPropertyRows();

} // namespace artwork
