#pragma once
// The module's installation: 22 groups of rows run once, in order, on the
// thread that loads the module. Group 1 belongs to the calendar peer and is
// installed only when the peer's classes exist. It sits above every
// subsystem folder, since it gathers their rows; nothing below includes it.

#include "core/HookRow.h"

#include <string>
#include <vector>

namespace installation {

struct InstalledRow {
    int group;
    std::string className;
    std::string selector;
    core::RowKind kind;
    const void* associationKey;  // an added property's getter: where its value is attached; else null
};

// Runs every group in order, once per process.
void installAll();

// Group 1: opens the calendar peer's library with immediate binding, then
// installs the peer's rows when its footer view class exists and they are
// not installed yet.
void installCalendarGroup();

// What was really installed, in installation order.
const std::vector<InstalledRow>& installedRows();

// Every row the groups declare, installed or not (the calendar peer's
// rows without the peer, a row whose class or method the host lacks), in
// installation order. Filled by installAll.
const std::vector<InstalledRow>& declaredRows();

} // namespace installation
