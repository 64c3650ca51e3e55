// Edge-definer tests: roof-plane tables built in code, the definer part from
// the add-on's built-in library, and the definers in the host's project.
#pragma once

#include "AddOnTest.hpp"
#include "EdgeDefiners.hpp"
#include "RoofPlanes.hpp"

#include <string>
#include <vector>

namespace definers_test {

constexpr const char* kOlderRevision = "{6EB48B39-728C-44A9-9F43-1950C6994B3F}";
constexpr const char* kCurrentRevision = "{B6A884AC-679B-4DF9-B771-D9C5A14EF89F}";

// The built-in library as this build embeds it: folder 128's file name and
// file 1, its declared length and the bytes after the length.
struct EmbeddedLibrary {
    std::string fileName;
    UInt32 declaredLength = 0;
    std::string file;
};
EmbeddedLibrary EmbeddedDefinerLibrary();

// A gable roof of two planes over 0..10 x 0..10, sharing the ridge from
// (10, 5, 3) to (0, 5, 3): plane 0 runs it that way, plane 1 the other way.
struct GableRoof {
    UInt16 ridgeStatus = kStatusRidge;
    UInt16 ridgeSubKind = kSubKindSharedConvexHorizontal;
    UInt16 secondRidgeStatus = kStatusRidge; // the ridge as plane 1 has it
};

class DefinerTest : public testing_support::AddOnTest {
protected:
    // Stories 0 (level 0) and 1 (level 1), story 0 current, the add-on started.
    void SetUp() override;
    void TearDown() override;

    // Appends a plane of the group: vertices with every ring's closing repeat,
    // one status and sub-kind per vertex (sub-kinds 0 when left out).
    void AddPlane(UInt32 group, const std::vector<Point3>& vertices, const std::vector<UInt16>& statuses,
                  const std::vector<UInt16>& subKinds = {});
    void AddGableRoof(const GableRoof& roof, UInt32 group = 1);

    // The project's edge definers, in project order.
    std::vector<host::ElementRecord*> Definers();
    host::ElementRecord& OnlyDefiner();
    // A library part that is no edge definer; its index.
    Int32 AddOtherPart();
    // A hand-placed object of the part: its defaults, dummyIndex 0.
    host::ElementRecord& AddObjectOfPart(Int32 libInd, double x, double y);

    static host::Parameter& Param(host::ElementRecord& record, const std::string& name);
    static std::vector<double> Values(host::ElementRecord& record, const std::string& name);
    // Sets iEdgeStatus value k (from 0) of the definer.
    static void SetUserStatus(host::ElementRecord& record, size_t k, double status);
    // The index of the definer's edge from a to b (its edgeCoords taken from
    // its position and level), or -1.
    int DefinerEdge(host::ElementRecord& record, const Point3& a, const Point3& b);

    UInt16 StatusOf(UInt32 plane, UInt32 edge) const { return (*RoofPlaneAt(plane).edgeStatus)[edge]; }
    double StoryLevel(Int16 index);

    // Frees the tiling's tables, then expects nothing else to be held.
    void FreeTablesAndExpectNothingLeaked();

    Int32 definerPart = 0;
};

} // namespace definers_test
