/*
 * Reads the process's command line into a HostOptions. --headless and --help are flags with no
 * value and are set directly. Every other option name is looked up in a table of setters, each of
 * which stores its value and says whether that value is valid. parse stops at the first unknown
 * name, missing value or bad value, puts the message in error and returns nothing; otherwise it
 * returns the filled options. usage gives the help text.
 */
#include "platform/host/HostOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/chat/XmppImTransport.h"
#include "platform/foundation/Value.h"
#include "platform/host/StrictNumber.h"

namespace {

// Takes WIDTHxHEIGHT, split at the first 'x', with a positive number on each side: "375x667" gives
// 375 by 667, while "0x667" or "375" give nothing.
std::optional<Size> screenSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    const auto width = StrictNumber::real(text.substr(0, x));
    const auto height = StrictNumber::real(text.substr(x + 1));
    if (!width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    return Size{*width, *height};
}

// Besides the two words, takes LAT,LON with latitude within ±90 and longitude within ±180:
// "51.5,-0.1" passes and "91,0" does not.
bool isLocation(const std::string& text) {
    if (text == "off" || text == "denied")
        return true;
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    const auto lat = StrictNumber::real(text.substr(0, comma));
    const auto lon = StrictNumber::real(text.substr(comma + 1));
    return lat && lon && std::fabs(*lat) <= 90 && std::fabs(*lon) <= 180;
}

bool isServiceUrl(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

// An option taking a value: reads it into the options; false when it is bad.
using Setter = std::function<bool(HostOptions&, const std::string&)>;

// Built once, on first use. Each setter writes its field even when it then rejects the value, but
// parse returns no options in that case.
const std::map<std::string, Setter>& valueOptions() {
    static const std::map<std::string, Setter> table = {
        {"--home",
         [](HostOptions& o, const std::string& v) {
             o.home = v;
             return !v.empty();
         }},
        {"--service",
         [](HostOptions& o, const std::string& v) {
             o.service = v;
             return isServiceUrl(v);
         }},
        {"--chat",
         [](HostOptions& o, const std::string& v) {
             o.chat = v;
             // The address is checked by the chat configuration's own setter, and the config is
             // then discarded.
             XmppImConfig config;
             return config.setAddress(v);
         }},
        {"--chat-domain",
         [](HostOptions& o, const std::string& v) {
             o.chatDomain = v;
             // Only lower-case letters, digits, dots and hyphens are allowed: "chat.local" passes
             // and "Chat.local" does not.
             return !v.empty() && v.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") ==
                                      std::string::npos;
         }},
        {"--microphone",
         [](HostOptions& o, const std::string& v) {
             o.microphone = v;
             return !v.empty();
         }},
        {"--screen",
         [](HostOptions& o, const std::string& v) {
             o.screen = screenSize(v);
             return o.screen.has_value();
         }},
        {"--location",
         [](HostOptions& o, const std::string& v) {
             o.location = v;
             return isLocation(v);
         }},
        {"--photos",
         [](HostOptions& o, const std::string& v) {
             o.photos = v;
             return !v.empty();
         }},
        {"--camera",
         [](HostOptions& o, const std::string& v) {
             o.camera = v;
             return !v.empty();
         }},
        {"--script",
         [](HostOptions& o, const std::string& v) {
             o.script = v;
             return !v.empty();
         }},
        {"--push",
         [](HostOptions& o, const std::string& v) {
             o.push = v;
             return Value::parseJson(v).isDictionary();
         }},
        {"--frames",
         [](HostOptions& o, const std::string& v) {
             const auto frames = StrictNumber::real(v);
             // The value must be a whole number of at least 1; "2.5" and "0" are rejected.
             if (!frames || *frames < 1 || *frames != std::floor(*frames))
                 return false;
             o.frames = static_cast<int>(*frames);
             return true;
         }},
        {"--shot",
         [](HostOptions& o, const std::string& v) {
             o.shot = v;
             return !v.empty();
         }},
    };
    return table;
}

}  // namespace

std::optional<HostOptions> HostOptions::parse(const std::vector<std::string>& args,
                                              std::string& error) {
    HostOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // A value after '=' is split off here: "--screen=320x480" gives the name --screen and the
        // value 320x480. An empty value after '=' still counts as given.
        if (const auto equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // These two flags take no value. Written with '=', they fall through to the table, which
        // does not list them, so they are rejected as unknown.
        if ((name == "--headless" || name == "--help") && !value) {
            (name == "--headless" ? options.headless : options.help) = true;
            continue;
        }
        const auto option = valueOptions().find(name);
        if (option == valueOptions().end()) {
            error = "unknown option: " + args[i];
            return std::nullopt;
        }
        if (!value) {
            // Otherwise the next argument is the value, consumed by advancing i, so "--home
            // --help" sets home to "--help".
            if (i + 1 >= args.size()) {
                error = "missing value for " + name;
                return std::nullopt;
            }
            value = args[++i];
        }
        // The error quotes the value as given, even for a bad --screen, whose setter stored
        // nothing.
        if (!option->second(options, *value)) {
            error = "bad value for " + name + ": " + *value;
            return std::nullopt;
        }
    }
    return options;
}

std::string HostOptions::usage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --headless           run without a window, driven by a script\n"
           "  --script FILE        the script (headless; default: standard input)\n"
           "  --home DIR           the app's home folder\n"
           "  --service URL        the web service's base URL\n"
           "  --chat HOST:PORT     the chat server (default 127.0.0.1:5222)\n"
           "  --chat-domain NAME   the chat server's domain (default zantor.local)\n"
           "  --microphone FILE    what the chat's microphone hears (WAV, 8 kHz mono)\n"
           "  --screen WxH         the screen size in points (default 375x667)\n"
           "  --location off|denied|LAT,LON\n"
           "                       the device position the app sees\n"
           "  --push JSON          launch the app from this remote notification\n"
           "  --photos DIR         the photo library (default: the bundle's sample photos)\n"
           "  --camera FILE|DIR|denied\n"
           "                       what the camera sees: a picture, a folder of frames\n"
           "                       shown in turn, or a camera the user refused (default:\n"
           "                       no camera)\n"
           "  --help               this text\n"
           "script commands, one a line (# starts a comment):\n"
           "  settle | wait SECONDS | tap TEXT | tap-at X Y | tap-row ROW [SECTION]\n"
           "  focus PLACEHOLDER | type TEXT | back | pull | pull-up | push JSON\n"
           "  swipe left|right|up|down | scroll DX DY | swipe-row ROW [SECTION]\n"
           "  wait-for TEXT [SECONDS] | im-status N | shot FILE | dump | expect TEXT\n"
           "exit status: 0 done, 1 a check failed, 2 a bad script or command line\n";
}
