// Host calls on objects, groups and tool commands, as the tiling makes them.
#include "AddOnTest.hpp"
#include "MemoConversion.hpp"
#include "ProjectFile.hpp"

namespace {

// Three elements of different types, none an object, so the first object a test places gets the
// session id object-1.
const char* const kProject = R"({
  "layers": [{"index": 1, "name": "Roofs"}, {"index": 2, "name": "Tiles"}],
  "elements": [{"id": "R", "type": "roof", "planes": [{"contours": [[[0, 0, 0], [1, 0, 0], [1, 1, 1]]]}]},
               {"id": "W", "type": "wall", "outline": [[[0, 0], [1, 0], [1, 1]]]},
               {"id": "H", "type": "hotspot", "position": [0, 0]}]})";

const char* const kTileGuid = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}";

host::Parameter Number(const char* name, double value) {
    host::Parameter p;
    p.name = name;
    p.real = value;
    return p;
}

// Gives each test a project with one library part and wraps the raw host calls, with their handles
// and memos, in small helpers. The helpers release what they allocate, so a test can end with
// ExpectNothingLeaked.
class ObjectHostCallsTest : public testing_support::AddOnTest {
protected:
    void SetUp() override {
        host::Project project = host::ParseProject(kProject, "objects.project.json");
        host::LibPartRecord part;
        // The unique id is two guids joined by a dash; the part is looked up by the first alone.
        part.uniqueId = std::string(kTileGuid) + "-{7B3E91C4-5D2A-4F60-8C17-2E9A4B6D0F85}";
        part.name = "Rooftile";
        part.a = 2.0;
        part.b = 3.0;
        // The order matters: PlaceTile sets pen1 by its position, 0, and the tests read vveszt at
        // position 1.
        part.params = {Number("pen1", 1), Number("vveszt", 2.0)};
        project.libParts.push_back(part);
        // The part has to be in the project before it is handed over, as the project is moved from
        // here on. The index is then taken from the host's project, which the calls work on.
        Host().SetProject(std::move(project));
        StartAddOn();
        tileIndex = Project().FindLibPart(PartGuid());
    }

    static GS::Guid PartGuid() {
        GS::Guid guid;
        GS::Guid::FromString(kTileGuid, &guid);
        return guid;
    }

    API_Guid Guid(const std::string& id) { return Project().FindBySessionId(id)->element.header.guid; }

    GSErrCode Tool(API_ToolCmdID command, std::vector<API_Guid> guids) {
        // ALLCL clears the block, so in each head everything but the guid set below is zero.
        GSHandle handle = BMAllocateHandle(static_cast<GSSize>(guids.size() * sizeof(API_Elem_Head)), ALLCL);
        auto** heads = reinterpret_cast<API_Elem_Head**>(handle);
        for (size_t i = 0; i < guids.size(); ++i)
            (*heads)[i].guid = guids[i];
        const GSErrCode err = ACAPI_Element_Tool(heads, static_cast<Int32>(guids.size()), command, nullptr);
        // The handle is released before the error is returned, so calls that are expected to fail
        // leave no memory behind either.
        BMKillHandle(&handle);
        return err;
    }

    API_Guid GroupGuidOf(const API_Guid& guid) {
        API_Element element;
        element.header.guid = guid;
        EXPECT_EQ(ACAPI_Element_Get(&element), NoError);
        return element.header.groupGuid;
    }

    // A rooftile object placed as the tiling places it.
    API_Guid PlaceTile(bool fixedSize, const char* idText) {
        API_Element element;
        API_ElementMemo memo;
        element.header.typeID = API_ObjectID;
        EXPECT_EQ(ACAPI_Element_GetDefaults(&element, &memo), NoError);
        double a = 0, b = 0;
        Int32 count = 0;
        // Puts the part's own parameter list into the memo in place of the tool's default list;
        // this must come before the line that sets pen1, which writes into the new list.
        ACAPI_LibPart_GetParams(tileIndex, &a, &b, &count, &memo.params);
        (*memo.params)[0].real = 7; // pen1
        element.object.libInd = tileIndex;
        // 4 and 5 differ from the part's own 2 and 3, so the stored size shows which of the two
        // was used.
        element.object.xRatio = 4.0;
        element.object.yRatio = 5.0;
        element.object.useXYFixSize = fixedSize;
        element.header.layer = 2;
        // The memo only points to this local text, so the text has to live until the element is
        // created. Disposing the memo is expected to reset the pointer.
        const GS::UniString text(idText);
        memo.elemInfoString = const_cast<GS::UniString*>(&text);
        EXPECT_EQ(ACAPI_Element_Create(&element, &memo), NoError);
        ACAPI_DisposeElemMemoHdls(&memo);
        EXPECT_EQ(memo.elemInfoString, nullptr);
        return element.header.guid;
    }

