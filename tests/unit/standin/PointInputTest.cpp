// Point input ('IPOI') played from scripts, with the rubber lines ('DRLI')
// that its feedback routine draws.
#include "APIdefs_Interface.h"
#include "AddOnTest.hpp"
#include "Standin.hpp"

namespace {

using standin::PlanCoord;

// The host receives the routine as a bare function pointer, so Feedback has no fixture object to
// work on and reaches the running test's vector through this pointer. SetUp sets it and TearDown
// clears it; a Feedback call outside that span would dereference null.
std::vector<PlanCoord>* gCursor = nullptr;

// Draws a unit line from the cursor along x, as a footprint routine would.
void Feedback(const API_RubberLineInfo* info) {
    // The position is stored before the line is drawn, so a refused line still leaves its cursor
    // entry.
    gCursor->push_back(PlanCoord{info->pos.x, info->pos.y});
    API_RubberLineType line;
    line.c1 = info->pos;
    line.c2 = API_Coord3D{info->pos.x + 1.0, info->pos.y, 0.0};
    // The result is dropped on purpose of the contract tested below: a line that fails must not
    // end the input.
    ACAPI_Interface(APIIo_DrawRubberLineID, &line);
}

class PointInputTest : public testing_support::AddOnTest {
protected:
    void SetUp() override {
        StartAddOn();
        gCursor = &cursor;
    }
    void TearDown() override { gCursor = nullptr; }

    GSErrCode Input(API_GetPointType& point) {
        point.prompt = GS::UniString("Click a point!");
        point.changeFilter = true;
        // The 15 stands before the 14, so a copy that came back sorted would fail the comparison
        // in the first test. std::copy checks no bounds, so point.filters must have room for all
        // eight values.
        const Int32 filters[] = {12, 13, 15, 14, 16, 17, 18, 19};
        std::copy(std::begin(filters), std::end(filters), point.filters);
        return ACAPI_Interface(APIIo_GetPointID, &point, reinterpret_cast<void*>(&Feedback));
    }

    std::vector<PlanCoord> cursor;
};

TEST_F(PointInputTest, TheRoutineSeesEveryMoveThenTheClickWhichIsReturned) {
    // A script gives the cursor moves, then the click, then whether the user cancels. Scripts are
    // used up in the order they are queued, so the first Input call gets this one.
    standin::QueuePointInput({{{1.0, 2.0}, {3.0, 4.0}}, {5.0, 6.0}, false});
    standin::QueuePointInput({{}, {7.0, 8.0}, false});
    API_GetPointType first, second;
    ASSERT_EQ(Input(first), NoError);
    ASSERT_EQ(Input(second), NoError);

    EXPECT_EQ(first.pos.x, 5.0);
    EXPECT_EQ(first.pos.y, 6.0);
    EXPECT_EQ(second.pos.x, 7.0);
    // The cursor vector belongs to the fixture and runs on across both inputs: two moves and a
    // click, then a lone click, four positions. The history keeps them apart by input.
    EXPECT_EQ(cursor, (std::vector<PlanCoord>{{1.0, 2.0}, {3.0, 4.0}, {5.0, 6.0}, {7.0, 8.0}}));

    const auto& history = standin::PointInputHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].prompt, "Click a point!");
    EXPECT_TRUE(history[0].changeFilter);
    EXPECT_EQ(history[0].filters, (std::vector<Int32>{12, 13, 15, 14, 16, 17, 18, 19}));
    EXPECT_FALSE(history[0].cancelled);
    EXPECT_EQ(history[0].click, (PlanCoord{5.0, 6.0}));
    EXPECT_EQ(history[0].cursor, (std::vector<PlanCoord>{{1.0, 2.0}, {3.0, 4.0}, {5.0, 6.0}}));
    // Each input keeps the lines drawn while it ran; the last drawn are the click's.
    ASSERT_EQ(history[0].rubberLines.size(), 3u);
    // Three lines were drawn, one for each position, but only the line drawn at the click counts
    // as last: from (5, 6) to (6, 6), one unit along x.
    const std::vector<standin::RubberLineRecord> last = standin::LastDrawnLines(history[0]);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].from, (PlanCoord{5.0, 6.0}));
    EXPECT_EQ(last[0].to, (PlanCoord{6.0, 6.0}));
    ASSERT_EQ(history[1].rubberLines.size(), 1u);
    EXPECT_EQ(history[1].rubberLines[0].from, (PlanCoord{7.0, 8.0}));
    EXPECT_EQ(standin::TakeScriptError(), std::nullopt);
    ExpectNothingLeaked();
}

