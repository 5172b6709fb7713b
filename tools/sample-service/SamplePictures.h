#pragma once

#include <string>

// The pictures of the sample answers. The answer files name them under a host of
// their own; the service hands them out as its own "/pictures/..." paths and draws
// each one when asked (a colour of its name, the name written on it).
class SamplePictures {
public:
    static constexpr const char* kSampleHost = "https://img.zantor.example/";
    static constexpr const char* kPath = "/pictures/";

    // The answer text with every sample picture address pointing at this service.
    static std::string pointedAt(const std::string& body, const std::string& serviceBase);
    // Whether the path names a picture of this service.
    static bool isPicture(const std::string& path);
    // The PNG bytes of the picture at the path ("/pictures/clubs/1024.jpg").
    static std::string png(const std::string& path);
};