    Int32 tileIndex = 0;
};

TEST_F(ObjectHostCallsTest, GroupsFollowTheGroupTool) {
    const API_Guid r = Guid("R"), w = Guid("W"), h = Guid("H");
    EXPECT_EQ(Tool(APITool_Group, {r, w, r}), NoError);
    ASSERT_EQ(Project().Groups().size(), 1u);
    EXPECT_EQ(Project().Groups()[0].members, (std::vector<API_Guid>{r, w})); // named twice, joined once
    EXPECT_EQ(GroupGuidOf(r), Project().Groups()[0].guid);
    EXPECT_TRUE(GroupGuidOf(h).IsNull());

    // w is still in the group made above, which refuses the whole call. None of these three
    // failures may change the groups, so the count below stays at 1.
    EXPECT_EQ(Tool(APITool_Group, {h, w}), APIERR_NESTING); // no group in a group
    EXPECT_EQ(Tool(APITool_Group, {h, GS::Guid::Generate()}), APIERR_BADID);
    EXPECT_EQ(Tool(APITool_Group, {h}), APIERR_BADPARS); // a group needs two
    EXPECT_EQ(Project().Groups().size(), 1u);

    // Naming one member is enough: the whole group dissolves and r is freed too, while h, which is
    // in no group, causes no error.
    EXPECT_EQ(Tool(APITool_Ungroup, {w, h}), NoError);
    EXPECT_TRUE(Project().Groups().empty());
    EXPECT_TRUE(GroupGuidOf(r).IsNull());

    // The three refused calls leave no entry. The entry for the ungrouping holds the guids as they
    // were passed, h included.
    ASSERT_EQ(Host().callLog().size(), 2u); // the calls that succeeded
    EXPECT_EQ(Host().callLog()[0].call, "APITool_Group");
    EXPECT_EQ(Host().callLog()[1].guids, (std::vector<API_Guid>{w, h}));
    ExpectNothingLeaked();
}

TEST_F(ObjectHostCallsTest, ADeletedMemberLeavesItsGroupAndAGroupOfOneDissolves) {
    const API_Guid r = Guid("R"), w = Guid("W"), h = Guid("H");
    ASSERT_EQ(Tool(APITool_Group, {r, w, h}), NoError);
    API_Elem_Head head;
    head.guid = w;
    // The address of this pointer serves as a handle to a single head. Changing the guid in head
    // is then enough to aim the next call at another element.
    API_Elem_Head* heads = &head;
    ASSERT_EQ(ACAPI_Element_Delete(&heads, 1), NoError);
    ASSERT_EQ(Project().Groups().size(), 1u);
    EXPECT_EQ(Project().Groups()[0].members, (std::vector<API_Guid>{r, h}));
    // With h gone only r would remain, and a group needs two members, so the group itself goes.
    head.guid = h;
    ASSERT_EQ(ACAPI_Element_Delete(&heads, 1), NoError);
    EXPECT_TRUE(Project().Groups().empty());
    EXPECT_TRUE(GroupGuidOf(r).IsNull());
}

