// vardel-inspect planes: the add-on in-process on a project, reading the
// selection as the tiling does and printing the roof-plane table.
#include "AddOnRunner.hpp"
#include "Commands.hpp"
#include "CompactJson.hpp"
#include "Host.hpp"
#include "MemoConversion.hpp"
#include "ProjectFile.hpp"
#include "RoofPlanes.hpp"
#include "Standin.hpp"
#include "TilingInput.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>

namespace inspect {

namespace {

using Json = nlohmann::ordered_json;

constexpr GSResID kRoofMaterialDialog = 32510;
constexpr Int16 kInterruptProcess = 2;

// Every roof, wall and fill by default.
void Select(host::Project& project, const std::vector<std::string>& ids) {
    // Drops any selection and marquee the project came with, so that only the picks below reach
    // the add-on.
    project.selection.clear();
    project.marquee = API_SelEmpty;
    if (ids.empty()) {
        for (const host::ElementRecord& record : project.elements) {
            const API_ElemTypeID type = record.element.header.typeID;
            if (type == API_RoofID || type == API_WallID || type == API_HatchID)
                project.selection.push_back(API_Neig{host::NeigOfType(type), record.element.header.guid});
        }
        return;
    }
    // Named ids replace the default altogether: walls and fills must then be named too, and an
    // element of another type is passed on as it is. One unknown id ends the run, and an id given
    // twice is selected twice.
    for (const std::string& id : ids) {
        const host::ElementRecord* record = project.FindBySessionId(id);
        if (record == nullptr) throw std::runtime_error("the project has no element \"" + id + "\"");
        project.selection.push_back(
            API_Neig{host::NeigOfType(record->element.header.typeID), record->element.header.guid});
    }
}

// The four per-vertex tables are read in step, so entry k of each output array belongs to vertex
// k. All four must hold at least vertexCount entries.
Json PlaneToJson(const RoofPlane& plane, const host::Project& project) {
    Json vertices = Json::array(), statuses = Json::array(), subKinds = Json::array(), coords = Json::array();
    for (UInt32 k = 0; k < plane.vertexCount; ++k) {
        const Point3& p = (*plane.vertices)[k];
        vertices.push_back(Json::array({p.x, p.y, p.z}));
        statuses.push_back((*plane.edgeStatus)[k]);
        subKinds.push_back((*plane.edgeSubKind)[k]);
        coords.push_back(Json::array({(*plane.planeCoords)[k].u, (*plane.planeCoords)[k].v}));
    }
    const host::ElementRecord* roof = project.Find(plane.roofGuid);
    Json out;
    // The session id is what --select takes, so it is printed where the roof can be found;
    // otherwise the GUID stands in for it.
    out["roof"] = roof != nullptr ? roof->sessionId : plane.roofGuid.ToString();
    out["groupId"] = plane.groupId;
    out["vertices"] = vertices;
    out["edgeStatus"] = statuses;
    out["edgeSubKind"] = subKinds;
    out["planeCoords"] = coords;
    out["pitch"] = plane.pitch;
    out["direction"] = plane.direction;
    out["pitchNegated"] = plane.pitchNegated;
    out["area"] = plane.area;
    out["originX"] = plane.originX;
    out["originY"] = plane.originY;
    out["tileLevel"] = plane.tileLevel;
    out["ridgeBaseLevel"] = plane.ridgeBaseLevel;
    return out;
}

// Goes through the whole project, so hotspots already in the file are listed beside any that the
// run placed.
Json HotspotsToJson(const host::Project& project) {
    Json hotspots = Json::array();
    for (const host::ElementRecord& record : project.elements) {
        if (record.element.header.typeID != API_HotspotID) continue;
        const API_HotspotType& hotspot = record.element.hotspot;
        hotspots.push_back(
            Json{{"pos", Json::array({hotspot.pos.x, hotspot.pos.y, hotspot.height})}, {"pen", hotspot.pen}});
    }
    return hotspots;
}

Json DialogsToJson() {
    Json dialogs = Json::array();
    for (const standin::DialogRecord& dialog : standin::DialogHistory()) {
        Json texts = Json::array();
        // Texts keep the order of the dialog's items, empty ones included, so a position in the
        // array still tells the item.
        for (const standin::ItemState& item : dialog.items)
            texts.push_back(item.text);
        dialogs.push_back(Json{{"id", dialog.dialogId}, {"result", dialog.result}, {"items", texts}});
    }
    return dialogs;
}

// The add-on's roof model, read and classified as the tiling does.
bool ReadAndClassify() {
    // The heads serve only to be released, which happens whether or not collecting succeeded.
    // Classifying takes no arguments: it works on the state that collecting left in the add-on, so
    // it must come second and is skipped when collecting fails.
    API_Elem_Head** heads = nullptr;
    const bool collected = CollectTilingSelection(&heads);
    GSHandle headHandle = reinterpret_cast<GSHandle>(heads);
    BMKillHandle(&headHandle);
    return collected && ClassifyTilingRoofs();
}

} // namespace

int RunPlanes(const std::string& projectPath, const std::vector<std::string>& selectIds) {
    standin::ResetPlatform();
    host::Project project = host::LoadProjectFile(projectPath);
    // The selection has to be set before the project is moved into the host; from then on it is
    // reached through host.project().
    Select(project, selectIds);

    host::Host host(VARDEL_HOST_VERSION);
    // Declared after the host, so that it ends before the host is destroyed, also when an
    // exception leaves the function.
    host::HostScope scope(host);
    host.SetProject(std::move(project));
    host::AddOnProcs procs;
    procs.getExportedFuncAddrs = &GetExportedFuncAddrs;
    procs.setImportedFuncAddrs = &SetImportedFuncAddrs;
    // The path is made absolute first because a bare file name has no parent folder: "house.json"
    // run from /work gives /work/Vardel.apx instead of /Vardel.apx.
    const std::string folder = std::filesystem::absolute(projectPath).parent_path().string();
    const std::string error = host::StartAddOn(host, procs, folder + "/Vardel.apx");
    if (!error.empty()) throw std::runtime_error("the add-on did not start: " + error);

    // Dialog 32510 ends the tiling whatever the user picks.
    standin::DialogAction interrupt;
    // The click is queued before the add-on runs, since nobody is there to answer the dialog once
    // it opens.
    interrupt.kind = standin::DialogAction::Click;
    interrupt.item = kInterruptProcess;
    standin::QueueDialogScript(standin::DialogScript{kRoofMaterialDialog, {interrupt}});
    Json out;
    // This call fills the plane and group tables read below, so it comes first. A false result is
    // only reported: the tables are still printed and the exit code stays 0.
    out["result"] = ReadAndClassify();
    out["roofGroupCount"] = roofGroupCount;
    Json planes = Json::array();
    for (UInt32 i = 0; i < roofPlaneCount; ++i)
        planes.push_back(PlaneToJson(RoofPlaneAt(i), host.project()));
    out["planes"] = planes;
    Json report = Json::array();
    for (const host::Host::ReportLine& line : host.reportWindow())
        report.push_back(line.text);
    out["report"] = report;
    out["hotspots"] = HotspotsToJson(host.project());
    out["dialogs"] = DialogsToJson();
    // Planes, report and hotspots are copied into the JSON while the add-on is still running;
    // after this, only the copy is used.
    host::StopAddOn(host);
    std::cout << CompactJson(out) << "\n";
    return 0;
}

} // namespace inspect
