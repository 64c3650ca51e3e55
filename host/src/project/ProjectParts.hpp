// The parts of a project file, one reader and writer per kind of content.
#pragma once

#include "JsonInput.hpp"
#include "Project.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace host {

// The highest attribute index a file may give (layers, materials, building
// materials, composites): the add-on walks a kind's indices from 1 up to its
// highest, so a far larger one would have it read millions of empty slots.
constexpr API_AttributeIndex kMaxAttributeIndex = 32767;

// Stories, layers and attributes: read before the elements that refer to them.
void ReadStories(const JsonInput& root, Project& project);
void ReadLayers(const JsonInput& root, Project& project);
void ReadAttributes(const JsonInput& root, Project& project);
nlohmann::ordered_json StoriesToJson(const Project& project);
nlohmann::ordered_json LayersToJson(const Project& project);
nlohmann::ordered_json AttributesToJson(const Attributes& attributes);

// The members every element may have besides its own.
const std::vector<std::string>& CommonElementKeys();
std::vector<std::string> ElementKeys(std::vector<std::string> own);

// Each kind reads its own members into a record whose header (type, GUID,
// story, layer) is already set, and writes them back.
void ReadRoof(const JsonInput& element, const Project& project, ElementRecord& record);
void ReadWall(const JsonInput& element, const Project& project, ElementRecord& record);
void ReadFill(const JsonInput& element, const Project& project, ElementRecord& record);
void ReadHotspot(const JsonInput& element, const Project& project, ElementRecord& record);
void WriteRoof(const ElementRecord& record, nlohmann::ordered_json& element);
void WriteWall(const ElementRecord& record, nlohmann::ordered_json& element);
void WriteFill(const ElementRecord& record, nlohmann::ordered_json& element);
void WriteHotspot(const ElementRecord& record, nlohmann::ordered_json& element);
// An object's part is looked up among the project's library parts; one not
// loaded yet is resolved when its library is (ResolveObjectParts).
void ReadObject(const JsonInput& element, const Project& project, ElementRecord& record);
void WriteObject(const ElementRecord& record, const Project& project, nlohmann::ordered_json& element);

// Plan outlines of walls and fills: contours closed by a repeat of their
// first point in the memo's form (coords, pends), and arcs.
void ReadOutline(const JsonInput& element, ElementRecord& record);
void WriteOutline(const ElementRecord& record, nlohmann::ordered_json& element);

nlohmann::ordered_json PointToJson(const API_Coord3D& point);
nlohmann::ordered_json PlanPointToJson(const API_Coord& point);

} // namespace host
