// The fourteen edge-definer statuses and their conversion from and to the
// roof edges' codes.
#include "EdgeStatuses.hpp"
#include "RoofPlanes.hpp"

#include <gtest/gtest.h>

namespace {

struct Proposal {
    Int16 roofEdgeStatus;
    Int16 dummyStatus;
};

// Each code is listed singly because the groups are not plain ranges: 43 goes with the breaks as
// 11, while its neighbours 41 and 42 give 6 and 9. Near misses such as 13, 23, 143 and 333 must
// fall through to 14.
TEST(EdgeStatusesTest, EveryClassifiedCodeGetsItsProposal) {
    const Proposal cases[] = {
        {11, 8},
        {12, 4},
        {21, 7},
        {22, 7},
        {31, 2},
        {32, 11},
        {33, 11},
        {43, 11},
        {41, 6},
        {42, 9},
        {51, 13},
        {52, 13},
        {53, 13},
        {54, 13},
        {55, 13},
        {56, 13},
        {131, 10},
        {132, 10},
        {141, 10},
        {142, 10},
        {231, 10},
        {232, 10},
        {241, 10},
        {242, 10},
        {331, 10},
        {332, 10},
        {341, 10},
        {342, 10},
        {431, 10},
        {432, 10},
        {441, 10},
        {442, 10},
        // Codes no rule names are free standing, the ring-end mark among them.
        {111, 14},
        {13, 14},
        {0, 14},
        {-1, 14},
        {23, 14},
        {143, 14},
        {333, 14},
        {-32768, 14},
    };
    for (const Proposal& c : cases)
        EXPECT_EQ(RoofEdgeStatusToDummyStatus(c.roofEdgeStatus), c.dummyStatus) << c.roofEdgeStatus;
    // The parameter is signed, so the mark is cast; 65535 becomes -1 as an Int16, a value the
    // table lists too.
    EXPECT_EQ(RoofEdgeStatusToDummyStatus(static_cast<Int16>(kStatusNoEdge)), dummystatus_free);
}

struct Choice {
    Int16 dummyStatus;
    UInt16 subKind;
    UInt16 roofEdgeStatus;
};

// The sub-kind decides for 7, 11 and 13. Status 11, for instance, gives 55 on sub-kind 1, 32 on
// 10, and 43 where no special sub-kind applies. Numbers outside the known statuses, negative ones
// included, end as 111 whatever the sub-kind.
TEST(EdgeStatusesTest, EveryChosenStatusGivesItsCodeBySubKind) {
    const Choice cases[] = {
        {1, 0, 33},   {2, 0, 31},   {3, 0, 13},    {4, 0, 12},   {5, 0, 43},      {6, 0, 41},   {7, 3, 21},
        {7, 4, 22},   {7, 0, 22},   {8, 0, 11},    {9, 0, 42},   {10, 0, 131},    {11, 1, 55},  {11, 20, 55},
        {11, 2, 54},  {11, 21, 54}, {11, 22, 56},  {11, 10, 32}, {11, 11, 33},    {11, 14, 43}, {11, 3, 43},
        {11, 0, 43},  {13, 1, 52},  {13, 20, 52},  {13, 2, 51},  {13, 21, 51},    {13, 3, 53},  {13, 22, 53},
        {14, 0, 111}, {0, 3, 111},  {15, 20, 111}, {-1, 1, 111}, {32767, 2, 111},
    };
    for (const Choice& c : cases)
        EXPECT_EQ(DummyStatusToRoofEdgeStatus(c.dummyStatus, c.subKind), c.roofEdgeStatus)
            << c.dummyStatus << " on sub-kind " << c.subKind;
    // Sub-kinds without a rule, such as 99, are included so that the fallback is compared as well.
    for (UInt16 subKind : {0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 20, 21, 22, 99})
        EXPECT_EQ(DummyStatusToRoofEdgeStatus(dummystatus_dome, subKind),
                  DummyStatusToRoofEdgeStatus(dummystatus_hollow, subKind))
            << subKind;
}

struct RoundTrip {
    UInt16 code;
    // Needed for the way back, since several codes share one status: 51, 52 and 53 all become 13,
    // and 21, 20 and 22 tell them apart again.
    UInt16 subKind; // as the classification gives it with the code
    UInt16 back;
};

// A code proposed and chosen again unchanged would come back as this.
TEST(EdgeStatusesTest, RoundTripsKeepMostCodesAndFoldTheRest) {
    // Code 54 shows the loss: it is proposed as 13, and 13 on sub-kind 21 gives 51. Every code
    // proposed as 10 comes back as 131. This is why a status left at its proposal must not be
    // converted and written to the roof.
    const RoundTrip cases[] = {
        {11, 2, 11},
        {12, 1, 12},
        {21, 3, 21},
        {22, 4, 22},
        {31, 10, 31},
        {33, 11, 33},
        {41, 12, 41},
        {42, 13, 42},
        {43, 14, 43},
        {51, 21, 51},
        {52, 20, 52},
        {53, 22, 53},
        {111, 0, 111},
        {131, 2, 131},
        // Folded into a neighbouring code.
        {32, 11, 33},
        {54, 21, 51},
        {55, 20, 52},
        {56, 22, 53},
        {132, 1, 131},
        {141, 3, 131},
        {142, 4, 131},
        {231, 21, 131},
        {232, 20, 131},
        {241, 22, 131},
        {242, 22, 131},
    };
    for (const RoundTrip& c : cases)
        EXPECT_EQ(
            DummyStatusToRoofEdgeStatus(RoofEdgeStatusToDummyStatus(static_cast<Int16>(c.code)), c.subKind),
            c.back)
            << c.code;
}

} // namespace
