// vardel-host: the stand-in host program's command line.
#include "BuildTree.hpp"
#include "InfoCommand.hpp"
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

    CLI11_PARSE(app, argc, argv);

    try {
        if (info->parsed()) {
            if (addOnPath.empty()) addOnPath = tools::AddOnPathForVersion(hostVersion);
            return tools::RunInfo(addOnPath, hostVersion);
        }
    } catch (const standin::ScriptError& e) {
        std::cerr << "vardel-host: session error: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vardel-host: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
