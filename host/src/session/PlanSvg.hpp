// plan.svg: the plan drawing of a session's project (docs/session.md).
#pragma once

#include "PlanContent.hpp"

#include <string>

namespace session {

// The same content gives the same text, byte for byte.
std::string PlanSvg(const PlanContent& content);

// The legend's kind of a roof-edge status: its colour and its name.
struct EdgeKind {
    const char* name;
    const char* colour;
};
EdgeKind EdgeKindOf(int roofEdgeStatus);

// Text as XML character data: the markup characters escaped, control
// characters (which XML does not allow) left out.
std::string XmlText(const std::string& text);

} // namespace session
