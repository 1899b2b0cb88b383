#pragma once
// The table a loaded module publishes of what it installed, so that a tool
// on the host's side can list it without knowing the module's insides. The
// module exports the functions below with C linkage; a reader finds them
// with dlsym on the module's handle.
//
// Rows are in installation order, one per method that was really installed
// (a row the module skipped because the class or method was missing is not
// listed). An added property contributes its getter and its setter as two
// added rows; the getter's row carries the key under which the property's
// value is attached to each object (objc_getAssociatedObject), so a reader
// can show the value without running the getter.

#include <cstddef>

extern "C" {

struct QuorvelHookRow {
    int group;             // the installation group, from 1
    const char* cls;       // the host class's name
    const char* selector;  // the selector's name
    int kind;              // QuorvelHookReplaced or QuorvelHookAdded
    const void* associationKey;  // an added property's getter: its value's key; else null
};

enum { QuorvelHookReplaced = 0, QuorvelHookAdded = 1 };

// Answers the rows and stores their number in *count. The rows live as long
// as the module stays loaded.
const QuorvelHookRow* quorvel_installed_rows(size_t* count);

// Every row the module declares, installed or not, in installation order;
// the rows missing from the installed table are what the host's classes or
// an absent peer left out. Same lifetime as above.
const QuorvelHookRow* quorvel_declared_rows(size_t* count);

} // extern "C"

namespace substrate {
inline constexpr const char* kInstalledRowsSymbol = "quorvel_installed_rows";
inline constexpr const char* kDeclaredRowsSymbol = "quorvel_declared_rows";
using InstalledRowsFunction = const QuorvelHookRow* (*)(size_t*);
} // namespace substrate
