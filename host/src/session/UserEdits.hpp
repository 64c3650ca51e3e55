// The user's own edits between commands, as the host's tools make them:
// moving, rotating, mirroring, deleting, copying, setting a parameter,
// placing a library part by hand, changing the current story and the active
// libraries. Each throws SessionError with `place` when the edit can't be made.
#pragma once

#include "Project.hpp"
#include "Session.hpp"

#include <string>

namespace session {

void MoveElement(host::ElementRecord& record, double dx, double dy, double dz);
// About the element's own reference point: an object's or hotspot's
// position, the first outline or plane vertex of the others.
void RotateElement(host::ElementRecord& record, double radians);
// In the vertical plane through the reference point along y.
void MirrorElement(host::ElementRecord& record);
void DeleteElement(host::Project& project, const API_Guid& guid);
// A copy in place, with a new id from the host.
void CopyElement(host::Project& project, const host::ElementRecord& record, const std::string& place);
void SetParameter(host::ElementRecord& record, const SetParameterStep& step, const std::string& place);
void PlaceLibPart(host::Project& project, const PlaceStep& step, const std::string& place);
void SetCurrentStory(host::Project& project, int index, const std::string& place);
// Takes the library out of the active ones; its parts stay known to placed
// objects, and its file stays where it is.
void RemoveLibrary(host::Project& project, const std::string& name, const std::string& place);

} // namespace session
