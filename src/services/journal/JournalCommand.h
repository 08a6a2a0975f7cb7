#pragma once
#include <filesystem>
#include <iosfwd>

namespace quill {

// `truckgame --journal`: prints the journal of the data folder, one JSON object per line,
// oldest first. Installed into the runner (Runner::SetJournalPrinter) when the program starts,
// together with the scenario runner's `journal` address once the runner offers that slot.
class JournalCommand {
public:
    // Prints the entries of `file`; a missing file prints nothing. Problems go to `err`.
    // Returns the process exit status (1 when the file cannot be read).
    static int Print(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
};

}  // namespace quill
