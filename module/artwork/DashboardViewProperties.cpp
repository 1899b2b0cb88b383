/*
 * Builds the hook rows that give the dashboard view two object properties, each made from a
 * storage key, a getter and a setter.
 */
#include "artwork/DashboardViewProperties.h"

namespace artwork {

namespace {
// A key counts by its address, not its value, so each property needs its own.
const char kArtworkImageViewKey = 0;
const char kArtworkBaseImageKey = 0;
} // namespace

core::HookRows dashboardViewPropertyRows() {
    core::HookRows rows;
    core::append(rows, core::objectProperty<&kArtworkImageViewKey>(host::kSBDashBoardView, msg::qvl_artworkImageView,
                                                                   msg::setQvl_artworkImageView));
    core::append(rows, core::objectProperty<&kArtworkBaseImageKey>(host::kSBDashBoardView, msg::qvl_artworkBaseImage,
                                                                   msg::setQvl_artworkBaseImage));
    return rows;
}

} // namespace artwork
