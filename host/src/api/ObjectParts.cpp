// Objects and the library parts they are placed from.
#include "Project.hpp"

#include <algorithm>

namespace host {

namespace {

// A GUID's 36 characters with its two braces.
constexpr size_t kGuidTextLength = 38;

// Returns the first exact match as a pointer into the list, which holds only until the list grows.
Parameter* Named(std::vector<Parameter>& params, const std::string& name) {
    for (Parameter& p : params)
        if (p.name == name) return &p;
    return nullptr;
}

// Compares the whole unique ID, so another revision of a part, or the same part from another
// library, counts as different.
bool SamePart(const LibPartRecord& a, const LibPartRecord& b) {
    return a.library == b.library && a.uniqueId == b.uniqueId;
}

} // namespace

// A text shorter than a GUID comes back whole.
std::string MainGuidText(const std::string& uniqueId) {
    return uniqueId.substr(0, std::min(uniqueId.size(), kGuidTextLength));
}

const LibPartRecord* Project::LibPartAt(Int32 index) const {
    if (index < 1 || static_cast<size_t>(index) > libParts.size()) return nullptr;
    return &libParts[static_cast<size_t>(index - 1)];
}

// Everything but APIParT_CString counts as a number, so two different numeric types still match.
bool SameValueKind(const Parameter& a, const Parameter& b) {
    return (a.type == APIParT_CString) == (b.type == APIParT_CString);
}

// With defaults A = 1 and B = "x", the values B = 2 and C = 3 give A = 1, B = "x", C = 3: B's
// number doesn't fit its text, and C is appended.
std::vector<Parameter> WithValues(std::vector<Parameter> defaults, const std::vector<Parameter>& values) {
    for (const Parameter& value : values) {
        Parameter* target = Named(defaults, value.name);
        if (target == nullptr) {
            defaults.push_back(value);
            continue;
        }
        if (!SameValueKind(*target, value)) continue;
        // Only the value is taken over; type, label and flags stay those of the part.
        target->isArray = value.isArray;
        target->real = value.real;
        target->text = value.text;
        target->dim1 = value.dim1;
        target->dim2 = value.dim2;
        target->reals = value.reals;
        target->texts = value.texts;
    }
    return defaults;
}

// An object with a libInd other than 0 is skipped, so a repeated run touches only those still
// waiting for their part.
void ResolveObjectParts(Project& project) {
    for (ElementRecord& record : project.elements) {
        API_ObjectType& object = record.element.object;
        if (record.element.header.typeID != API_ObjectID || object.libInd != 0 || record.libPartGuid.empty())
            continue;
        GS::Guid main;
        if (!GS::Guid::FromString(record.libPartGuid, &main)) continue;
        const Int32 index = project.FindLibPart(main);
        if (index == 0) continue;
        const LibPartRecord& part = *project.LibPartAt(index);
        object.libInd = index;
        if (!object.useXYFixSize) {
            object.xRatio = part.a;
            object.yRatio = part.b;
        }
        record.params = WithValues(part.params, record.params);
    }
}

// Appending keeps the existing indexes valid, since objects store a part's place in libInd. The
// check runs against the growing list, so a part that occurs twice in the input is added once.
void AddMissingParts(Project& project, const std::vector<LibPartRecord>& parts) {
    for (const LibPartRecord& part : parts) {
        const bool present = std::any_of(project.libParts.begin(), project.libParts.end(),
                                         [&](const LibPartRecord& p) { return SamePart(p, part); });
        if (!present) project.libParts.push_back(part);
    }
}

} // namespace host
