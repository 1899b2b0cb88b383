/*
 * Registers font files with the text system and builds fonts from them. Registration goes by file
 * but fonts are looked up by PostScript name, so registerFontFromURL reads the names in a file,
 * registers it and remembers the names under the given path. customFontWithURL relies on that list
 * and goes on only when it holds a single name.
 */
#include "visual/CustomFont.h"

#include "foundation/DeviceRoot.h"
#include "objc/Log.h"
#include "text/FontRegistry.h"
#include "uikit/UIGraphicsMessages.h"
#include "visual/Category.h"
#include "visual/VisualMessages.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace visual {

namespace {

struct NameCache {
    std::mutex lock;
    std::map<std::string, objc::Ref<NSArray>> namesByFile;  // only ever added to
};

// Allocated and never freed, so that threads still running at process exit cannot meet a destroyed
// mutex or map.
NameCache& nameCache() {
    static NameCache* cache = new NameCache;  // kept for the process
    return *cache;
}

std::filesystem::path fileOf(NSString* fontPath) { return foundation::resolveDevicePath(stringText(fontPath)); }

} // namespace

bool deviceHasFullSupportForFontCollections() { return true; }

bool registerFromURL(NSString* fontPath) {
    if (!fontPath) return false;
    return text::registerFontFile(fileOf(fontPath)).has_value();
}

objc::Ref<NSArray> registerFontFromURL(NSString* fontPath) {
    if (!fontPath) return nullptr;
    NameCache& cache = nameCache();
    // Held through reading and registering, so two threads asking for one file do not both do the
    // work. registerFromURL is called under this lock and must not take it, as the mutex is not
    // recursive.
    std::lock_guard guard(cache.lock);
    // The path text as given is the key: two spellings of one file get separate entries.
    std::string key = fontPath->utf8();
    if (auto it = cache.namesByFile.find(key); it != cache.namesByFile.end()) return it->second;

    auto names = text::postScriptNamesInFile(fileOf(fontPath));
    if (!names) return nullptr;
    std::vector<objc::Ref<objc::Object>> list;
    for (const auto& name : *names) {
        if (name.empty()) continue;
        // Asked for once at size 1, as the text system warms its lookup.
        objc::send(UIFont::staticClass(), sdk::fontWithNameSize, NSString::from(name).get(), 1.0);
        list.push_back(NSString::from(name));
    }
    // Neither this empty answer nor a nil one is cached, so the next call reads the file again.
    if (list.empty()) return NSArray::with({});
    if (!registerFromURL(fontPath)) return nullptr;
    auto result = NSArray::with(std::move(list));
    cache.namesByFile.emplace(key, result);
    return result;
}

objc::Ref<UIFont> customFontWithURL(NSString* fontPath, double size) {
    auto extension = std::filesystem::path(stringText(fontPath)).extension();
    if (extension != ".ttf" && extension != ".otf") return nullptr;
    auto names = registerFontFromURL(fontPath);
    if (!names || names->count() != 1) return nullptr;
    return objc::send(UIFont::staticClass(), sdk::fontWithNameSize, static_cast<NSString*>(names->at(0)), size);
}

void addCustomFontCategory() {
    namespace m = messages;
    using objc::id, objc::SEL;
    objc::Class* fontClass = UIFont::staticClass()->metaclass();
    addCategoryMethod(fontClass, m::deviceHasFullSupportForFontCollections,
                      +[](id, SEL) { return deviceHasFullSupportForFontCollections(); });
    addCategoryMethod(fontClass, m::registerFromURL, +[](id, SEL, NSString* path) { return registerFromURL(path); });
    addCategoryMethod(fontClass, m::registerFontFromURL, +[](id, SEL, NSString* path) { return registerFontFromURL(path); });
    addCategoryMethod(fontClass, m::customFontWithURLSize,
                      +[](id, SEL, NSString* path, double size) { return customFontWithURL(path, size); });
}

} // namespace visual
