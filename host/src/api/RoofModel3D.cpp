/*
 * Turns a roof's planes into one body of the project's 3D model. BuildRoofModel3D retires the
 * element's earlier bodies, settles the surface materials, and sends the top, bottom and side
 * polygons through one BodyBuilder, which merges equal points and edges. The builder's numbers
 * count from 1, which leaves the sign free to mean "reversed" and 0 free as a separator. The
 * positions kept in liveBodies count from 0.
 */
#include "RoofModel3D.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace host {

namespace {

// A building material that isn't found gives surface 0 instead of an error.
API_AttributeIndex StructureSurface(const Project& project, API_AttributeIndex buildingMaterial) {
    const BuildingMaterial* material = project.attributes.FindBuildingMaterial(buildingMaterial);
    return material != nullptr ? material->surfaceMaterial : 0;
}

// Sums over all edges, so it also works for concave contours. The result isn't normalised: it
// points to the side from which the contour runs counter-clockwise, and its length is twice the
// area. The unit square (0,0), (1,0), (1,1), (0,1) at z = 0 gives (0, 0, 2).
API_Coord3D NewellSum(const Contour3D& contour) {
    API_Coord3D n;
    for (size_t i = 0; i < contour.size(); ++i) {
        const API_Coord3D& a = contour[i];
        // The modulo pairs the last vertex with the first, which closes the contour.
        const API_Coord3D& b = contour[(i + 1) % contour.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

API_Coord3D Unit(API_Coord3D v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A contour without area, such as a side quad of zero thickness, has no direction; straight up
    // stands in and avoids a division by zero.
    if (length == 0.0) return API_Coord3D{0.0, 0.0, 1.0};
    return API_Coord3D{v.x / length, v.y / length, v.z / length};
}

// Builds one body, sharing vertices of equal coordinates and edges between
// polygons that run along them in either direction.
class BodyBuilder {
public:
    explicit BodyBuilder(const API_Guid& element) { body.element = element; }

    // The size after the push is the new vector's number from 1, so a polygon can refer to the
    // opposite direction by negating it.
    Int32 AddVector(const API_Coord3D& v) {
        body.vectors.push_back(v);
        return static_cast<Int32>(body.vectors.size());
    }

    // The polygon owns the inclusive range fpedg to lpedg in pedges, counted from 1. In an empty
    // body, a contour of four vertices followed by one of three gives entries 1 to 8, with the
    // separator at 5.
    void AddPolygon(const std::vector<Contour3D>& contours, Int32 ivect, API_AttributeIndex material) {
        Polygon3D polygon;
        polygon.fpedg = static_cast<Int32>(body.pedges.size()) + 1;
        for (size_t c = 0; c < contours.size(); ++c) {
            // Edge numbers start at 1, so 0 can't be mistaken for an edge.
            if (c > 0) body.pedges.push_back(0);
            const Contour3D& contour = contours[c];
            for (size_t i = 0; i < contour.size(); ++i)
                body.pedges.push_back(Edge(Vertex(contour[i]), Vertex(contour[(i + 1) % contour.size()])));
        }
        polygon.lpedg = static_cast<Int32>(body.pedges.size());
        polygon.ivect = ivect;
        polygon.iumat = MaterialSlot(material);
        body.polygons.push_back(polygon);
    }

    // Moves the body out, while the index maps keep their entries; the builder must not be used
    // afterwards.
    Body3D Take() { return std::move(body); }

private:
    // Points are shared only when all three coordinates are exactly equal. There is no tolerance,
    // so callers have to compute a common point by the same arithmetic.
    Int32 Vertex(const API_Coord3D& p) {
        const auto key = std::make_tuple(p.x, p.y, p.z);
        auto it = vertexIndex.find(key);
        if (it != vertexIndex.end()) return it->second;
        body.vertices.push_back(p);
        const Int32 index = static_cast<Int32>(body.vertices.size());
        vertexIndex.emplace(key, index);
        return index;
    }

    // If one polygon stored the edge from vertex 1 to 2 as number 1, a neighbour running from 2 to
    // 1 gets -1 and no second edge is made.
    Int32 Edge(Int32 from, Int32 to) {
        auto forward = edgeIndex.find({from, to});
        if (forward != edgeIndex.end()) return forward->second;
        auto backward = edgeIndex.find({to, from});
        if (backward != edgeIndex.end()) return -backward->second;
        body.edges.emplace_back(from, to);
        const Int32 index = static_cast<Int32>(body.edges.size());
        edgeIndex.emplace(std::make_pair(from, to), index);
        return index;
    }

    // Gives the material's position from 1 in the body's own list, and appends it on first use.
    Int32 MaterialSlot(API_AttributeIndex material) {
        auto it = std::find(body.materials.begin(), body.materials.end(), material);
        if (it != body.materials.end()) return static_cast<Int32>(it - body.materials.begin()) + 1;
        body.materials.push_back(material);
        return static_cast<Int32>(body.materials.size());
    }

    Body3D body;
    std::map<std::tuple<double, double, double>, Int32> vertexIndex;
    // Keyed by the direction in which the edge was first used; Edge looks up both directions.
    std::map<std::pair<Int32, Int32>, Int32> edgeIndex;
};

// Moves straight down in z, so the thickness is measured vertically and not at right angles to a
// sloping plane.
Contour3D Lowered(const Contour3D& contour, double by) {
    Contour3D lowered = contour;
    for (API_Coord3D& p : lowered)
        p.z -= by;
    return lowered;
}

// The same contour facing the other way, from the same first vertex.
Contour3D Reversed(const Contour3D& contour) {
    Contour3D reversed = contour;
    // A, B, C, D becomes A, D, C, B. The size test keeps begin() + 1 valid for an empty contour.
    if (reversed.size() > 1) std::reverse(reversed.begin() + 1, reversed.end());
    return reversed;
}

// Every plane needs at least one contour, as the first one supplies the normal.
void AddTopAndBottom(BodyBuilder& builder, const std::vector<RoofPlaneGeometry>& planes, double thickness,
                     const SurfaceMaterials& materials) {
    std::vector<Int32> topVectors;
    for (const RoofPlaneGeometry& plane : planes) {
        const Int32 ivect = builder.AddVector(UpwardContourNormal(plane.front()));
        topVectors.push_back(ivect);
        builder.AddPolygon(plane, ivect, materials.top);
    }
    // A second loop, so that all tops come before the first bottom and top polygon numbers match
    // the plane order. Each bottom takes its top's vector negated.
    for (size_t p = 0; p < planes.size(); ++p) {
        std::vector<Contour3D> bottom;
        for (const Contour3D& contour : planes[p])
            bottom.push_back(Reversed(Lowered(contour, thickness)));
        builder.AddPolygon(bottom, -topVectors[p], materials.bottom);
    }
}

// Makes one quad under each edge of each contour, the further contours of a plane included.
void AddSides(BodyBuilder& builder, const std::vector<RoofPlaneGeometry>& planes, double thickness,
              API_AttributeIndex material) {
    for (const RoofPlaneGeometry& plane : planes)
        for (const Contour3D& contour : plane)
            for (size_t i = 0; i < contour.size(); ++i) {
                const API_Coord3D& a = contour[i];
                const API_Coord3D& b = contour[(i + 1) % contour.size()];
                // Starts at b, so the quad runs along the top edge against the top polygon. For a
                // = (0,0,3), b = (4,0,3) and thickness 1 the normal is (0,-1,0), away from a plane
                // lying to the left of a-b. The lowered z must be computed as in Lowered, or the
                // bottom vertices would not be shared.
                const Contour3D quad{b, a, API_Coord3D{a.x, a.y, a.z - thickness},
                                     API_Coord3D{b.x, b.y, b.z - thickness}};
                builder.AddPolygon({quad}, builder.AddVector(Unit(NewellSum(quad))), material);
            }
}

} // namespace

// The first skin gives the top and the side, the last skin the bottom. A composite that is missing
// or has no skins leaves all three at 0 unless overridden.
SurfaceMaterials RoofSurfaceMaterials(const Project& project, const API_RoofType& roof, Int32 hostVersion) {
    SurfaceMaterials structure;
    if (roof.modelElemStructureType == API_CompositeStructure) {
        const Composite* composite = project.attributes.FindComposite(roof.composite);
        if (composite != nullptr && !composite->skins.empty()) {
            structure.top = StructureSurface(project, composite->skins.front());
            structure.side = structure.top;
            structure.bottom = StructureSurface(project, composite->skins.back());
        }
    } else {
        structure.top = StructureSurface(project, roof.buildingMaterial);
        structure.side = structure.top;
        structure.bottom = structure.top;
    }
    SurfaceMaterials shown;
    shown.top = roof.topMat.overridden ? roof.topMat.attributeIndex : structure.top;
    shown.side = roof.sidMat.overridden ? roof.sidMat.attributeIndex : structure.side;
    shown.bottom = roof.botMat.overridden ? roof.botMat.attributeIndex : structure.bottom;
    // Comes after the overrides, so the side's final material replaces even an overridden top or
    // bottom.
    if (hostVersion >= 19 && roof.materialsChained) shown.top = shown.bottom = shown.side;
    return shown;
}

API_Coord3D UpwardContourNormal(const Contour3D& contour) {
    // An empty contour counts as flat too, since all_of then never calls the test.
    const bool flat = std::all_of(contour.begin(), contour.end(),
                                  [&](const API_Coord3D& p) { return p.z == contour.front().z; });
    if (flat) return API_Coord3D{0.0, 0.0, 1.0};
    API_Coord3D n = Unit(NewellSum(contour));
    // The contour may run either way round, so a downward result is turned over.
    if (n.z < 0.0) n = API_Coord3D{-n.x, -n.y, -n.z};
    return n;
}

// Old bodies are only marked, never erased, so positions and ranges given out earlier still fit.
API_ElemInfo3D BuildRoofModel3D(Project& project, const ElementRecord& roof, Int32 hostVersion) {
    Model3D& model = project.model3D;
    const API_Guid guid = roof.element.header.guid;
    std::vector<size_t>& live = model.liveBodies[guid];
    for (size_t body : live)
        model.bodies[body].deleted = true;
    live.clear();

    API_ElemInfo3D range;
    // With 5 bodies in the model and deletedBodies 2, fbody is 6, the real body is number 8, lbody
    // is 8 and live holds 7.
    range.fbody = static_cast<Int32>(model.bodies.size()) + 1;
    // These bodies are empty and already deleted, but they count in the returned range.
    for (Int32 i = 0; i < roof.roof.deletedBodies; ++i) {
        Body3D deleted;
        deleted.element = guid;
        deleted.deleted = true;
        model.bodies.push_back(deleted);
    }
    const SurfaceMaterials materials = RoofSurfaceMaterials(project, roof.element.roof, hostVersion);
    const double thickness = roof.element.roof.thickness;
    BodyBuilder builder(guid);
    AddTopAndBottom(builder, roof.roof.planes, thickness, materials);
    AddSides(builder, roof.roof.planes, thickness, materials.side);
    // Taken before the push, when the size equals the position the new body will get.
    live.push_back(model.bodies.size());
    model.bodies.push_back(builder.Take());
    range.lbody = static_cast<Int32>(model.bodies.size());
    return range;
}

} // namespace host
