// The stand-in's project: stories, layers, attributes, elements with their
// memos, the selection, groups and active libraries. Plain values, so that an
// undo step is a copy.
#pragma once

#include "ACAPinc.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct Story {
    Int16 index = 0;
    double level = 0.0;
    std::string name;
};

struct Layer {
    API_AttributeIndex index = 1;
    std::string name;
    bool locked = false;
};

// A library-part parameter, or an object's value of it.
struct Parameter {
    std::string name;
    API_AddParID type = APIParT_RealNum;
    bool isArray = false;
    double real = 0.0;
    std::u16string text;
    Int32 dim1 = 0;
    Int32 dim2 = 0;
    std::vector<double> reals;         // dim1 x dim2, row by row
    std::vector<std::u16string> texts; // dim1 x dim2, row by row
};

// A library part of an active library. Its index in the host's calls is its
// place in Project::libParts, from 1.
struct LibPartRecord {
    std::string uniqueId; // "{main GUID}-{revision GUID}" as the library gives it
    API_LibTypeID type = APILib_ObjectID;
    std::string name;
    std::vector<Parameter> params;
    double a = 1.0; // default size
    double b = 1.0;
    bool unreadable = false; // stands for a part whose file the host can't read
    std::string library;     // the library file it came from
};

// The type-specific parts of an element that the host keeps beside its record.
struct RoofGeometry {
    // Each plane: its contours, the outer one first, then holes.
    std::vector<std::vector<std::vector<API_Coord3D>>> planes;
};

struct ElementRecord {
    API_Element element;
    std::string sessionId; // the project file's name for the element
    std::string elementIdText;
    // The outline memo: coords and pends count from 1 as in the memo.
    std::vector<API_Coord> coords;
    std::vector<Int32> pends;
    std::vector<API_PolyArc> arcs;
    std::vector<Parameter> params;
    RoofGeometry roof;
};

struct Project {
    std::vector<Story> stories;
    Int16 currentStory = 0;
    std::vector<Layer> layers;
    std::vector<ElementRecord> elements;
    std::vector<API_Neig> selection;
    API_SelTypeID marquee = API_SelEmpty; // a marquee instead of selected elements
    std::map<API_ElemTypeID, API_Element> defaults; // the tools' default settings
    bool groupsSuspended = false;
    std::vector<IO::Location> activeLibraries;
    std::vector<LibPartRecord> libParts;

    ElementRecord* Find(const API_Guid& guid);
    const ElementRecord* Find(const API_Guid& guid) const;
    ElementRecord* FindBySessionId(const std::string& id);
    const Story* FindStory(Int16 index) const;
    const Layer* FindLayer(API_AttributeIndex index) const;
    // The index (from 1) of the part with this main GUID, 0 when there is none.
    Int32 FindLibPart(const GS::Guid& mainGuid) const;
};

} // namespace host
