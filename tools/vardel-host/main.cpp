// vardel-host: the stand-in host program's command line.
#include "BuildTree.hpp"
#include "InfoCommand.hpp"
#include "RunCommand.hpp"
#include "Standin.hpp"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"The stand-in host for the Vardel add-on"};
    app.require_subcommand(1);

    std::string addOnPath;
    int hostVersion = 22;
    CLI::App* info = app.add_subcommand("info", "Load an add-on build and print what it registers");
    info->add_option("--addon", addOnPath, "The add-on build to load");
    info->add_option("--host-version", hostVersion,
                     "The host version (18 to 22); picks the build of this tree")
        ->check(CLI::Range(18, 22));

    std::string sessionPath;
    std::string outFolder;
    CLI::App* run = app.add_subcommand("run", "Run a session and write its project, report and plan");
    run->add_option("SESSION", sessionPath, "The session file (*.session.json)")->required();
    run->add_option("--out", outFolder, "The folder for project.json, report.txt and plan.svg")->required();

    CLI11_PARSE(app, argc, argv);

    try {
        if (info->parsed()) {
            if (addOnPath.empty()) addOnPath = tools::AddOnPathForVersion(hostVersion);
            return tools::RunInfo(addOnPath, hostVersion);
        }
        if (run->parsed()) return tools::RunSessionCommand(sessionPath, outFolder);
    } catch (const standin::ScriptError& e) {
        std::cerr << "vardel-host: session error: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vardel-host: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
