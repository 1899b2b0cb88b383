// A plugin that hooks the test host's widget at load, the way the module
// hooks the home-screen process.

#include "TestHost.h"
#include "substrate/Hook.h"

namespace {

substrate::Slot<std::string()> originalDescribe;

std::string pluginDescribe(objc::id self, objc::SEL cmd) {
    return std::string(PLUGIN_NAME) + "(" + originalDescribe(self, cmd) + ")";
}

__attribute__((constructor)) void install() {
    objc::Class* widget = objc::objc_getClass("TestHostWidget");
    substrate::MSHookMessageEx(widget, testhost::describe, &pluginDescribe, &originalDescribe);
    objc::send(widget, testhost::noteLoaded, std::string(PLUGIN_NAME));
}

} // namespace
