/*
 * Turns a finished session run into text files. All texts but the script-error list are built as
 * strings before the folder is touched, so an error while collecting the plan leaves the folder as
 * it was. The writes then run one after the other, and the first that fails ends the rest with a
 * SessionError.
 */
#include "SessionOutput.hpp"

#include "PlanSvg.hpp"
#include "ProjectFile.hpp"

#include <filesystem>
#include <fstream>

namespace session {

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    // A stream that failed to open is in the failed state too, so this check also reports a path
    // that can't be opened.
    if (!out) throw SessionError(path.string() + ": can't write the file");
}

} // namespace

std::string ReportText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        for (size_t i = 0; i < line.size(); ++i) {
            // Only a CR directly before an LF is dropped: "a\r\nb" gives "a\nb\n", while a lone CR
            // stays.
            if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') continue;
            text += line[i];
        }
        text += '\n';
    }
    return text;
}

void WriteSessionOutput(const SessionResult& result, const std::string& folder) {
    const std::string project = host::ProjectToJson(result.project);
    const std::string report = ReportText(result.report);
    const std::string alerts = ReportText(result.alerts);
    PlanContent content = CollectPlanContent(result.project);
    content.footprint = LastFootprint(result.pointInputs);
    const std::string plan = PlanSvg(content);
    std::vector<std::string> scriptErrors = result.scriptErrors;
    // Collecting the plan content can give script errors of its own; they follow those of the run.
    scriptErrors.insert(scriptErrors.end(), content.scriptErrors.begin(), content.scriptErrors.end());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
        throw SessionError(folder + ": can't make the folder");
    WriteFile(std::filesystem::path(folder) / "project.json", project);
    WriteFile(std::filesystem::path(folder) / "report.txt", report);
    WriteFile(std::filesystem::path(folder) / "plan.svg", plan);
    WriteFile(std::filesystem::path(folder) / "alerts.txt", alerts);
    WriteFile(std::filesystem::path(folder) / "script-errors.txt", ReportText(scriptErrors));
    for (const auto& [name, svg] : result.snapshots)
        WriteFile(std::filesystem::path(folder) / (name + ".svg"), svg);
}

} // namespace session
