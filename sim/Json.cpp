#include "sim/Json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sim {

// The value must already hold an array, or std::get throws std::bad_variant_access. The returned
// reference points into the vector and can dangle after the next push.
Json& Json::push(Json value) {
    auto& items = std::get<Array>(value_);
    items.push_back(std::move(value));
    return items.back();
}

// Searches linearly to keep keys unique, so setting a, b, then a again leaves the order a, b with
// the newer value for a. Throws std::bad_variant_access on anything but an object, and a later
// insertion may invalidate the returned reference.
Json& Json::set(std::string key, Json value) {
    auto& members = std::get<Object>(value_);
    for (auto& [existing, slot] : members) {
        if (existing == key) {
            slot = std::move(value);
            return slot;
        }
    }
    members.emplace_back(std::move(key), std::move(value));
    return members.back().second;
}

const Json* Json::find(std::string_view key) const {
    if (!isObject()) return nullptr;
    for (const auto& [existing, value] : asObject())
        if (existing == key) return &value;
    return nullptr;
}

namespace {

// Past 2^53 every double is a whole number: nothing to round, and scaling
// it by a million could overflow.
constexpr double kAllWhole = 9007199254740992.0;
// From here on a whole number is written with an exponent, as JavaScript
// writes it, rather than as up to 309 digits.
constexpr double kExponentFrom = 1e21;

// Any double in the notation asked, with its shortest digits that read
// back as the same double.
std::string shortestText(double value, std::chars_format notation) {
    // Fixed notation of a double below kExponentFrom, or scientific of any,
    // takes far less than this.
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, notation);
    if (written.ec != std::errc()) written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return std::string(buffer, written.ptr);
}

} // namespace

std::string formatNumber(double value) {
    if (!std::isfinite(value)) return "null";  // JSON has neither NaN nor infinity; a dump shows them as missing
    if (std::fabs(value) >= kAllWhole)
        return shortestText(value, std::fabs(value) < kExponentFrom ? std::chars_format::fixed : std::chars_format::scientific);
    double rounded = std::round(value * 1e6) / 1e6;
    if (rounded == 0) rounded = 0;  // no "-0"
    std::string text = shortestText(rounded, std::chars_format::fixed);
    // Fixed notation of a value rounded to a millionth has at most six
    // meaningful decimals; the shortest round trip may still print float
    // noise past them, so cut it there.
    if (auto dot = text.find('.'); dot != std::string::npos) {
        text.resize(std::min(text.size(), dot + 7));
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

namespace {

void writeString(std::string& out, const std::string& text) {
    out += '"';
    // The bytes are read as unsigned because a signed char would make UTF-8 bytes negative, and
    // the test against 0x20 would then escape them.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out += static_cast<char>(c);  // UTF-8 passes through
            }
        }
    }
    out += '"';
}

// Decides whether an array goes on one line in pretty form: scalars and empty objects allow it,
// but a nested array breaks it up, even an empty one. So [1, {}] is flat and [1, []] is not.
bool isFlat(const Json& value) {
    if (value.isObject()) return value.asObject().empty();
    if (!value.isArray()) return true;
    for (const Json& item : value.asArray())
        if (item.isArray() || (item.isObject() && !item.asObject().empty())) return false;
    return true;
}

void newline(std::string& out, int indent) {
    out += '\n';
    out.append(static_cast<size_t>(indent) * 2, ' ');
}

} // namespace

void Json::writeTo(std::string& out, int indent, bool pretty) const {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) out += "null";
            else if constexpr (std::is_same_v<T, bool>) out += v ? "true" : "false";
            else if constexpr (std::is_same_v<T, double>) out += formatNumber(v);
            else if constexpr (std::is_same_v<T, std::string>) writeString(out, v);
            else if constexpr (std::is_same_v<T, Array>) {
                // Compact output treats every array as flat. In the broken layout the newline
                // follows the comma directly, so no line ends in a space.
                bool flat = !pretty || isFlat(*this);
                out += '[';
                for (size_t i = 0; i < v.size(); ++i) {
                    if (i) out += flat ? ", " : ",";
                    if (!flat) newline(out, indent + 1);
                    v[i].writeTo(out, indent + 1, pretty);
                }
                if (!flat && !v.empty()) newline(out, indent);
                out += ']';
            } else {
                out += '{';
                for (size_t i = 0; i < v.size(); ++i) {
                    if (i) out += pretty ? "," : ", ";
                    if (pretty) newline(out, indent + 1);
                    writeString(out, v[i].first);
                    out += ": ";
                    v[i].second.writeTo(out, indent + 1, pretty);
                }
                if (pretty && !v.empty()) newline(out, indent);
                out += '}';
            }
        },
        value_);
}

std::string Json::write(bool pretty) const {
    std::string out;
    writeTo(out, 0, pretty);
    return out;
}

namespace {

// Builds the document from nlohmann-json's reader, which follows RFC 8259's
// grammar to the letter (no NaN, no leading zeros, no bare dots, UTF-8
// checked), into the project's own value, so a document's members keep
// their order and a repeated key keeps its first place and its last value.
class Builder {
public:
    using json = nlohmann::json;

    std::optional<Json> document() { return done_; }
    const std::string& problem() const { return problem_; }

    bool null() { return add(Json()); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(json::number_integer_t value) { return add(Json(static_cast<double>(value))); }
    bool number_unsigned(json::number_unsigned_t value) { return add(Json(static_cast<double>(value))); }
    bool number_float(json::number_float_t value, const std::string&) { return add(Json(value)); }
    bool string(std::string& value) { return add(Json(std::move(value))); }
    bool binary(json::binary_t&) { return refuse("binary values are not JSON"); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool key(std::string& name) {
        keys_.push_back(std::move(name));
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& error) {
        // 406: a number the reader read but a double cannot hold (1e999).
        if (error.id == 406) return refuse("the number " + token + " is beyond the range of a double");
        std::string what = error.what();
        if (size_t end = what.find("] "); what.starts_with("[json.exception.") && end != std::string::npos)
            what.erase(0, end + 2);
        return refuse(what);
    }

private:
    // Deeper documents are nobody's settings or expectations, and the
    // values' destructors recurse.
    static constexpr size_t kMaxDepth = 64;

    bool open(Json container) {
        if (open_.size() >= kMaxDepth) return refuse("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        open_.push_back(std::move(container));
        return true;
    }
    bool close() {
        Json finished = std::move(open_.back());
        open_.pop_back();
        return add(std::move(finished));
    }
    bool add(Json value) {
        if (open_.empty()) {
            done_ = std::move(value);
        } else if (open_.back().isArray()) {
            open_.back().push(std::move(value));
        } else {
            open_.back().set(std::move(keys_.back()), std::move(value));
            keys_.pop_back();
        }
        return true;
    }
    bool refuse(std::string problem) {
        problem_ = std::move(problem);
        return false;
    }

    std::vector<Json> open_;  // the arrays and objects not yet closed, the outermost first
    std::vector<std::string> keys_;  // the key of each open object's member being read
    std::optional<Json> done_;
    std::string problem_;
};

} // namespace

JsonReading Json::read(std::string_view text) {
    Builder builder;
    bool read = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder);
    if (!read || !builder.document()) return {std::nullopt, builder.problem().empty() ? "not a JSON value" : builder.problem()};
    return {builder.document(), {}};
}

std::optional<Json> Json::parse(std::string_view text) { return read(text).value; }

} // namespace sim
