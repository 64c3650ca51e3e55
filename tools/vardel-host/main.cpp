// vardel-host: the stand-in host program's command line.
#include "BuildTree.hpp"
#include "DrawCommand.hpp"
#include "InfoCommand.hpp"
#include "RunCommand.hpp"
#include "Standin.hpp"

#include <CLI/CLI.hpp>

#include <iostream>

// Binds the options of three subcommands to local variables, parses, and calls the command that
// was named. CLI11 keeps references to these variables and fills them during the parse, so they
// must live until it is done.
int main(int argc, char** argv) {
    CLI::App app{"The stand-in host for the Vardel add-on"};
    // Exactly one subcommand is required, so after a good parse one of the branches below returns.
    app.require_subcommand(1);

    std::string addOnPath;
    // Serves the info command alone; a session brings its own host version.
    int hostVersion = 22;
    CLI::App* info = app.add_subcommand("info", "Load an add-on build and print what it registers");
    // Kept because an empty addOnPath alone can't show whether the option was given.
    CLI::Option* addOnOption = info->add_option("--addon", addOnPath, "The add-on build to load");
    info->add_option("--host-version", hostVersion,
                     "The host version (18 to 22); picks the build of this tree")
        ->check(CLI::Range(18, 22));

    std::string sessionPath;
    std::string outFolder;
    CLI::App* run = app.add_subcommand("run", "Run a session and write its project, report and plan");
    run->add_option("SESSION", sessionPath, "The session file (*.session.json)")->required();
    run->add_option("--out", outFolder, "The folder for project.json, report.txt and plan.svg")->required();

    tools::DrawOptions drawOptions;
    CLI::App* draw =
        app.add_subcommand("draw", "Draw one library part alone into drawing.svg and drawing.json");
    draw->add_option("LIBRARY", drawOptions.library, "The library file (*.lib)")->required();
    draw->add_option("--part", drawOptions.part, "The part's main GUID in braces")->required();
    draw->add_option("--context", drawOptions.context,
                     "2: the 2D script (default), 3: the 3D script's top view")
        ->check(CLI::IsMember({2, 3}));
    draw->add_option("--set", drawOptions.settings, "NAME=VALUE, NAME[row]=VALUE or NAME[row][column]=VALUE");
    draw->add_option("--out", drawOptions.outFolder, "The folder for drawing.svg and drawing.json")
        ->required();

    // The macro returns from main on a parse error or a help request, with the exit code that
    // CLI11 chooses.
    CLI11_PARSE(app, argc, argv);

    try {
        if (info->parsed()) {
            // Given but empty names no build; only a missing option means this tree's.
            if (addOnOption->count() > 0 && addOnPath.empty()) {
                std::cerr << "vardel-host: --addon: an empty path names no add-on build\n";
                return 1;
            }
            // With a path given, hostVersion no longer picks the file but still sets the version
            // of the host that loads it.
            if (addOnPath.empty()) addOnPath = tools::AddOnPathForVersion(hostVersion);
            return tools::RunInfo(addOnPath, hostVersion);
        }
        if (run->parsed()) return tools::RunSessionCommand(sessionPath, outFolder);
        if (draw->parsed()) return tools::RunDrawCommand(drawOptions);
    } catch (const standin::ScriptError& e) {
        // Handlers are tried in order, so this one stands before the general one to keep its own
        // exit code.
        std::cerr << "vardel-host: session error: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vardel-host: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
