// A network made of given rings in host handles, with the add-on started so
// that reports and hotspots reach the stand-in, freed and leak-checked after
// every test.
#pragma once

#include "AddOnTest.hpp"
#include "PolyNetwork.hpp"

#include <string>
#include <vector>

namespace network_test {

using Ring = std::vector<Point3>;

struct PolygonInput {
    std::vector<Ring> rings; // the outer ring first; first vertex not repeated
    bool closed = true;      // false leaves the last ring without its repeat
};

struct Hotspot {
    Point3 pos;
    Int16 pen;
};

class NetworkTest : public testing_support::AddOnTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void Make(const std::vector<PolygonInput>& polygons);
    NetPolygon& Poly(UInt32 p) { return (*net.polys)[p]; }
    NetVertex& Vertex(UInt32 p, UInt32 k) { return (*Poly(p).vertices)[k]; }
    std::vector<Point3> Positions(UInt32 p);
    std::string ErrorText() const { return net.errorText != nullptr ? net.errorText : ""; }
    std::vector<Hotspot> Hotspots();
    // The report window's lines that begin with the text.
    size_t ReportLinesStartingWith(const std::string& start) const;

    PolyNetwork net{};
};

// "x,y,z" with two decimals, for comparing vertex lists in one line.
std::string Describe(const std::vector<Point3>& points);

} // namespace network_test
