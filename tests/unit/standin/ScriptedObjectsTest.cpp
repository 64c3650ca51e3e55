// The host runs an object's parameter script whenever the add-on creates
// the object, changes its parameters or asks for the script: the script's
// writes stay, its errors go to the host's script log and never fail the call.
#include "AddOnTest.hpp"
#include "MemoConversion.hpp"
#include "ObjectScripts.hpp"

#include <cstring>

namespace {

// The tests find parts by these main GUIDs, so they must differ from each other. Part appends the
// same revision to each.
constexpr const char* kCounterGuid = "{11111111-2222-3333-4444-555555555555}";
constexpr const char* kBrokenGuid = "{66666666-2222-3333-4444-555555555555}";
constexpr const char* kPlainGuid = "{77777777-2222-3333-4444-555555555555}";

host::Parameter Number(const char* name, double value) {
    host::Parameter p;
    p.name = name;
    p.real = value;
    return p;
}

host::Parameter Text(const char* name) {
    host::Parameter p;
    p.name = name;
    p.type = APIParT_CString;
    return p;
}

// "runs" counts the script's runs; "seen" keeps the changed parameter's name.
host::LibPartRecord Part(const char* guid, const std::string& parameterScript) {
    host::LibPartRecord part;
    part.uniqueId = std::string(guid) + "-{00000000-0000-0000-0000-000000000001}";
    part.name = guid;
    // The order matters: the tests read "runs" as params[0] and "seen" as params[1].
    part.params = {Number("runs", 0), Text("seen")};
    part.scripts.parameter = parameterScript;
    return part;
}

class ScriptedObjectsTest : public testing_support::AddOnTest {
protected:
    void SetUp() override {
        host::Project project;
        // One run raises "runs" by exactly one, so the value shows how often the script ran since
        // it was last set. The second part's expression breaks off after the plus sign, and the
        // third part has no script.
        project.libParts = {Part(kCounterGuid, "PARAMETERS runs = runs + 1, seen = GLOB_MODPAR_NAME\n"),
                            Part(kBrokenGuid, "PARAMETERS runs = runs +\n"), Part(kPlainGuid, "")};
        Host().SetProject(std::move(project));
        StartAddOn();
    }

    // Creates an object by the add-on's own calls: element defaults, then the part's index and
    // parameters, then the create call. It uses EXPECT because ASSERT can't be used in a function
    // that returns a value, so a failed step does not stop the later ones.
    API_Guid Place(const char* guid) {
        GS::Guid main;
        GS::Guid::FromString(guid, &main);
        API_Element element;
        API_ElementMemo memo;
        element.header.typeID = API_ObjectID;
        EXPECT_EQ(ACAPI_Element_GetDefaults(&element, &memo), NoError);
        element.object.libInd = Project().FindLibPart(main);
        double a = 0, b = 0;
        Int32 count = 0;
        // The parameter handle goes straight into the memo, so the single dispose call below frees
        // it along with the rest.
        EXPECT_EQ(ACAPI_LibPart_GetParams(element.object.libInd, &a, &b, &count, &memo.params), NoError);
        EXPECT_EQ(ACAPI_Element_Create(&element, &memo), NoError);
        ACAPI_DisposeElemMemoHdls(&memo);
        return element.header.guid;
    }

    // Reads the object's parameters, overwrites the first and sends the whole list back. The
    // returned code is that of the change call alone; a failed read is reported by its own EXPECT.
    GSErrCode ChangeRuns(const API_Guid& guid, double runs) {
        API_ElementMemo memo;
        EXPECT_EQ(ACAPI_Element_GetMemo(guid, &memo, APIMemoMask_AddPars), NoError);
        (*memo.params)[0].real = runs;
        API_Element element, mask;
        element.header.guid = guid;
        // An all-zero mask selects no field of the element, so only the parameters in the memo are
        // changed.
        std::memset(static_cast<void*>(&mask), 0, sizeof mask);
        API_Elem_Head head;
        head.guid = guid;
        // The call expects a handle, a pointer to a pointer; the address of this local pointer
        // serves as one, so there is no handle to free.
        API_Elem_Head* heads = &head;
        const GSErrCode err = ACAPI_Element_ChangeParameters(&heads, 1, &element, &memo, &mask);
        ACAPI_DisposeElemMemoHdls(&memo);
        return err;
    }

    GSErrCode RunScript(const API_Guid& guid) {
        API_Elem_Head head;
        head.guid = guid;
        UInt32 mode = APIRunGDLPar_Placed;
        return ACAPI_Goodies(APIAny_RunGDLParScriptID, &head, &mode);
    }

    double Runs(const API_Guid& guid) { return Project().Find(guid)->params[0].real; }
};

TEST_F(ScriptedObjectsTest, EveryChangeOfTheAddOnRunsTheParameterScript) {
    const API_Guid counter = Place(kCounterGuid);
    EXPECT_EQ(Runs(counter), 1.0);
    EXPECT_EQ(ChangeRuns(counter, 10), NoError);
    // Creation takes "runs" from 0 to 1. The change writes 10 and the script then makes it 11; the
    // explicit run makes it 12. A script that ran before the write would leave 10 here.
    EXPECT_EQ(Runs(counter), 11.0);
    EXPECT_EQ(RunScript(counter), NoError);
    EXPECT_EQ(Runs(counter), 12.0);
    // The script copies the changed parameter's name into "seen" on each run, so an empty text
    // means that the host named none.
    EXPECT_EQ(Project().Find(counter)->params[1].text, u"") << "no parameter was changed by a user";
    EXPECT_TRUE(Host().scriptLog().empty());
    ExpectNothingLeaked();
}

TEST_F(ScriptedObjectsTest, APartWithoutAParameterScriptIsLeftAlone) {
    const API_Guid plain = Place(kPlainGuid);
    EXPECT_EQ(ChangeRuns(plain, 4), NoError);
    EXPECT_EQ(RunScript(plain), NoError);
    // With a counting script the value would have moved on to 6.
    EXPECT_EQ(Runs(plain), 4.0);
    EXPECT_TRUE(Host().scriptLog().empty());
}

TEST_F(ScriptedObjectsTest, AScriptErrorIsLoggedAndTheCallSucceeds) {
    const API_Guid broken = Place(kBrokenGuid);
    EXPECT_EQ(ChangeRuns(broken, 3), NoError);
    EXPECT_EQ(RunScript(broken), NoError);
    EXPECT_EQ(Runs(broken), 3.0) << "the values stay as they were";
    // One entry for each of the three triggers: creation, change and explicit run.
    ASSERT_EQ(Host().scriptLog().size(), 3u);
    const std::string& line = Host().scriptLog().front();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(line.rfind("object-1: parameter ", 0), 0u) << line;
    bool inDebugOutput = false;
    // The debug line may carry more text around the logged one, so the search looks for it as a
    // part of each line.
    for (const std::string& debug : standin::DebugLines())
        inDebugOutput = inDebugOutput || debug.find(line) != std::string::npos;
    EXPECT_TRUE(inDebugOutput);
    ExpectNothingLeaked();
}

// The user's own change names the parameter for the script.
TEST_F(ScriptedObjectsTest, TheChangedParameterIsNamedToTheScript) {
    const API_Guid counter = Place(kCounterGuid);
    host::ElementRecord& record = *Project().Find(counter);
    // This calls the host's script runner directly with a named change, since the add-on calls
    // used in the other tests name no parameter.
    EXPECT_TRUE(
        host::ApplyParameterScript(Host(), record, host::ParameterChange{host::Context_Plan, "runs", 0}));
    EXPECT_EQ(record.params[1].text, u"runs");
}

} // namespace