TEST_F(ObjectHostCallsTest, SuspensionSwitchesOverAndEveryToolCallCanFail) {
    bool suspended = true;
    ASSERT_EQ(ACAPI_Element_Tool(nullptr, 0, APITool_SuspendGroups, nullptr), NoError);
    ASSERT_EQ(ACAPI_Environment(APIEnv_IsSuspendGroupOnID, &suspended), NoError);
    EXPECT_TRUE(suspended);
    // The command carries no on or off value: each successful call flips the state, so this second
    // one switches it back.
    ASSERT_EQ(ACAPI_Element_Tool(nullptr, 0, APITool_SuspendGroups, nullptr), NoError);
    EXPECT_FALSE(Project().groupsSuspended);

    // A fault can be set under the function's name or under the single command's. Either has to
    // stop the call before a group is made.
    for (const char* call : {"ACAPI_Element_Tool", "APITool_Group"}) {
        standin::FailCall(call, APIERR_GENERAL);
        EXPECT_EQ(Tool(APITool_Group, {Guid("R"), Guid("W")}), APIERR_GENERAL) << call;
        EXPECT_TRUE(Project().Groups().empty()) << call;
        // Without clearing, the first fault would still be active in the second round, and that
        // round would prove nothing about the command's name.
        standin::ClearFaults();
    }
    standin::FailCall("APITool_SuspendGroups", APIERR_REFUSEDCMD);
    EXPECT_EQ(ACAPI_Element_Tool(nullptr, 0, APITool_SuspendGroups, nullptr), APIERR_REFUSEDCMD);
    EXPECT_FALSE(Project().groupsSuspended);
}

TEST_F(ObjectHostCallsTest, ACreatedObjectKeepsItsParametersIdTextAndSize) {
    const API_Guid fixed = PlaceTile(true, "Vardel_000");
    const API_Guid free = PlaceTile(false, "Vardel_001");
    // The references are taken only after both tiles are placed, since adding an element can move
    // the records in the vector.
    const host::ElementRecord& one = *Project().Find(fixed);
    const host::ElementRecord& two = *Project().Find(free);
    EXPECT_EQ(one.sessionId, "object-1");
    EXPECT_EQ(two.sessionId, "object-2");
    EXPECT_EQ(one.elementIdText, "Vardel_000");
    ASSERT_EQ(one.params.size(), 2u);
    EXPECT_EQ(one.params[0].real, 7.0);
    EXPECT_EQ(one.params[1].real, 2.0);
    EXPECT_EQ(one.element.object.xRatio, 4.0); // the fixed size
    EXPECT_EQ(two.element.object.xRatio, 2.0); // the part's own
    EXPECT_EQ(two.element.object.yRatio, 3.0);
    EXPECT_EQ(one.element.header.layer, 2);
    ExpectNothingLeaked();
}

TEST_F(ObjectHostCallsTest, AToolDefaultListReplacedByThePartsLeaksNothing) {
    // Gives the object tool a default parameter list, so that GetDefaults hands out a memo that
    // already owns one.
    Project().defaultParams[API_ObjectID] = {Number("tooldefault", 1)};
    API_Element element;
    API_ElementMemo memo;
    element.header.typeID = API_ObjectID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&element, &memo), NoError);
    ASSERT_NE(memo.params, nullptr);
    EXPECT_EQ(standin::Live().memos, 1); // handed out: the add-on must release it
    PlaceTile(false, "x");               // the same through a second memo
    // The default list is replaced here, and its memory has to be released by the call itself, as
    // nothing else points to it afterwards.
    ACAPI_LibPart_GetParams(tileIndex, nullptr, nullptr, nullptr, &memo.params);
    ACAPI_DisposeElemMemoHdls(&memo);
    ExpectNothingLeaked();
}

TEST_F(ObjectHostCallsTest, UndoRestoresTheCounterOfCreatedElements) {
    // The step is pushed before the change it is to undo.
    Host().PushUndoStep();
    PlaceTile(false, "a");
    ASSERT_TRUE(Host().Undo());
    const API_Guid again = PlaceTile(false, "a");
    // Had the counter stayed as it was, the second tile would be object-2.
    EXPECT_EQ(Project().Find(again)->sessionId, "object-1");
}

// Past the host's undo levels the oldest step is dropped: the last ones still
// undo in order, and no further.
TEST_F(ObjectHostCallsTest, UndoReachesBackAsFarAsTheUndoLevels) {
    // Five steps more than the host keeps, so the five oldest are lost.
    const size_t steps = host::Host::kUndoLevels + 5;
    for (size_t n = 0; n < steps; ++n) {
        Host().PushUndoStep();
        PlaceTile(false, ("t" + std::to_string(n)).c_str());
    }
    const size_t placed = Project().elements.size();
    EXPECT_EQ(Host().UndoStepCount(), host::Host::kUndoLevels);
    for (size_t n = 1; n <= host::Host::kUndoLevels; ++n) {
        ASSERT_TRUE(Host().Undo());
        // Each undo takes back exactly one tile. At the end the three elements of the project and
        // the five tiles of the dropped steps are left, and the undo after the loop finds nothing.
        EXPECT_EQ(Project().elements.size(), placed - n);
    }
    EXPECT_FALSE(Host().Undo());
}

