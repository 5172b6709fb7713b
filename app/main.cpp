/*
 * Registers the delegate by name before the host launches it.
 */
#include "app/AppDelegate.h"
#include "platform/host/ApplicationMain.h"

int main(int argc, char** argv) {
    registerAppDelegate();
    return ApplicationMain(argc, argv, "AppDelegate");
}
