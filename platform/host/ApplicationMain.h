#pragma once

#include <string>

// The process's main: reads the command line (see HostOptions), sets up the home
// folder, service, location and screen size, launches the app with the delegate
// class and runs it headless with a script or in a window. Returns the exit code.
int ApplicationMain(int argc, char** argv, const std::string& delegateClassName);
