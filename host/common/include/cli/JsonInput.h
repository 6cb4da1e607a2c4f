#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace cli {

// A JSON parser: nlohmann's own, or one that refuses more (numbers out of a double's range, say);
// it throws as nlohmann's does.
using JsonParser = std::function<nlohmann::json(std::string_view text)>;

// JSON text of an input file, read to its last byte: a NUL byte, which the parser would take for
// the end of the text, or anything after the document is an error like any other. The document,
// or why the text is not valid JSON with the byte offset where it went wrong ("a NUL byte at byte
// offset 31"), escaped for one line.
std::variant<nlohmann::json, std::string> parseJsonInput(std::string_view text, const JsonParser& parse);
std::variant<nlohmann::json, std::string> parseJsonInput(std::string_view text);

} // namespace cli