TEST_F(PointInputTest, ACancelOrAMissingScriptLeavesThePointAndCallsNoRoutine) {
    struct Case {
        const char* name;
        bool queued;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {"cancel", true, std::nullopt},
        {"no script left", false, "point input \"Click a point!\": no scripted point is left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::ClearPointInputHistory();
        // The script holds a move at (1, 1) before the cancel, yet the cursor must stay empty: a
        // cancelled input does not pass on even its earlier moves.
        if (c.queued) standin::QueuePointInput({{{1.0, 1.0}}, {}, true});
        API_GetPointType point;
        // The nines differ from the scripted values, so any write to the point would show.
        point.pos = API_Coord3D{9.0, 9.0, 9.0};
        EXPECT_EQ(Input(point), APIERR_CANCEL);
        EXPECT_EQ(point.pos.x, 9.0);
        EXPECT_EQ(point.pos.z, 9.0);
        EXPECT_TRUE(cursor.empty());
        ASSERT_EQ(standin::PointInputHistory().size(), 1u);
        EXPECT_TRUE(standin::PointInputHistory()[0].cancelled);
        // Both cases return the same cancel code; only the script error tells a scripted cancel
        // from an exhausted queue.
        EXPECT_EQ(standin::TakeScriptError(), c.error);
    }
}

TEST_F(PointInputTest, AFailingCallTakesNoScript) {
    // The fault is set once on the general entry point and once on the single function ID; both
    // must fail before a script is taken from the queue.
    for (const char* call : {"ACAPI_Interface", "APIIo_GetPointID"}) {
        SCOPED_TRACE(call);
        standin::ClearFaults();
        standin::ClearPointInputs();
        standin::QueuePointInput({{}, {1.0, 1.0}, false});
        standin::FailCall(call, APIERR_GENERAL, 1);
        API_GetPointType point;
        EXPECT_EQ(Input(point), APIERR_GENERAL);
        EXPECT_EQ(standin::PendingPointInputs(), 1u);
        EXPECT_EQ(Input(point), NoError); // the next use is not the failing one
        EXPECT_EQ(standin::PendingPointInputs(), 0u);
    }
}

TEST_F(PointInputTest, RubberLinesOutsideAPointInputAreRefused) {
    API_RubberLineType line;
    // This refusal comes before the fault is set, so it does not use up the one failure meant for
    // the input below.
    EXPECT_EQ(ACAPI_Interface(APIIo_DrawRubberLineID, &line), APIERR_GENERAL);
    EXPECT_TRUE(standin::PointInputHistory().empty());

    // A failing rubber line is not drawn; the input goes on.
    standin::FailCall("APIIo_DrawRubberLineID", APIERR_GENERAL, 1);
    standin::QueuePointInput({{{1.0, 1.0}}, {2.0, 2.0}, false});
    API_GetPointType point;
    EXPECT_EQ(Input(point), NoError);
    ASSERT_EQ(standin::PointInputHistory().size(), 1u);
    // The move to (1, 1) and the click at (2, 2) each try to draw a line; the first attempt fails,
    // which leaves one.
    EXPECT_EQ(standin::PointInputHistory()[0].rubberLines.size(), 1u);
}

} // namespace
