/*
 * Loads a session, picks the add-on build for the host version it names, runs it and writes the
 * output only once the run has returned.
 */
#include "RunCommand.hpp"

#include "BuildTree.hpp"
#include "Session.hpp"
#include "SessionOutput.hpp"
#include "SessionRunner.hpp"

#include <iostream>

namespace tools {

int RunSessionCommand(const std::string& sessionPath, const std::string& outFolder) {
    try {
        const session::Session session = session::LoadSessionFile(sessionPath);
        session::RunOptions options;
        options.addOnBuild = AddOnPathForVersion(session.hostVersion);
        options.samplesFolder = SamplesFolder();
        const session::SessionResult result = session::RunSession(session, options);
        session::WriteSessionOutput(result, outFolder);
    } catch (const session::SessionError& e) {
        // Other exception types pass on to main, where a ScriptError gives exit code 2.
        std::cerr << "vardel-host: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace tools
