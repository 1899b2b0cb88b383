#pragma once
// How the simulator's command lines write a settings value: `true` and
// `false` are booleans, a finite number is a number, anything else (and
// anything written in quotes) is a string, colours included
// ("#RRGGBB[:ALPHA]"). The words `nan` and `inf` are strings: no setting
// means them as numbers.

#include "simhost/Host.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sim {

// A word written as a number that no double holds; the message says which.
struct NumberRangeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws NumberRangeError for an unquoted number out of range (1e400,
// 1e-400) rather than storing it as text the writer did not mean.
simhost::SettingValue settingValueFromText(const std::string& text, bool quoted);

// The word has the form of a number but its value overflows or underflows
// a double.
bool isNumberOutOfRange(std::string_view text);

// "#RRGGBB" or "#RRGGBB:ALPHA" with ALPHA a number from 0 to 1.
bool isColourText(const std::string& text);

// Why a text cannot be stored in the settings file, or nothing: bytes that
// are not UTF-8 (a stray or truncated sequence, an overlong form, a
// surrogate), a control character other than tab and line feed, or one of
// the two noncharacters U+FFFE and U+FFFF. The file is XML, which holds
// none of these; stored raw, they make it ill-formed for every other
// reader of it.
std::optional<std::string> unstorableTextProblem(std::string_view text);

// The same for a setting a command line writes, its key included; the
// problem names the word at fault ("KEY ...", "VALUE ...").
std::optional<std::string> unstorableSettingProblem(std::string_view key, std::string_view value);

} // namespace sim
