// zantor-sample-service: answers the app's requests from sample files so that the
// app runs without the real service.
//   --port N        port to listen on (0: any free port; default 8080)
//   --bind ADDR     loopback address to listen on (default 127.0.0.1)
//   --samples DIR   folder with routes.json (and routes.d/*.json) and the answer files
//   --print-port    print the port on stdout once listening
// The pictures the answers name are drawn by the service itself under /pictures/.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/foundation/Paths.h"
#include "tools/sample-service/HttpLib.h"
#include "tools/sample-service/SamplePictures.h"
#include "tools/sample-service/SampleRoutes.h"
#include "tools/sample-service/ThreadPerConnection.h"

namespace {

struct Options {
    int port = 8080;
    std::string bind = "127.0.0.1";
    std::string samples;
    bool printPort = false;
};

// The query items and the form fields of every kind: URL-encoded, and the fields
// (not the files) of a multipart form, as the app signs in with.
SampleParameters parametersOf(const httplib::Request& request) {
    SampleParameters parameters(request.params.begin(), request.params.end());
    for (const auto& [name, part] : request.files) {
        if (part.filename.empty()) {
            parameters.emplace(name, part.content);
        }
    }
    return parameters;
}

bool isLoopback(const std::string& address) {
    return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

int usage(const std::string& problem) {
    std::cerr << "zantor-sample-service: " << problem << "\n"
              << "usage: zantor-sample-service [--port N] [--bind 127.0.0.1] [--samples DIR] "
                 "[--print-port]\n";
    return 2;
}

bool parsePort(const std::string& text, int& port) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 65535) {
        return false;
    }
    port = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--print-port") {
            options.printPort = true;
        } else if (arg == "--port" && hasValue) {
            if (!parsePort(argv[++i], options.port)) {
                return usage("bad port");
            }
        } else if (arg == "--bind" && hasValue) {
            options.bind = argv[++i];
        } else if (arg == "--samples" && hasValue) {
            options.samples = argv[++i];
        } else {
            return usage("unknown option " + arg);
        }
    }
    if (!isLoopback(options.bind)) {
        return usage("only loopback addresses may be bound");
    }
    if (options.samples.empty()) {
        options.samples = Bundle::resourcesDir() + "/samples";
    }

    SampleRoutes check;
    std::string error;
    std::vector<std::string> warnings;
    if (!check.load(options.samples, error, &warnings)) {
        std::cerr << "zantor-sample-service: " << error << "\n";
        return 1;
    }
    for (const auto& warning : warnings) {
        std::cerr << "zantor-sample-service: " << warning << "\n";
    }

    httplib::Server server;
    // Idle keep-alive connections must not keep new ones waiting.
    server.new_task_queue = [] { return new ThreadPerConnection(); };
    // An answer goes out as head and body in two writes: without this, a body on a
    // kept-alive connection waits for the client's delayed acknowledgement (40 ms).
    server.set_tcp_nodelay(true);
    // The index is read for every request, so that edited samples apply at once.
    const auto serve = [&options](const httplib::Request& request, httplib::Response& response) {
        SampleRoutes routes;
        std::string loadError;
        SampleAnswer answer;
        if (request.method == "GET" && SamplePictures::isPicture(request.path)) {
            response.set_content(SamplePictures::png(request.path), "image/png");
            return;
        }
        if (routes.load(options.samples, loadError)) {
            answer = routes.answer(request.method, request.path, parametersOf(request));
            answer.fillServiceAddress("http://" + request.get_header_value("Host"));
            // The pictures a JSON answer names are this service's own.
            if (answer.contentType == "application/json") {
                answer.body = SamplePictures::pointedAt(
                    answer.body, "http://" + request.get_header_value("Host"));
            }
        } else {
            answer.status = 500;
            answer.body = R"({"code":"5000","msg":"sample routes unreadable"})";
            answer.contentType = "application/json";
        }
        if (answer.contentType == "application/json") {
            // Answers that link back to the service (films) name it by "{{origin}}".
            answer.body =
                SampleRoutes::withOrigin(answer.body, "http://" + request.get_header_value("Host"));
        }
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType);
        if (!answer.file.empty()) {
            response.set_header("X-Sample-File", answer.file);
        }
    };
    server.Get(".*", serve);
    server.Post(".*", serve);
    server.Put(".*", serve);
    server.Patch(".*", serve);
    server.Delete(".*", serve);
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        const std::string file = response.get_header_value("X-Sample-File");
        std::fprintf(stderr, "%s %s -> %d%s%s\n", request.method.c_str(), request.target.c_str(),
                     response.status, file.empty() ? "" : " ", file.c_str());
    });

    const int port = bindWithDeepBacklog(server, options.bind, options.port);
    if (port <= 0) {
        std::cerr << "zantor-sample-service: cannot listen on " << options.bind << ":"
                  << options.port << "\n";
        return 1;
    }
    if (options.printPort) {
        std::printf("%d\n", port);
        std::fflush(stdout);
    }
    std::fprintf(stderr, "zantor-sample-service: http://%s:%d answering from %s\n",
                 options.bind.c_str(), port, options.samples.c_str());
    return server.listen_after_bind() ? 0 : 1;
}
