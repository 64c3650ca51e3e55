// JSON for people: a value that fits on a line stays on one.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace inspect {

std::string CompactJson(const nlohmann::ordered_json& value, size_t width = 100);

} // namespace inspect
