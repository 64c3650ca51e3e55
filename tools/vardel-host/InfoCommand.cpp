/*
 * Loads an add-on build, starts it in a host made for this one call, prints the state that the
 * host recorded and stops it again. The order matters: the printed state is filled by StartAddOn,
 * and the live counts are taken after StopAddOn so that they show what remained. A bad path, a
 * failed load or a failed start goes to stderr and returns 1 before the report begins.
 */
#include "InfoCommand.hpp"

#include "AddOnRunner.hpp"
#include "Host.hpp"
#include "Standin.hpp"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace tools {

namespace {

std::string ResourceText(GSResModule module, GSResID list, Int32 index) {
    GS::UniString text;
    // A string that can't be found becomes a visible mark, and the report goes on.
    if (!RSGetIndString(&text, list, index, module)) return "(missing)";
    return text.ToUtf8();
}

// Pads to eight digits: 255 gives 0x000000FF, which with its closing null takes 11 of the 16
// bytes.
std::string Hex(UInt32 value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

void PrintAddOn(const host::AddOnState& addOn) {
    std::cout << "add-on: " << addOn.path << "\n";
    std::cout << "version word: " << Hex(addOn.exports.versionWord) << "\n";
    std::cout << "interface version: " << addOn.exports.interfaceVersion << "\n";
    std::cout << "environment check: " << addOn.checkEnvironmentResult << "\n";
    std::cout << "name: " << addOn.envir.addOnInfo.name.ToUtf8() << "\n";
    std::cout << "description: " << addOn.envir.addOnInfo.description.ToUtf8() << "\n";
    std::cout << "registration: " << addOn.registerResult << "\n";
    for (const host::MenuRegistration& menu : addOn.menus) {
        std::cout << "menu " << menu.menuStrResID << ": \""
                  << ResourceText(addOn.resModule, menu.menuStrResID, 1) << "\" / \""
                  << ResourceText(addOn.resModule, menu.menuStrResID, 2) << "\", prompt "
                  << menu.promptStrResID << " \"" << ResourceText(addOn.resModule, menu.promptStrResID, 2)
                  << "\", flags " << menu.flags << "\n";
    }
    std::cout << "built-in library: " << (addOn.builtInLibraryRegistered ? "registered" : "not registered")
              << "\n";
    std::cout << "initialisation: " << addOn.initializeResult << "\n";
    std::cout << "menu handlers:";
    if (addOn.menuHandlers.empty()) std::cout << " none";
    for (const auto& entry : addOn.menuHandlers)
        std::cout << " " << entry.first;
    std::cout << "\n";
}

} // namespace

int RunInfo(const std::string& addOnPath, int hostVersion) {
    std::error_code folderError;
    // With the error_code form, a path that can't be examined gives false instead of throwing, and
    // Open then reports the problem.
    if (std::filesystem::is_directory(addOnPath, folderError)) {
        std::cerr << "vardel-host: " << addOnPath << ": a folder, not an add-on build\n";
        return 1;
    }
    std::string error;
    auto library = host::DynamicAddOn::Open(addOnPath, &error);
    if (library == nullptr) {
        std::cerr << "vardel-host: " << error << "\n";
        return 1;
    }
    // Declared after library and therefore destroyed before it.
    host::Host host(hostVersion);
    error = host::StartAddOn(host, library->Procs(), addOnPath);
    if (!error.empty()) {
        std::cerr << "vardel-host: " << error << "\n";
        return 1;
    }
    std::cout << "host version: " << hostVersion << "\n";
    PrintAddOn(host.addOn());
    std::cout << "release: " << host::StopAddOn(host) << "\n";
    const standin::LiveCounts live = standin::Live();
    std::cout << "left live: " << live.ToString() << "\n";
    return 0;
}

} // namespace tools
