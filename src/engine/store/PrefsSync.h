#pragma once

namespace quill {

// How hard a committed write is pushed to the disk (SQLite's synchronous setting, in WAL mode).
// Normal: the commit is in the OS once the call returns, so it survives the process being killed;
// a power cut may roll back the last commits, never corrupt the file. Full: also fsyncs the WAL on
// every commit, so it survives a power cut too. README.md has the cost of each.
enum class PrefsSync { Normal, Full };

}  // namespace quill
