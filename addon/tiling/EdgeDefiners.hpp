// Edge definers: one object per group of connected roof planes that shows
// the group's edges with their proposed statuses, read back at finalising.
#pragma once

#include "ACAPinc.h"
#include "Geometry.hpp"

constexpr const char* kEdgeDefinerMainGuid = "{87E846A9-898D-47D3-80C6-82561FFA3251}";

// One placed definer, as placed.
struct DummyRecord {
    UInt32 dummyIndex; // the group it was placed for
    double posX;
    double posY;
    double level; // above the level of the story current at placing
    UInt32 nEdge;
    API_Guid objectGuid;
};

// One edge of a definer while it is placed or read back.
struct DummyEdge {
    Point3 p1;
    Point3 p2;
    Int16 status; // placing: the proposal; reading back: the user's status, 0 when unchanged
};

extern DummyRecord** dummyRecords;
extern UInt32 dummyCount;

// Places one definer per group with edges and selects them.
bool PlaceDummies();
// 1 when every definer of the project was accepted, read back and deleted,
// and their number is dummyCount; the user's statuses are in the roof planes.
UInt16 FinalizeDummies();
// Deletes every edge definer of the project.
bool DeleteDummies();
// Releases dummyRecords when it is held, then sets it to null and dummyCount to 0.
void FreeDummyRecords();
