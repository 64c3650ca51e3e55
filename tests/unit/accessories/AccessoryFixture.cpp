/*
 * Builds the world an accessory test runs in and reads back what the command left there. Start
 * turns object specs into project JSON, writes the catalogue and library files, starts the add-on
 * and resets its accessory state; Select then has to name the object before Run is called with a
 * mode. Dialog scripts and clicks are queued ahead of Run, which plays them while it works. The
 * readers look elements up by id in the live project, so they show its state at the moment of the
 * call.
 */
#include "AccessoryFixture.hpp"

#include "AccessorySelection.hpp"
#include "AccessoryState.hpp"
#include "AddOnFiles.hpp"
#include "MemoConversion.hpp"
#include "ProjectFile.hpp"
#include "RunAccessoryCommand.hpp"

#include <fstream>
#include <sstream>

namespace accessories_test {

// The order of the lines is the order of the dialog's rows, and tests pick rows by number: for T1,
// 1 is "vent", 2 "guard" and 3 "gline". Moving a line or changing its flags, pieces or picture
// number breaks their expectations.
const char* const kCatalogue = "[Csereptipusok]\n"
                               "Tile One,T1,300,0.3,0.4,egyenesprofilu\n"
                               "Tile Two,T2,301,0.25,0.4,egyenesprofilu\n"
                               "\n"
                               "[Kiegeszitok]\n"
                               "T1\n"
                               "Vent,vent,430,0,0,1,0\n"
                               "Guard row,guard,431,1,1,3,0\n"
                               "Guard line,gline,432,1,0,4,0\n"
                               "\n"
                               "[Kiegeszitok]\n"
                               "T2\n"
                               "Hook,hook,433,1,1,4,0\n"
                               "\n"
                               "[Kiegeszitotipusok]\n"
                               "Vent type,vent\n"
                               "Guard type,guard\n"
                               "\n"
                               "[Kiegeszito szin]\n"
                               "vent\n"
                               "Vent red,vred,401\n"
                               "\n"
                               "[Kiegeszito szin]\n"
                               "guard\n"
                               "Guard black,gblack,402\n"
                               "\n";

namespace {

// A library that can't be opened gives an empty string here, not an error.
std::string SampleLibrary() {
    std::ifstream in(std::string(VARDEL_SOURCE_DIR) + "/samples/VardelTmp.lib", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The params text is pasted between braces as it stands, so it must be valid JSON members without
// braces of its own. Seventeen digits carry a double through the text unchanged; an angle of pi /
// 2 is written as 90 degrees.
std::string ObjectJson(const ObjectSpec& spec) {
    std::ostringstream out;
    out.precision(17);
    // The project gives an object's angle in degrees.
    out << R"({"id": ")" << spec.id << R"(", "type": "object", "libpart": ")" << spec.libpart
        << R"(", "position": [)" << spec.x << ", " << spec.y << R"(], "angle": )"
        << spec.angle * 180.0 / 3.141592653589793 << R"(, "params": {)" << spec.params << "}}";
    return out.str();
}

} // namespace

// Writes the count and three parallel arrays with one entry per accessory. Two accessories "a" and
// "b" give "num_acc": 2 and "cod_acc": [["a"], ["b"]], each code being a row of one column. Codes
// and materials are not escaped, so they must not hold quotes or backslashes.
std::string WithAccessories(const std::vector<Accessory>& accessories) {
    std::ostringstream rows;
    std::ostringstream codes;
    std::ostringstream materials;
    for (size_t i = 0; i < accessories.size(); ++i) {
        const char* comma = i == 0 ? "" : ", ";
        rows << comma << "[";
        for (size_t k = 0; k < accessories[i].row.size(); ++k)
            rows << (k == 0 ? "" : ", ") << accessories[i].row[k];
        rows << "]";
        codes << comma << R"([")" << accessories[i].code << R"("])";
        materials << comma << R"([")" << accessories[i].material << R"("])";
    }
    std::ostringstream params;
    params << R"("fam": "T1", "alpha": 0, "num_acc": )" << accessories.size() << R"(, "acces": [)"
           << rows.str() << R"(], "cod_acc": [)" << codes.str() << R"(], "mat_acc": [)" << materials.str()
           << "]";
    return params.str();
}

// The files and the project are in place before the add-on starts. The accessory state is global
// and outlives a test, so it is reset last. A failed assertion here leaves only Start, not the
// test that called it.
void AccessoryTest::Start(const std::vector<ObjectSpec>& objects) {
    std::ostringstream project;
    project << R"({"stories": [{"index": 0, "level": 0.0}], "elements": [)";
    for (size_t i = 0; i < objects.size(); ++i)
        project << (i == 0 ? "" : ", ") << ObjectJson(objects[i]);
    project << "]}";
    WriteFile("Vardel.ini", kCatalogue);
    WriteFile("VardelTmp.lib", SampleLibrary());
    Host().SetProject(host::ParseProject(project.str(), "accessories.project.json"));
    StartAddOn();
    ASSERT_EQ(LoadAddOnLibrary(), NoError);
    ResetAccessoryState();
}

// Replaces the selection, keeping the order of the ids, and returns the verdict of
// ProperSelection, which also remembers the rooftile object for the next command. An unknown id
// throws before the check is made.
bool AccessoryTest::Select(const std::vector<std::string>& ids) {
    Project().selection.clear();
    for (const std::string& id : ids) {
        const host::ElementRecord& record = Object(id);
        Project().selection.push_back(
            API_Neig{host::NeigOfType(record.element.header.typeID), record.element.header.guid});
    }
    return ProperSelection();
}

GSErrCode AccessoryTest::Run(Int32 mode) {
    return RunAccessoryCommand(mode);
}

void AccessoryTest::QueueDialog(GSResID dialogId, std::vector<standin::DialogAction> actions) {
    standin::QueueDialogScript({dialogId, std::move(actions)});
}

// One call answers one point input: the cursor passes the moves in order and then clicks. A row by
// two points needs two calls.
void AccessoryTest::QueueClick(double x, double y, std::vector<standin::PlanCoord> moves) {
    standin::PointInputScript script;
    script.moves = std::move(moves);
    script.click = {x, y};
    standin::QueuePointInput(script);
}

void AccessoryTest::QueueCancelledInput() {
    standin::PointInputScript script;
    script.cancel = true;
    standin::QueuePointInput(script);
}

// Throws on an unknown id, so a mistyped one fails the test with its name instead of a null
// access.
host::ElementRecord& AccessoryTest::Object(const std::string& id) {
    host::ElementRecord* record = Project().FindBySessionId(id);
    if (record == nullptr) throw std::runtime_error("no element " + id);
    return *record;
}

const host::Parameter& AccessoryTest::Param(const std::string& id, const std::string& name) {
    for (const host::Parameter& parameter : Object(id).params)
        if (parameter.name == name) return parameter;
    throw std::runtime_error("no parameter " + name + " on " + id);
}

std::vector<double> AccessoryTest::Reals(const std::string& id, const std::string& name) {
    return Param(id, name).reals;
}

// The project keeps texts in UTF-16; they are converted so that tests can compare them with plain
// literals.
std::vector<std::string> AccessoryTest::Texts(const std::string& id, const std::string& name) {
    std::vector<std::string> texts;
    for (const std::u16string& text : Param(id, name).texts)
        texts.push_back(GS::UniString(text).ToUtf8());
    return texts;
}

// Counts over the whole call log, but only runs in the mode for placed elements. A call that names
// several objects counts for each of them.
int AccessoryTest::ScriptRuns(const std::string& id) {
    const API_Guid guid = Object(id).element.header.guid;
    int runs = 0;
    for (const host::Host::CallRecord& call : Host().callLog())
        if (call.call == "APIAny_RunGDLParScriptID" && call.mode == APIRunGDLPar_Placed)
            for (const API_Guid& g : call.guids)
                runs += g == guid ? 1 : 0;
    return runs;
}

standin::DialogAction ClickItem(Int16 item) {
    return standin::DialogAction(standin::DialogAction::Click, item);
}
// The 0.0 and "" only fill the value and text places in front of the row.
standin::DialogAction SelectRow(Int16 item, Int16 row) {
    return standin::DialogAction(standin::DialogAction::SelectRow, item, 0.0, "", row);
}
standin::DialogAction SetValue(Int16 item, double value) {
    return standin::DialogAction(standin::DialogAction::SetValue, item, value);
}
standin::DialogAction ListClick(Int16 item, Int16 row, Int16 x, Int16 y) {
    return standin::DialogAction(standin::DialogAction::ListClick, item, 0.0, "", row, x, y);
}

} // namespace accessories_test
