/*
 * Copies a journal file's stored entries to a stream and registers that printout with the runner
 * during static initialisation, so it is in place without any explicit call.
 */
#include "services/journal/JournalCommand.h"

#include <iostream>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/runner/Runner.h"
#include "services/journal/Journal.h"

#if __has_include("engine/runner/ScenarioHooks.h")
#include "engine/runner/ScenarioHooks.h"
#define QUILL_HAS_SCENARIO_HOOKS 1
#endif

namespace quill {

int JournalCommand::Print(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    if (!std::filesystem::exists(file)) {
        err << "truckgame: no journal yet in " << file.parent_path().string() << "\n";
        return kExitOk;
    }
    // ReadFile returns the complete list before the first line goes out, so a read that throws
    // leaves `out` empty.
    try {
        for (const std::string& line : Journal::ReadFile(file)) out << line << '\n';
        out.flush();
    } catch (const std::runtime_error& e) {
        err << "truckgame: " << e.what() << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

namespace {

// The value itself is unused; initialising it runs the lambda that does the registration.
const bool installed = [] {
    Runner::SetJournalPrinter([](Runner&) {
        // The runner boots the first scene before asking for the printout; what that start-up
        // journaled is not part of the journal being read.
        Journal::SetRecording(false);
        return JournalCommand::Print(Application::persistentDataPath() / Journal::kFileName,
                                     std::cout, std::cerr);
    });
#ifdef QUILL_HAS_SCENARIO_HOOKS
    // Entries() is the in-memory view of this run, not the file that Print reads.
    ScenarioHooks::Get().journal = [] { return Journal::Entries(); };
#endif
    return true;
}();

}  // namespace

}  // namespace quill
