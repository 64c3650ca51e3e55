// The polygon network: planar polygons with holes, checked, joined at shared
// edges and nodes, oriented, and every edge flagged with its neighbour, slope
// class, side and fold. Everything lives in one PolyNetwork and its handles.
#pragma once

#include "ACAPinc.h"
#include "Geometry.hpp"

constexpr UInt32 kNoNeighbour = 0xFFFFFFFFu;

struct NetVertex {
    UInt8 ringEnd;
    UInt32 ring;
    UInt32 conn;
    UInt32 slopeClass;
    UInt32 side;
    double angle;
    UInt32 neigTag;
    UInt32 neigPolyIndex;
    UInt32 neigEdgeIndex;
    UInt32 fold;
    UInt32 pairBits;
    UInt8 hole;
    Point3 pos;
    Point3 uv;
};

struct NetPolygon {
    UInt32 subpolynum;
    UInt32 vertexCount;
    NetVertex** vertices;
    UInt32 tag;
    Point3 planePoint;
    Point3 planeNormal;
    Point3 upNormal;
    double pitch;
    UInt32 oriented;
    double area;
};

struct PolyNetwork {
    UInt32 polyCount;
    NetPolygon** polys;
    UInt32 vertexTotal;
    UInt32 errorCount;
    char* errorText;
};

struct EdgeMatch {
    UInt32 matchCode;
    Int16 insPointn;
    UInt32 srcPoly;
    UInt32 actPoly;
    UInt32 actVert;
    Point3 point1;
    Point3 point2;
};

// Records and vertex arrays.
void ClearNetVertex(PolyNetwork& net, UInt32 poly, UInt32 vertex);
bool SwapNetVertices(PolyNetwork& net, UInt32 poly, UInt32 first, UInt32 second);
bool ResizePoly(PolyNetwork& net, UInt32 poly, bool shrink);
bool RemoveNetVertex(PolyNetwork& net, UInt32 poly, UInt32 vertex);
bool InsertNetVertex(PolyNetwork& net, UInt32 poly, UInt32 vertex, const Point3& point);
void AddNetError(PolyNetwork& net, const char* text);
void NetMessage(const char* text);
void PlaceDebugHotspot(const Point3& point, Int16 pen);

// Node insertion.
bool PointOnSegment(const Point3& p, const Point3& s0, const Point3& s1);
void CompareEdges(const Point3& a0, const Point3& a1, const Point3& b0, const Point3& b1, EdgeMatch& match);
bool FindInsPoints(PolyNetwork& net, UInt32 poly, UInt32 vertex, EdgeMatch& match);
bool InsertNodes(PolyNetwork& net);

// Edge flagging.
bool FlagEdges(PolyNetwork& net);
void FindNeighbourEdge(PolyNetwork& net, const Point3& a, const Point3& b, UInt32 poly, UInt32 vertex,
                       EdgeMatch& match);
bool SetEdgeSide(PolyNetwork& net, UInt32 poly, UInt32 vertex);
bool CheckFallLine(PolyNetwork& net, UInt32 poly, UInt32 vertex);

// Build.
bool BuildNetwork(PolyNetwork& net);
bool NoDuplicatePolys(PolyNetwork& net);
bool RemoveRepeatedVertices(PolyNetwork& net);
bool ComputePolyPlane(NetPolygon& poly);
bool NumberSubPolys(PolyNetwork& net);
double SubPolyArea(PolyNetwork& net, UInt32 poly, UInt32 ring);
bool ReverseSubPoly(PolyNetwork& net, UInt32 poly, UInt32 ring);
bool CheckVertexOrder(PolyNetwork& net, UInt32 poly);

// Frees every vertex array, the polygon array and the error text, and clears
// the header.
void FreeNetwork(PolyNetwork& net);