TEST_F(ObjectHostCallsTest, ParameterChangeTakesTheListAndTheLayer) {
    const API_Guid tile = PlaceTile(false, "t");
    API_Element element;
    element.header.guid = tile;
    ASSERT_EQ(ACAPI_Element_Get(&element), NoError);
    API_ElementMemo memo;
    // The memo brings the complete current list, so changing one entry and passing the list back
    // leaves the others as they were.
    ASSERT_EQ(ACAPI_Element_GetMemo(tile, &memo, APIMemoMask_AddPars), NoError);
    (*memo.params)[1].real = 1.5;
    element.header.layer = 1;
    element.header.typeID = API_WallID; // identity is never taken over
    API_Element mask;
    // All bits set marks every field as changed, the type included. That makes the wall type set
    // above a real test: the host has to ignore it by its own rule, not because of the mask.
    std::memset(static_cast<void*>(&mask), 0xFF, sizeof mask);
    API_Elem_Head head;
    head.guid = tile;
    API_Elem_Head* heads = &head;
    EXPECT_EQ(ACAPI_Element_ChangeParameters(&heads, 1, &element, &memo, &mask), NoError);
    const host::ElementRecord& record = *Project().Find(tile);
    EXPECT_EQ(record.params[1].real, 1.5);
    EXPECT_EQ(record.element.header.layer, 1);
    EXPECT_EQ(record.element.header.typeID, API_ObjectID);

    (*memo.params)[1].real = 9;
    // A valid tile comes first and an unknown guid second. The call must fail as a whole, so a
    // host that changed elements one by one before checking them would leave the 9 in the tile.
    API_Elem_Head both[2];
    both[0].guid = tile;
    both[1].guid = GS::Guid::Generate();
    API_Elem_Head* bothHeads = both;
    EXPECT_EQ(ACAPI_Element_ChangeParameters(&bothHeads, 2, &element, &memo, &mask), APIERR_BADID);
    standin::FailCall("ACAPI_Element_ChangeParameters", APIERR_GENERAL);
    EXPECT_EQ(ACAPI_Element_ChangeParameters(&heads, 1, &element, &memo, &mask), APIERR_GENERAL);
    // The reference from before is still good, as no element was added or removed in between.
    EXPECT_EQ(record.params[1].real, 1.5); // neither changed anything
    ACAPI_DisposeElemMemoHdls(&memo);
    ExpectNothingLeaked();
}

TEST_F(ObjectHostCallsTest, ParameterScriptsBringToFrontAndRedrawsAreRecorded) {
    const API_Guid tile = PlaceTile(false, "t");
    API_Elem_Head head;
    head.guid = tile;
    const UInt32 mode = APIRunGDLPar_Placed;
    // The call takes its parameters as non-const pointers, hence the cast; mode is only passed in.
    EXPECT_EQ(ACAPI_Goodies(APIAny_RunGDLParScriptID, &head, const_cast<UInt32*>(&mode)), NoError);
    EXPECT_EQ(Tool(APITool_BringToFront, {tile}), NoError);
    EXPECT_EQ(ACAPI_Automate(APIDo_RedrawID), NoError);
    // An unknown guid and a failing redraw both return errors and must stay out of the log.
    head.guid = GS::Guid::Generate();
    EXPECT_EQ(ACAPI_Goodies(APIAny_RunGDLParScriptID, &head, const_cast<UInt32*>(&mode)), APIERR_BADID);
    standin::FailCall("APIDo_RedrawID", APIERR_GENERAL);
    EXPECT_EQ(ACAPI_Automate(APIDo_RedrawID), APIERR_GENERAL);

    const auto& log = Host().callLog();
    // Placing the tile is not logged either, so exactly the three successful calls remain, in the
    // order they were made.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].call, "APIAny_RunGDLParScriptID");
    EXPECT_EQ(log[0].guids, (std::vector<API_Guid>{tile}));
    EXPECT_EQ(log[0].mode, APIRunGDLPar_Placed);
    EXPECT_EQ(log[1].call, "APITool_BringToFront");
    EXPECT_EQ(log[2].call, "APIDo_RedrawID");
}

} // namespace
