// Parsing the text of a JSON file for the stand-in's readers: broken JSON, a
// number beyond a double and a member given twice are refused with the file
// and the place, so that a reader never works on what the parser guessed.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace host {

// How a reader names the place of a value: "/parts/0/name" (a JSON
// pointer, the project and session files) or "parts[0].name" (library files).
enum class PlaceStyle { Pointer, Dotted };

// A member's key as a JSON pointer token ("a/b" -> "a~1b").
std::string PointerToken(const std::string& key);

// The document, or a ProjectError "FILE: line L, column C: not JSON: ..." or
// "FILE: PLACE: the member "KEY" is given twice".
nlohmann::json ParseDocument(const std::string& text, const std::string& file,
                             PlaceStyle style = PlaceStyle::Pointer);

} // namespace host
