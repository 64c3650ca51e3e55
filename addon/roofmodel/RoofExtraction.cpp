// GetRoofPlanes: the top-surface polygons of a roof's 3D model, recognised by
// their material, become roof-plane records.
#include "HostArrays.hpp"
#include "Messages.hpp"
#include "RoofExtractionSteps.hpp"

#include <cstdlib>
#include <cstring>

namespace {

// What reading the top polygons came to.
struct ReadState {
    const API_Guid* roofGuid;
    const API_Guid* tileObjectGuid;
    const TopMaterial* top;
    // Still 0 after a read without errors when no polygon showed the top material; ReadTopPlanes
    // turns that into a failure.
    UInt32 planesAppended;
};

GSErrCode ReadComponent(API_3DTypeID type, Int32 index, API_Component3D& component) {
    component = API_Component3D();
    component.header.typeID = type;
    component.header.index = index;
    return ACAPI_3D_GetComponent(&component);
}

GSErrCode ReadMaterialName(API_AttributeIndex index, char* name, size_t size) {
    API_Attribute material;
    material.header.typeID = API_MaterialID;
    material.header.index = index;
    if (GSErrCode err = ACAPI_Attribute_Get(&material)) return err;
    CHCopyC(material.header.name, name, size);
    return NoError;
}

// One polygon of the current body: passed over unless it shows the top material.
GSErrCode ReadPolygon(Int32 index, const API_BodyType& body, ReadState& state, PolygonPoints& lists) {
    API_Component3D polygon;
    if (GSErrCode err = ReadComponent(API_PgonID, index, polygon)) return err;
    const API_PgonType pgon = polygon.pgon;
    // At least two edge entries are needed: a polygon with fpedg 5 and lpedg 5 is passed over
    // without an error.
    if (pgon.fpedg >= pgon.lpedg) return NoError;
    if (!InBody(pgon.iumat, body.nUmat)) return APIERR_BADINDEX;
    API_Component3D material;
    if (GSErrCode err = ReadComponent(API_UmatID, pgon.iumat, material)) return err;
    // The polygon's material index counts within its body, while the top material's index is an
    // attribute index, so the two are matched by name.
    if (std::strcmp(material.umat.name, state.top->name) != 0) return NoError;
    if (!InBodyEitherSign(pgon.ivect, body.nVect)) return APIERR_BADINDEX;
    API_Component3D vector;
    if (GSErrCode err = ReadComponent(API_VectID, std::abs(pgon.ivect), vector)) return err;
    // The sign of the index gives the direction: -7 reads vector 7 and negates it, so (0, 0, 1)
    // becomes (0, 0, -1).
    const double sign = pgon.ivect < 0 ? -1.0 : 1.0;
    const Point3 normal{sign * vector.vect.x, sign * vector.vect.y, sign * vector.vect.z};

    // On an error the lists keep what was walked so far and go back to ReadTopPlanes, which hands
    // them to RestoreRoofMaterials.
    if (GSErrCode err = WalkPolygonEdges(pgon.fpedg, pgon.lpedg, body, lists)) return err;
    GSErrCode err = NoError;
    // A polygon whose entries are all contour separators yields no points and gets no record, but
    // its ring list was allocated and is still released below.
    if (lists.pointCount > 0) {
        err = AppendPlaneRecord(*state.roofGuid, *state.tileObjectGuid, lists, normal);
        if (err == NoError) ++state.planesAppended;
    }
    // Resets both counts too, so the next polygon's points and rings start from 0 in the shared
    // lists.
    FreePolygonPoints(lists);
    return err;
}

GSErrCode ReadBodies(const API_Element& roof, ReadState& state, PolygonPoints& lists) {
    API_ElemInfo3D info;
    if (GSErrCode err = ACAPI_Element_Get3DInfo(roof.header, &info)) return err;
    for (Int32 b = info.fbody; b <= info.lbody; ++b) {
        API_Component3D body;
        // Reading a body makes it the current one for the component reads that follow, so this
        // comes before its polygons are read.
        const GSErrCode err = ReadComponent(API_BodyID, b, body);
        // A deleted body is skipped and the rest are still read; any other code ends the whole
        // roof.
        if (err == APIERR_DELETED) continue;
        if (err != NoError) return err;
        const Int32 polygonCount = body.body.nPgon;
        for (Int32 p = 1; p <= polygonCount; ++p)
            if (GSErrCode polygonErr = ReadPolygon(p, body.body, state, lists)) return polygonErr;
    }
    return NoError;
}

GSErrCode ReadTopPlanes(const API_Element& roof, const RoofSurfaceMemo& memo, const TopMaterial& top,
                        const API_Guid& tileObjectGuid) {
    ReadState state{&roof.header.guid, &tileObjectGuid, &top, 0};
    PolygonPoints lists{};
    if (GSErrCode err = ReadBodies(roof, state, lists)) {
        // The roof's materials are put back on both paths, and only once the bodies are read,
        // because the polygons are recognised by the materials set for the read.
        RestoreRoofMaterials(roof.header.guid, memo, lists, true);
        return err;
    }
    RestoreRoofMaterials(roof.header.guid, memo, lists, false);
    if (state.planesAppended > 0) return NoError;
#if VARDEL_HOST_VERSION == 19
    ReportMessage(GetMessageText(kMsgTurnOffLinkSurfaces));
#else
    ReportMessage(GetMessageText(kMsgDefectiveObject));
#endif
    return APIERR_DELETED;
}

} // namespace

GSErrCode GetRoofPlanes(const API_Guid& roofGuid, const API_Guid& tileObjectGuid) {
    API_Element roof;
    roof.header.typeID = API_RoofID;
    roof.header.guid = roofGuid;
    if (GSErrCode err = ACAPI_Element_Get(&roof)) return err;

    // The memo starts with surfacesChanged false, so the dialog restores nothing unless the
    // surfaces were changed in between.
    TopMaterial top{};
    RoofSurfaceMemo memo{};
    GSErrCode err = NoError;
    MaterialOutcome outcome = DecideTopMaterial(roof, top, &err);
    // Index 0 means the roof's own settings didn't single out the top surface; the outcome is then
    // replaced by that of forcing distinct materials.
    if (outcome == MaterialOutcome::Decided && top.index == 0)
        outcome = ForceDistinctMaterials(roof, memo, top, &err);
    if (outcome == MaterialOutcome::Failed) return err;
    if (outcome == MaterialOutcome::ShowDialog) return RunRoofMaterialDialog(roof, memo);
    // The name is fetched only now that the index is final; without it no polygon could be
    // matched, so the dialog takes over.
    if (ReadMaterialName(top.index, top.name, sizeof top.name) != NoError)
        return RunRoofMaterialDialog(roof, memo);
    return ReadTopPlanes(roof, memo, top, tileObjectGuid);
}
