/*
 * Drives the add-on as a user would: loads a project, calls menu handlers, plays scripted clicks
 * into dialogs and the palette, and reads the resulting objects back. Start comes first, because
 * Menu finds its handlers in the add-on that the host has loaded. Finalize and ClosePalette need
 * the palette that a successful Place Rooftile leaves open. The remaining methods only query the
 * project or change its selection.
 */
#include "TilingFixture.hpp"

#include "MemoConversion.hpp"
#include "Messages.hpp"
#include "ProjectFile.hpp"

#include <fstream>
#include <sstream>

namespace shell_test {

const char* const kGableProject = R"({
 "stories": [{"index": 0, "level": 0.0}],
 "elements": [
  {"id": "R1", "type": "roof", "planes": [
   {"contours": [[[0, 0, 3], [10, 0, 3], [10, 4, 5], [0, 4, 5]]]},
   {"contours": [[[0, 8, 3], [0, 4, 5], [10, 4, 5], [10, 8, 3]]]}]}
 ],
 "selection": ["R1"]
})";

namespace {

// A file that can't be opened gives an empty string and no failure here.
std::string ReadSample(const std::string& name) {
    std::ifstream in(std::string(VARDEL_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

void TilingFixture::Start(const std::string& projectJson) {
    // Both files and the project are in place before the add-on starts.
    WriteFile("Vardel.ini", ReadSample("Vardel.ini"));
    WriteFile("VardelTmp.lib", ReadSample("VardelTmp.lib"));
    Host().SetProject(host::ParseProject(projectJson, "test.project.json"));
    StartAddOn();
}

GSErrCode TilingFixture::Menu(GSResID menuId) {
    auto handler = Host().addOn().menuHandlers.find(menuId);
    if (handler == Host().addOn().menuHandlers.end()) {
        ADD_FAILURE() << "no handler for menu " << menuId;
        return APIERR_BADID;
    }
    // The Rooftile dialog takes OK once a snow guard is chosen.
    if (menuId == 32500 && standin::PendingDialogScripts() == 0)
        standin::QueueDialogScript({32504,
                                    {standin::DialogAction(standin::DialogAction::SelectRow, 19, 0.0, "", 2),
                                     standin::DialogAction(standin::DialogAction::Click, 1)}});
    const API_MenuParams params{menuId, 1};
    return handler->second(&params);
}

bool TilingFixture::PaletteOpen() const {
    return standin::OpenPaletteId() != 0;
}

void TilingFixture::Finalize() {
    // A closed palette fails the test but returns from this method only, here and in ClosePalette.
    ASSERT_TRUE(PaletteOpen());
    standin::RunPaletteScript(standin::OpenPaletteId(),
                              {standin::DialogAction(standin::DialogAction::Click, 1)});
}

void TilingFixture::ClosePalette() {
    ASSERT_TRUE(PaletteOpen());
    standin::RunPaletteScript(standin::OpenPaletteId(),
                              {standin::DialogAction(standin::DialogAction::Close)});
}

std::vector<const host::ElementRecord*> TilingFixture::ObjectsOf(const std::string& mainGuid) const {
    std::vector<const host::ElementRecord*> found;
    // Project() is not const, hence the cast; the project is only read.
    const host::Project& project = const_cast<TilingFixture*>(this)->Project();
    for (const host::ElementRecord& record : project.elements) {
        if (record.element.header.typeID != API_ObjectID) continue;
        const Int32 libInd = record.element.object.libInd;
        // libInd counts from 1, so 1 means libParts[0]; zero, negative and too large values are
        // skipped.
        if (libInd < 1 || static_cast<size_t>(libInd) > project.libParts.size()) continue;
        // 38 characters are a GUID of 36 with its two braces; whatever follows it in uniqueId is
        // ignored.
        if (project.libParts[static_cast<size_t>(libInd - 1)].uniqueId.substr(0, 38) == mainGuid)
            found.push_back(&record);
    }
    return found;
}

// Returns the first parameter of that name, or null if there is none. The pointer leads into the
// record and lasts no longer than its parameter list.
const host::Parameter* TilingFixture::Param(const host::ElementRecord& object,
                                            const std::string& name) const {
    for (const host::Parameter& parameter : object.params)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

std::string TilingFixture::MessageText(Int16 n) const {
    return GS::UniString(GetMessageText(n)).ToUtf8();
}

// Selects in element order, which tests may rely on when they shorten the selection.
void TilingFixture::SelectAll() {
    host::Project& project = Project();
    project.selection.clear();
    for (const host::ElementRecord& record : project.elements)
        project.selection.push_back(
            API_Neig{host::NeigOfType(record.element.header.typeID), record.element.header.guid});
}

} // namespace shell_test
