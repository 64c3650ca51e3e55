// Joining the planes of a tiling into groups and giving every edge its
// roofEdgeStatus and edgeSubKind through the polygon network.
#pragma once

#include "ACAPinc.h"

// Gives the plane a group, joins the groups of planes that share an edge with
// it, and inserts the corners of neighbours that lie inside its edges.
void ConnectRoofPlane(UInt32 plane);
// ConnectRoofPlane for every plane in work, in table order.
void ConnectRoofPlanes();

// Connects every plane of the tiling under way, builds and flags the network
// and writes its vertices and every edge's codes back. False when the
// network's memory was lacking or it could not be built or flagged.
bool ClassifyRoofEdges();
// ClassifyRoofEdges after the planes were connected.
bool ClassifyConnectedRoofEdges();
