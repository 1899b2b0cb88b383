#include "sim/Json.h"

#include <unicode/utf8.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sim {

Json& Json::push(Json value) {
    auto& items = std::get<Array>(value_);
    items.push_back(std::move(value));
    return items.back();
}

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

std::string formatNumber(double value) {
    if (std::isnan(value)) return "null";  // JSON has no NaN; a dump shows it as missing
    if (std::isinf(value)) return value > 0 ? "1e999" : "-1e999";
    double rounded = std::round(value * 1e6) / 1e6;
    if (rounded == 0) rounded = 0;  // no "-0"
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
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

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<Json> document() {
        auto value = parseValue();
        skipSpace();
        if (!value || pos_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }
    bool consume(std::string_view token) {
        if (text_.substr(pos_, token.size()) != token) return false;
        pos_ += token.size();
        return true;
    }

    std::optional<Json> parseValue() {
        skipSpace();
        if (pos_ >= text_.size() || ++depth_ > 64) return std::nullopt;
        std::optional<Json> result;
        char c = text_[pos_];
        if (c == '{') result = parseObject();
        else if (c == '[') result = parseArray();
        else if (c == '"') {
            if (auto s = parseString()) result = Json(std::move(*s));
        } else if (consume("true")) result = Json(true);
        else if (consume("false")) result = Json(false);
        else if (consume("null")) result = Json();
        else result = parseNumber();
        --depth_;
        return result;
    }

    std::optional<Json> parseNumber() {
        double value = 0;
        auto [ptr, ec] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), value);
        if (ec != std::errc() || ptr == text_.data() + pos_) return std::nullopt;
        pos_ = static_cast<size_t>(ptr - text_.data());
        return Json(value);
    }

    // The four hex digits of a \u escape; a UTF-16 surrogate pair takes the
    // escape that follows too, and a surrogate without its other half
    // is no character.
    std::optional<unsigned> hexQuad() {
        unsigned code = 0;
        if (pos_ + 4 > text_.size()) return std::nullopt;
        auto [ptr, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, code, 16);
        if (ec != std::errc() || ptr != text_.data() + pos_ + 4) return std::nullopt;
        pos_ += 4;
        return code;
    }

    std::optional<char32_t> codePoint() {
        std::optional<unsigned> first = hexQuad();
        if (!first || (*first >= 0xDC00 && *first <= 0xDFFF)) return std::nullopt;
        if (*first < 0xD800 || *first > 0xDBFF) return *first;
        if (!consume("\\u")) return std::nullopt;
        std::optional<unsigned> second = hexQuad();
        if (!second || *second < 0xDC00 || *second > 0xDFFF) return std::nullopt;
        return 0x10000 + ((*first - 0xD800) << 10) + (*second - 0xDC00);
    }

    // ICU's encoder, as the platform's strings use it.
    static void appendUtf8(std::string& out, char32_t code) {
        char bytes[U8_MAX_LENGTH];
        int32_t length = 0;
        U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(code));
        out.append(bytes, static_cast<size_t>(length));
    }

    std::optional<std::string> parseString() {
        ++pos_;  // opening quote
        std::string out;
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return std::nullopt;
            char e = text_[pos_++];
            switch (e) {
            case '"': case '\\': case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'u': {
                std::optional<char32_t> code = codePoint();
                if (!code) return std::nullopt;
                appendUtf8(out, *code);
                break;
            }
            default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::optional<Json> parseArray() {
        ++pos_;
        Json result = Json::array();
        skipSpace();
        if (consume("]")) return result;
        while (true) {
            auto item = parseValue();
            if (!item) return std::nullopt;
            result.push(std::move(*item));
            skipSpace();
            if (consume("]")) return result;
            if (!consume(",")) return std::nullopt;
        }
    }

    std::optional<Json> parseObject() {
        ++pos_;
        Json result = Json::object();
        skipSpace();
        if (consume("}")) return result;
        while (true) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"') return std::nullopt;
            auto key = parseString();
            skipSpace();
            if (!key || !consume(":")) return std::nullopt;
            auto value = parseValue();
            if (!value) return std::nullopt;
            result.set(std::move(*key), std::move(*value));
            skipSpace();
            if (consume("}")) return result;
            if (!consume(",")) return std::nullopt;
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    int depth_ = 0;
};

} // namespace

std::optional<Json> Json::parse(std::string_view text) { return Parser(text).document(); }

} // namespace sim
