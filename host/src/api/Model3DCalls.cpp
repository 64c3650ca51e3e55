// Host calls on the 3D model.
#include "Host.hpp"
#include "RoofModel3D.hpp"
#include "Standin.hpp"

namespace host {

namespace {

// Checks an index that counts from 1. The lower bound comes first, so a negative index never
// reaches the cast to size_t. With three items 1 to 3 pass while 0 and 4 fail; with an empty list
// nothing passes.
template <class T> bool InRange(Int32 index, const std::vector<T>& items) {
    return index >= 1 && static_cast<size_t>(index) <= items.size();
}

void CopyName(const std::string& utf8, char* dest, size_t destSize) {
    CHCopyC(GS::UniString::FromUtf8(utf8).ToCStr().c_str(), dest, destSize);
}

// Only roofs have a 3D model here. The bodies themselves are read afterwards through
// ACAPI_3D_GetComponent, by their index in project.model3D.
GSErrCode ElementGet3DInfo(const API_Elem_Head& elemHead, API_ElemInfo3D* info3D) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Element_Get3DInfo")) return fault;
    if (info3D == nullptr) return APIERR_BADPARS;
    Project& project = Current().project();
    const ElementRecord* record = project.Find(elemHead.guid);
    if (record == nullptr) return APIERR_BADID;
    // Tells a known element without 3D apart from an unknown guid, which gives APIERR_BADID above.
    if (record->element.header.typeID != API_RoofID) return APIERR_NO3D;
    *info3D = BuildRoofModel3D(project, *record, Current().HostVersion());
    return NoError;
}

// Reads a body's counts and makes it the current body, the one that later part reads refer to. On
// failure the current body stays what it was.
GSErrCode ReadBody(Model3D& model, API_Component3D& component) {
    const Int32 index = component.header.index;
    if (!InRange(index, model.bodies)) return APIERR_BADINDEX;
    const Body3D& body = model.bodies[static_cast<size_t>(index - 1)];
    // A deleted body keeps its number, so APIERR_DELETED means a gap within the range, while
    // APIERR_BADINDEX means the index lies outside it.
    if (body.deleted) return APIERR_DELETED;
    component.body = API_BodyType();
    component.body.elemGuid = body.element;
    component.body.nPgon = static_cast<Int32>(body.polygons.size());
    component.body.nPedg = static_cast<Int32>(body.pedges.size());
    component.body.nEdge = static_cast<Int32>(body.edges.size());
    component.body.nVert = static_cast<Int32>(body.vertices.size());
    component.body.nVect = static_cast<Int32>(body.vectors.size());
    component.body.nUmat = static_cast<Int32>(body.materials.size());
    model.currentBody = index;
    return NoError;
}

// Reads one part of the given body. The index counts within that body and within the part's own
// type, so edge 1 and vertex 1 are unrelated.
GSErrCode ReadPart(const Project& project, const Body3D& body, API_Component3D& component) {
    const Int32 index = component.header.index;
    // Wraps to a huge value for index 0, so each case checks InRange before using it.
    const size_t at = static_cast<size_t>(index - 1);
    switch (component.header.typeID) {
    case API_PgonID: {
        if (!InRange(index, body.polygons)) return APIERR_BADINDEX;
        const Polygon3D& polygon = body.polygons[at];
        component.pgon = API_PgonType{polygon.fpedg, polygon.lpedg, polygon.ivect, polygon.iumat};
        return NoError;
    }
    case API_PedgID:
        if (!InRange(index, body.pedges)) return APIERR_BADINDEX;
        component.pedg = API_PedgType{body.pedges[at]};
        return NoError;
    case API_EdgeID:
        if (!InRange(index, body.edges)) return APIERR_BADINDEX;
        component.edge = API_EdgeType{body.edges[at].first, body.edges[at].second};
        return NoError;
    case API_VertID: {
        if (!InRange(index, body.vertices)) return APIERR_BADINDEX;
        const API_Coord3D& p = body.vertices[at];
        component.vert = API_VertType{p.x, p.y, p.z};
        return NoError;
    }
    case API_VectID: {
        if (!InRange(index, body.vectors)) return APIERR_BADINDEX;
        const API_Coord3D& v = body.vectors[at];
        component.vect = API_VectType{v.x, v.y, v.z};
        return NoError;
    }
    case API_UmatID: {
        if (!InRange(index, body.materials)) return APIERR_BADINDEX;
        // The body's list gives an attribute index, which is then looked up in the project. When
        // no such material exists, the name stays as this fresh value has it and the call still
        // succeeds.
        component.umat = API_UmatType();
        if (const Material* material = project.attributes.FindMaterial(body.materials[at]))
            CopyName(material->name, component.umat.name, sizeof component.umat.name);
        return NoError;
    }
    default:
        return APIERR_BADPARS;
    }
}

GSErrCode Get3DComponent(API_Component3D* component) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_3D_GetComponent")) return fault;
    if (component == nullptr) return APIERR_BADPARS;
    Project& project = Current().project();
    Model3D& model = project.model3D;
    // Bodies are handled apart because reading one sets the current body, which the other types
    // need first.
    if (component->header.typeID == API_BodyID) return ReadBody(model, *component);
    // A currentBody of 0 fails the range check, as does one beyond the present bodies.
    if (!InRange(model.currentBody, model.bodies)) return APIERR_GENERAL; // no body read yet
    return ReadPart(project, model.bodies[static_cast<size_t>(model.currentBody - 1)], *component);
}

} // namespace

void RegisterModel3DCalls(FunctionRegistry& registry) {
    registry.Add<decltype(&ACAPI_Element_Get3DInfo)>("ACAPI_Element_Get3DInfo", ElementGet3DInfo);
    registry.Add<decltype(&ACAPI_3D_GetComponent)>("ACAPI_3D_GetComponent", Get3DComponent);
}

} // namespace host
