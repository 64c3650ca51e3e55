/*
 * Translates between the codes kept for roof edges and the short list of statuses shown on a
 * definer. The way out is a table look-up, the way back a switch that consults the edge's sub-kind
 * where one status stands for several codes. The two are not inverses: sixteen different wall
 * codes go out as one status and come back as kStatusEavesFlashing. An edge the user left alone
 * therefore keeps its exact code only if it is not sent through both.
 */
#include "EdgeStatuses.hpp"
#include "RoofPlanes.hpp"

namespace {

struct StatusProposal {
    Int16 roofEdgeStatus;
    Int16 dummyStatus;
};

// Every ridge, hip and shed ridge is proposed with its ridge element, every
// break as positive; codes not listed are free standing.
constexpr StatusProposal kProposals[] = {
    {11, dummystatus_eaves},
    {12, dummystatus_shed_with_tiles},
    {21, dummystatus_gable},
    {22, dummystatus_gable},
    {31, dummystatus_ridge_with_tiles},
    {32, dummystatus_dome},
    {33, dummystatus_dome},
    {43, dummystatus_dome},
    {41, dummystatus_hip_with_tiles},
    {42, dummystatus_valley},
    {51, dummystatus_skylight},
    {52, dummystatus_skylight},
    {53, dummystatus_skylight},
    {54, dummystatus_skylight},
    {55, dummystatus_skylight},
    {56, dummystatus_skylight},
    {131, dummystatus_wall},
    {132, dummystatus_wall},
    {141, dummystatus_wall},
    {142, dummystatus_wall},
    {231, dummystatus_wall},
    {232, dummystatus_wall},
    {241, dummystatus_wall},
    {242, dummystatus_wall},
    {331, dummystatus_wall},
    {332, dummystatus_wall},
    {341, dummystatus_wall},
    {342, dummystatus_wall},
    {431, dummystatus_wall},
    {432, dummystatus_wall},
    {441, dummystatus_wall},
    {442, dummystatus_wall},
};

// Statuses 11 and 12: the break code that fits the rule which named the edge.
UInt16 BreakStatus(UInt16 edgeSubKind) {
    // The upper and lower cases pair a free edge with a hole edge, since both lead to the same
    // code. A sub-kind without a case of its own counts as a sloped break.
    switch (edgeSubKind) {
    case kSubKindFreeUpper:
    case kSubKindHoleUpper:
        return kStatusSharedHoleUpper;
    case kSubKindFreeLower:
    case kSubKindHoleLower:
        return kStatusSharedHoleLower;
    case kSubKindHoleSloped:
        return kStatusSharedHoleSloped;
    case kSubKindSharedConvexHorizontal:
        return kStatusBreak;
    case kSubKindSharedHorizontalBreak:
        return kStatusFlatBreak;
    default:
        return kStatusSlopedBreak;
    }
}

// Only horizontal-type sub-kinds are told apart here; whatever is neither upper nor lower gets the
// sloped code, shared edges included.
UInt16 SkylightStatus(UInt16 edgeSubKind) {
    switch (edgeSubKind) {
    case kSubKindFreeUpper:
    case kSubKindHoleUpper:
        return kStatusHoleUpper;
    case kSubKindFreeLower:
    case kSubKindHoleLower:
        return kStatusHoleLower;
    default:
        return kStatusHoleSloped;
    }
}

} // namespace

Int16 RoofEdgeStatusToDummyStatus(Int16 roofEdgeStatus) {
    // The first matching row wins, so a code needs just one row and their order is free. Code 22
    // gives dummystatus_gable, which is 7.
    for (const StatusProposal& proposal : kProposals)
        if (proposal.roofEdgeStatus == roofEdgeStatus) return proposal.dummyStatus;
    // Code 13 has no row, for example, and is proposed as 14.
    return dummystatus_free;
}

UInt16 DummyStatusToRoofEdgeStatus(Int16 dummyStatus, UInt16 edgeSubKind) {
    switch (dummyStatus) {
    case dummystatus_ridge_without_tiles:
        return kStatusFlatBreak;
    case dummystatus_ridge_with_tiles:
        return kStatusRidge;
    case dummystatus_shed_without_tiles:
        return kStatusShedRidgeWithoutElement;
    case dummystatus_shed_with_tiles:
        return kStatusShedRidge;
    case dummystatus_hip_without_tiles:
        return kStatusSlopedBreak;
    case dummystatus_hip_with_tiles:
        return kStatusHip;
    case dummystatus_gable:
        // Codes 21 and 22 both went out as gable, so the sub-kind has to decide which code comes
        // back.
        return edgeSubKind == kSubKindFreeFallLine ? kStatusGable : kStatusFreeSloped;
    case dummystatus_eaves:
        return kStatusEaves;
    case dummystatus_valley:
        return kStatusValley;
    case dummystatus_wall:
        return kStatusEavesFlashing;
    case dummystatus_dome:
    case dummystatus_hollow:
        return BreakStatus(edgeSubKind);
    case dummystatus_skylight:
        return SkylightStatus(edgeSubKind);
    // Takes 14 and also values outside the list, among them the 0 of an unchanged edge. A caller
    // that wants to keep such an edge's code has to test for 0 first.
    default:
        return kStatusFreeStanding;
    }
}
