#pragma once

namespace quill {

// Marks the calling thread as one of the engine's helpers (the data folder's writer, the network
// thread, the journal's writer): named for tools like top and perf, and scheduled as a batch
// thread, which keeps its fair share of the CPU but never preempts the game thread when it wakes.
// Woken by the game in the middle of a frame, it runs when the game thread waits or at the next
// scheduler tick, instead of stretching that frame by its own work. Linux only; elsewhere it does
// nothing.
void MarkBackgroundThread(const char* name);

}  // namespace quill
