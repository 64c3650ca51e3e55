// vardel-inspect: the add-on's tables, for debugging.
#include "Commands.hpp"
#include "Standin.hpp"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

// Runs the sibling program built for another host version with the same arguments.
int HandOn(int hostVersion, char** argv) {
    std::error_code error;
    // The link leads to the running program itself, so the sibling is looked for in its folder,
    // whatever the working directory or PATH.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string sibling =
        (self.parent_path() / ("vardel-inspect-" + std::to_string(hostVersion))).string();
    // On success this never returns: the sibling takes over the process, and its exit code is the
    // one the caller sees. It gets --host-version again and must be built for that version, or it
    // would hand on in turn.
    execv(sibling.c_str(), argv);
    std::cerr << "vardel-inspect: can't run " << sibling << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"The Vardel add-on's tables, for debugging"};
    app.require_subcommand(1);
    // Starting from the build's own version means that a run without --host-version stays in this
    // program.
    int hostVersion = VARDEL_HOST_VERSION;

    std::string projectPath;
    std::vector<std::string> selectIds;
    CLI::App* planes =
        app.add_subcommand("planes", "Read roofs, walls and fills and print the roof-plane table");
    planes->add_option("project", projectPath, "The project file")->required();
    planes->add_option("--select", selectIds, "Elements to select (all roofs by default)");
    planes->add_option("--host-version", hostVersion, "Behave as the build for this host version")
        ->check(CLI::Range(18, 22));

    std::string catalogueFile;
    CLI::App* catalogue = app.add_subcommand("catalogue", "Read a catalogue file and print its tables");
    catalogue->add_option("file", catalogueFile, "The catalogue file")->required();

    std::string summaryFile;
    CLI::App* summary = app.add_subcommand("summary", "Print what a written project holds, in a few lines");
    summary->add_option("project", summaryFile, "The project file a session wrote")->required();

    // On a bad command line or --help this macro returns from main with the parser's exit code.
    CLI11_PARSE(app, argc, argv);
    if (hostVersion != VARDEL_HOST_VERSION) return HandOn(hostVersion, argv);
    try {
        // Exactly one subcommand is required, so one of these three returns; what it throws
        // becomes a line on stderr and exit code 1.
        if (planes->parsed()) return inspect::RunPlanes(projectPath, selectIds);
        if (catalogue->parsed()) return inspect::RunCatalogue(catalogueFile);
        if (summary->parsed()) return inspect::RunSummary(summaryFile);
    } catch (const std::exception& e) {
        std::cerr << "vardel-inspect: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
