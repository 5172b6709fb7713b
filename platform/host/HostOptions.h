#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"

// The command line of the app's process.
struct HostOptions {
    bool headless = false;
    bool help = false;
    std::string home;     // empty: the default home
    std::string service;  // the web service's base URL
    std::optional<Size> screen;
    std::string location;    // "off", "denied" or "LAT,LON"
    std::string chat;        // the chat server, "HOST:PORT"
    std::string chatDomain;  // the chat server's domain
    std::string microphone;  // a WAV file the chat's microphone records
    std::string script;      // headless: empty reads the script from stdin
    std::string push;        // a remote notification (JSON object) the app is launched from
    std::string photos;      // the photo library's folder (empty: the bundle's photos)
    std::string camera;      // the picture the camera takes (empty: no camera)
    // Window test hook: quit after this many frames, writing the last one here.
    int frames = 0;
    std::string shot;

    // Options as "--name value" or "--name=value"; none on a bad line, with `error`.
    static std::optional<HostOptions> parse(const std::vector<std::string>& args,
                                            std::string& error);
    static std::string usage(const std::string& program);
};
