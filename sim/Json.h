#pragma once
// A small JSON document: the dump's values, the values an `expect` compares
// with, and the text form of both. Objects keep their keys in insertion
// order, and numbers print in one fixed way, so the same document always
// gives the same bytes.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sim {

struct JsonReading;

class Json {
public:
    using Array = std::vector<Json>;
    using Member = std::pair<std::string, Json>;
    using Object = std::vector<Member>;

    Json() = default;  // null
    Json(std::nullptr_t) {}
    Json(bool value) : value_(value) {}
    Json(double value) : value_(value) {}
    Json(int value) : value_(static_cast<double>(value)) {}
    Json(long value) : value_(static_cast<double>(value)) {}
    Json(unsigned long value) : value_(static_cast<double>(value)) {}
    Json(const char* value) : value_(std::string(value)) {}
    Json(std::string value) : value_(std::move(value)) {}
    Json(Array value) : value_(std::move(value)) {}
    Json(Object value) : value_(std::move(value)) {}

    static Json array() { return Json(Array{}); }
    static Json object() { return Json(Object{}); }

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool isBool() const { return std::holds_alternative<bool>(value_); }
    bool isNumber() const { return std::holds_alternative<double>(value_); }
    bool isString() const { return std::holds_alternative<std::string>(value_); }
    bool isArray() const { return std::holds_alternative<Array>(value_); }
    bool isObject() const { return std::holds_alternative<Object>(value_); }

    bool asBool() const { return std::get<bool>(value_); }
    double asNumber() const { return std::get<double>(value_); }
    const std::string& asString() const { return std::get<std::string>(value_); }
    const Array& asArray() const { return std::get<Array>(value_); }
    Array& asArray() { return std::get<Array>(value_); }
    const Object& asObject() const { return std::get<Object>(value_); }

    // Arrays: appends. Objects: sets a member, replacing one of the same key
    // in place so the key keeps its position.
    Json& push(Json value);
    Json& set(std::string key, Json value);
    // The member of that key, or null when absent or not an object.
    const Json* find(std::string_view key) const;

    // Pretty: arrays of scalars on one line, everything else indented by
    // two spaces; otherwise all on one line. Ends without a newline.
    std::string write(bool pretty = true) const;
    // Reads one JSON value filling the whole text, by RFC 8259's grammar:
    // no NaN or infinity, no leading zero, no bare dot, strings of UTF-8.
    // A number beyond a double's range (1e999) is refused rather than read
    // as infinity, which the writer could not give back. Nesting is
    // refused past 64 levels.
    static JsonReading read(std::string_view text);
    // The value read, or nothing when the text is not one.
    static std::optional<Json> parse(std::string_view text);

    friend bool operator==(const Json& a, const Json& b) { return a.value_ == b.value_; }

private:
    void writeTo(std::string& out, int indent, bool pretty) const;
    std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

// The value of a JSON text, or why the text is not one (a line for a
// person: "the number 1e999 is beyond the range of a double").
struct JsonReading {
    std::optional<Json> value;
    std::string problem;
};

// Numbers are written rounded to a millionth (the dump holds geometry and
// alpha values; float noise below that would make equal layouts differ),
// so that reading the text gives back the rounded double; -0 as 0; whole
// numbers without exponent below 1e21 and with one from there on (1e+64,
// 1.8e+308); NaN and infinity, which JSON cannot hold, as null.
std::string formatNumber(double value);

} // namespace sim
