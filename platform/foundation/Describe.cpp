/*
 * Renders an object tree as indented text. describe() lays out nil, dictionaries and arrays itself
 * and sends `description` to anything else. Members of a collection go through element(), which
 * quotes strings and hands other objects back to describe() one level deeper.
 */
#include "foundation/Describe.h"

#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"

#include <cctype>

namespace foundation {

namespace {

bool isPlain(const std::string& text) {
    // An empty string must not count as plain, so that it prints as "" and leaves no gap after the
    // equals sign.
    if (text.empty()) return false;
    // unsigned char keeps bytes above 127 in the range isalnum accepts.
    for (unsigned char c : text)
        if (!(std::isalnum(c) || c == '_' || c == '$' || c == '.' || c == '/' || c == ':')) return false;
    return true;
}

std::string quoted(const std::string& text) {
    if (isPlain(text)) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::string element(objc::Object* obj, int indent) {
    if (auto* string = dynamic_cast<NSString*>(obj)) return quoted(string->utf8());
    return describe(obj, indent);
}

} // namespace

std::string describe(objc::Object* obj, int indent) {
    if (!obj) return "(null)";
    // At indent 1 the entries get eight spaces and the closing bracket four, level with the entry
    // that opened it.
    std::string inner(size_t(indent + 1) * 4, ' ');
    std::string outer(size_t(indent) * 4, ' ');
    if (auto* dictionary = dynamic_cast<NSDictionary*>(obj)) {
        std::string out = "{\n";
        for (const auto& [key, value] : dictionary->entries())
            out += inner + quoted(key) + " = " + element(value.get(), indent + 1) + ";\n";
        return out + outer + "}";
    }
    if (auto* array = dynamic_cast<NSArray*>(obj)) {
        std::string out = "(\n";
        const auto& items = array->items();
        for (size_t i = 0; i < items.size(); ++i)
            out += inner + element(items[i].get(), indent + 1) + (i + 1 < items.size() ? ",\n" : "\n");
        return out + outer + ")";
    }
    return stringText(objc::send(obj, sdk::description));
}

} // namespace foundation
