#pragma once

// Loading the font configuration and the first fonts is a good part of a launch.
// A host starts that on a thread of its own before the app launches; the first text
// laid out or measured takes the warmed font map as its thread's own, joining the
// thread first. Once a process; without a start, finish() does nothing.
namespace FontMapWarmup {

void start();
// Called before anything asks pango for the calling thread's default font map.
void finish();
bool isRunning();

}  // namespace FontMapWarmup
