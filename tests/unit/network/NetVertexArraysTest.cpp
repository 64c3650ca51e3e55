#include "NetworkFixture.hpp"

namespace network_test {
namespace {

class NetVertexArraysTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // Outer square and a triangular hole: 5 + 4 records.
        const Ring outer{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
        const Ring hole{{1, 1, 0}, {2, 1, 0}, {1, 2, 0}};
        Make({PolygonInput{{outer, hole}}});
        // Numbering by index gives 0 to 8, with the ring ends at 4 and 8. A record inserted later
        // has side 0, so it shows up as a second 0.
        for (UInt32 k = 0; k < Poly(0).vertexCount; ++k)
            Vertex(0, k).side = k; // a field to follow
    }
    std::vector<UInt32> Sides() {
        std::vector<UInt32> sides;
        for (UInt32 k = 0; k < Poly(0).vertexCount; ++k)
            sides.push_back(Vertex(0, k).side);
        return sides;
    }
    // Read apart from the numbers because a swap moves a record's other fields but not its ring
    // end.
    std::vector<int> RingEnds() {
        std::vector<int> ends;
        for (UInt32 k = 0; k < Poly(0).vertexCount; ++k)
            ends.push_back(Vertex(0, k).ringEnd);
        return ends;
    }
};

TEST_F(NetVertexArraysTest, RemovingMovesTheRecordsDownWithTheirRingEnds) {
    // Eight records remain, and the ring ends move from 4 and 8 to 3 and 7.
    ASSERT_TRUE(RemoveNetVertex(net, 0, 0));
    EXPECT_EQ(Sides(), (std::vector<UInt32>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(RingEnds(), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 1}));
    ASSERT_TRUE(RemoveNetVertex(net, 0, 7)); // the last only goes
    EXPECT_EQ(Sides(), (std::vector<UInt32>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ReportTexts(), (std::vector<std::string>{"Shrinking polygon:0 by one record",
                                                       "Shrinking polygon:0 by one record"}));
    EXPECT_EQ(standin::DebugLines().back(), "Shrinking polygon:0 by one record");
}

TEST_F(NetVertexArraysTest, InsertingAfterTheLastEdgesStartLandsBeforeTheFinalRingEnd) {
    // Index 7 starts the hole's closing edge, so the new record takes index 8, and the old record
    // 8 moves to 9 with its ring end.
    ASSERT_TRUE(InsertNetVertex(net, 0, 7, Point3{1.5, 1.5, 0}));
    ASSERT_EQ(Poly(0).vertexCount, 10u);
    EXPECT_EQ(Sides(), (std::vector<UInt32>{0, 1, 2, 3, 4, 5, 6, 7, 0, 8}));
    EXPECT_EQ(RingEnds(), (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    const NetVertex& node = Vertex(0, 8);
    EXPECT_EQ(node.pos.x, 1.5);
    EXPECT_EQ(node.uv.x, 0.0);
    // No neighbour has to be marked by kNoNeighbour, since 0 is the index of a real polygon and
    // edge.
    EXPECT_EQ(node.neigPolyIndex, kNoNeighbour);
    EXPECT_EQ(node.neigEdgeIndex, kNoNeighbour);
    EXPECT_EQ(ReportTexts(), (std::vector<std::string>{"Growing polygon:0 by one record"}));
}

TEST_F(NetVertexArraysTest, SwappingLeavesTheRingEndAtItsIndex) {
    Vertex(0, 0).conn = 2;
    Vertex(0, 0).angle = 1.5;
    // If the ring end travelled with the record it would land at index 0, and the outer ring would
    // close at its first record.
    ASSERT_TRUE(SwapNetVertices(net, 0, 0, 4));
    EXPECT_EQ(Vertex(0, 4).conn, 2u);
    EXPECT_EQ(Vertex(0, 4).angle, 1.5);
    EXPECT_EQ(Vertex(0, 4).side, 0u);
    EXPECT_EQ(Vertex(0, 0).side, 4u);
    EXPECT_EQ(RingEnds(), (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST_F(NetVertexArraysTest, AnArrayThatCantBeResizedLeavesThePolygonAsItWas) {
    const std::vector<UInt32> before = Sides();
    const std::string positions = Describe(Positions(0));
    // The fault holds for all three calls, and each adds one line. Removing record 8, the last,
    // moves nothing but still needs the resize, so it fails too. Sides reads up to vertexCount,
    // which therefore must still be 9.
    standin::FailCall("BMReallocHandle", APIERR_MEMFULL);
    EXPECT_FALSE(InsertNetVertex(net, 0, 2, Point3{4, 2, 0}));
    EXPECT_FALSE(RemoveNetVertex(net, 0, 2));
    EXPECT_FALSE(RemoveNetVertex(net, 0, 8));
    EXPECT_EQ(Sides(), before);
    EXPECT_EQ(Describe(Positions(0)), positions);
    EXPECT_EQ(ErrorText(), "Memory full error!\nMemory full error!\nMemory full error!\n");
    EXPECT_EQ(net.errorCount, 3u);
}

TEST_F(NetVertexArraysTest, ResizingNeedsPolygonsAndAnArray) {
    PolyNetwork empty{};
    EXPECT_FALSE(ResizePoly(empty, 0, false));
    EXPECT_FALSE(RemoveNetVertex(empty, 0, 0));
    EXPECT_TRUE(ReportTexts().empty());
    // The handle is kept aside and put back at the end, because TearDown frees the network and
    // then checks for leaks.
    GSHandle vertices = reinterpret_cast<GSHandle>(Poly(0).vertices);
    Poly(0).vertices = nullptr;
    EXPECT_FALSE(ResizePoly(net, 0, false));
    EXPECT_EQ(ReportTexts().size(), 1u); // the line comes first
    Poly(0).vertices = reinterpret_cast<NetVertex**>(vertices);
}

TEST_F(NetVertexArraysTest, TheErrorLogAppendsLinesAndCountsThem) {
    // Null and empty texts add neither a line nor a count, so four calls give two errors. The
    // percent sign is kept as text, not read as a format.
    AddNetError(net, "first");
    AddNetError(net, nullptr);
    AddNetError(net, "");
    AddNetError(net, "second %s");
    EXPECT_EQ(ErrorText(), "first\nsecond %s\n");
    EXPECT_EQ(net.errorCount, 2u);
    // When the text can't grow, the line is lost but the error still counts, so errorCount can
    // exceed the number of lines.
    standin::FailCall("BMReallocPtr", APIERR_MEMFULL);
    AddNetError(net, "third");
    EXPECT_EQ(ErrorText(), "first\nsecond %s\n");
    EXPECT_EQ(net.errorCount, 3u);
}

TEST_F(NetVertexArraysTest, MessagesGoToTheReportWindowAndTheDebugOutput) {
    NetMessage("50% done %s");
    NetMessage(nullptr);
    // With the allocation failing, the null text stands in for the message, so "lost" appears
    // nowhere.
    standin::FailCall("BMAllocatePtr", APIERR_MEMFULL);
    NetMessage("lost");
    EXPECT_EQ(ReportTexts(),
              (std::vector<std::string>{"50% done %s", "(MESSAGE IS NULL)", "(MESSAGE IS NULL)"}));
    for (const auto& line : Host().reportWindow())
        EXPECT_FALSE(line.withDialog);
    // The null text's line feed comes before its closing bracket.
    EXPECT_EQ(standin::DebugLines(),
              (std::vector<std::string>{"50% done %s", "(MESSAGE IS NULL", ")(MESSAGE IS NULL", ")"}));
}

TEST_F(NetVertexArraysTest, AHotspotTakesThePointAndPenAndTheToolsOtherDefaults) {
    API_Element defaults;
    defaults.header.typeID = API_HotspotID;
    defaults.header.layer = 7;
    defaults.hotspot.pen = 1;
    // Layer 7 has to come through from the defaults, while pen 4 replaces pen 1 and z becomes the
    // height.
    Project().defaults[API_HotspotID] = defaults;
    PlaceDebugHotspot(Point3{1, 2, 3}, 4);
    ASSERT_EQ(Project().elements.size(), 1u);
    const API_Element& placed = Project().elements[0].element;
    EXPECT_EQ(placed.header.typeID, API_HotspotID);
    EXPECT_EQ(placed.header.layer, 7);
    EXPECT_EQ(placed.hotspot.pen, 4);
    EXPECT_EQ(placed.hotspot.pos.x, 1.0);
    EXPECT_EQ(placed.hotspot.pos.y, 2.0);
    EXPECT_EQ(placed.hotspot.height, 3.0);
    standin::FailCall("ACAPI_Element_Create", APIERR_GENERAL);
    PlaceDebugHotspot(Point3{1, 2, 3}, 4); // nothing depends on it
    EXPECT_EQ(Project().elements.size(), 1u);
}

} // namespace
} // namespace network_test
