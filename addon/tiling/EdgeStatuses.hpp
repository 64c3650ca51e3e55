// The fourteen statuses of the edge definer and their conversion from and to
// the add-on's roofEdgeStatus codes.
#pragma once

#include "ACAPinc.h"

constexpr Int16 dummystatus_ridge_without_tiles = 1;
constexpr Int16 dummystatus_ridge_with_tiles = 2;
constexpr Int16 dummystatus_shed_without_tiles = 3;
constexpr Int16 dummystatus_shed_with_tiles = 4;
constexpr Int16 dummystatus_hip_without_tiles = 5;
constexpr Int16 dummystatus_hip_with_tiles = 6;
constexpr Int16 dummystatus_gable = 7;
constexpr Int16 dummystatus_eaves = 8;
constexpr Int16 dummystatus_valley = 9;
constexpr Int16 dummystatus_wall = 10;
constexpr Int16 dummystatus_dome = 11;
constexpr Int16 dummystatus_hollow = 12;
constexpr Int16 dummystatus_skylight = 13;
constexpr Int16 dummystatus_free = 14;

// The status proposed on the definer for a classified edge; always 1 to 14.
Int16 RoofEdgeStatusToDummyStatus(Int16 roofEdgeStatus);
// The roofEdgeStatus code for a status the user chose, helped by the edge's sub-kind.
UInt16 DummyStatusToRoofEdgeStatus(Int16 dummyStatus, UInt16 edgeSubKind);
