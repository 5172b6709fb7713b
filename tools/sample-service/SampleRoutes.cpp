/*
 * Serves the sample answers from files described by JSON route indexes. load reads every index
 * into m_routes, and it must run before match or answer. match keeps the routes whose method and
 * query conditions fit and picks one by path and rank. answer then reads that route's file from
 * disk on every request, applies its selection and sets its content type, or falls back to a fixed
 * 404. The "{{service}}" and "{{origin}}" placeholders are filled by separate steps after that.
 */
#include "tools/sample-service/SampleRoutes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <tuple>

#include "platform/foundation/Paths.h"
#include "platform/foundation/Value.h"
#include "tools/sample-service/SampleSelection.h"

namespace {

// Uppercases byte by byte; the unsigned char cast keeps toupper defined for UTF-8 bytes above 127.
std::string uppercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Case-sensitive, so "a.JSON" gets no JSON content type.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Answer files stay inside the samples folder.
bool isSafeRelativePath(const std::string& file) {
    // Rejects empty and absolute names, then any component that is exactly "..". "a/../b" is
    // refused, while "a..b" and "./x" pass.
    if (file.empty() || file.front() == '/') {
        return false;
    }
    std::size_t start = 0;
    // `<=` lets the last component, after the final slash, be checked too; start then becomes size
    // + 1 and ends the loop.
    while (start <= file.size()) {
        const std::size_t end = std::min(file.find('/', start), file.size());
        if (file.compare(start, end - start, "..") == 0 && end - start == 2) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

bool SampleRoutes::load(const std::string& samplesDir, std::string& error,
                        std::vector<std::string>* warnings) {
    // Replaces earlier routes. When an index fails, the routes of the indexes read before it stay
    // in m_routes.
    m_dir = samplesDir;
    m_routes.clear();
    // routes.json, then each routes.d/*.json in name order, so that every part of
    // the app can keep its own list.
    std::vector<std::string> indexes;
    const std::string main = samplesDir + "/routes.json";
    if (Paths::exists(main)) {
        indexes.push_back(main);
    }
    std::vector<std::string> parts;
    std::error_code ignored;
    // The error_code overload turns a missing routes.d into an empty range instead of an
    // exception.
    for (const auto& entry :
         std::filesystem::directory_iterator(samplesDir + "/routes.d", ignored)) {
        if (entry.path().extension() == ".json") {
            parts.push_back(entry.path().string());
        }
    }
    // All paths share one directory prefix, so sorting the full strings sorts by file name.
    std::sort(parts.begin(), parts.end());
    indexes.insert(indexes.end(), parts.begin(), parts.end());
    if (indexes.empty()) {
        error = "no routes.json in " + samplesDir;
        return false;
    }
    // Load order matters later: among routes of equal rank, match keeps the first one read.
    for (const auto& index : indexes) {
        if (!loadIndex(index, error, warnings)) {
            return false;
        }
    }
    return true;
}

bool SampleRoutes::loadIndex(const std::string& index, std::string& error,
                             std::vector<std::string>* warnings) {
    std::string text;
    if (!Paths::readFile(index, text)) {
        error = "cannot read " + index;
        return false;
    }
    const Value entries = Value::parseJson(text);
    if (!entries.isArray()) {
        error = index + " is not a JSON array";
        return false;
    }
    for (const Value& entry : entries.items()) {
        SampleRoute route;
        // Stored uppercase so that match, which uppercases the request's method too, compares
        // without regard to case.
        route.method = uppercase(entry["method"].string());
        route.path = entry["path"].string();
        route.file = entry["file"].string();
        // Condition values are kept as text because they are compared against the decoded request
        // strings.
        for (const auto& [name, value] : entry["query"].entries()) {
            route.query[name] = value.text();
        }
        // The select block counts only when it has a key; if its parameter is empty, answer
        // applies no selection.
        if (!entry["select"]["key"].string().empty()) {
            route.selectParameter = entry["select"]["parameter"].string();
            route.selectKey = entry["select"]["key"].string();
        }
        // A non-numeric or missing status leaves the default of 200.
        if (entry["status"].isNumber()) {
            route.status = entry["status"].intValue();
        }
        // An entry without a method or path, or whose file could leave the samples folder, is
        // dropped with a warning and loading goes on.
        if (route.method.empty() || route.path.empty() || !isSafeRelativePath(route.file)) {
            if (warnings) {
                warnings->push_back("skipped route " + entry.toJson() + " of " + index);
            }
            continue;
        }
        m_routes.push_back(std::move(route));
    }
    return true;
}

namespace {

constexpr const char* kPage = "page";
constexpr const char* kAnyValue = "*";

// A request for no page in particular, or for a list's first (lists count from 1,
// a few from 0).
bool asksForAFirstPage(const SampleParameters& parameters) {
    // all_of over an empty range is true, so a request with no page counts as a first page. If
    // several page values are given, every one of them must be empty, 0 or 1.
    const auto [first, last] = parameters.equal_range(kPage);
    return std::all_of(first, last, [](const auto& item) {
        return item.second.empty() || item.second == "0" || item.second == "1";
    });
}

}  // namespace

// Each condition needs at least one request value that equals it, and "*" needs only that the
// parameter is present. Extra request parameters are ignored: query {"page":"2"} accepts
// page=2&size=10.
bool SampleRoute::accepts(const SampleParameters& parameters) const {
    for (const auto& wanted : query) {
        const auto [first, last] = parameters.equal_range(wanted.first);
        if (std::none_of(first, last, [&wanted](const auto& item) {
                return wanted.second == kAnyValue || item.second == wanted.second;
            })) {
            return false;
        }
    }
    // Its answer is one page: a later one is not it again.
    return query.count(kPage) != 0 || asksForAFirstPage(parameters);
}

// Counts the conditions that name a value other than "*".
std::size_t SampleRoute::exactConditions() const {
    return static_cast<std::size_t>(std::count_if(
        query.begin(), query.end(), [](const auto& item) { return item.second != kAnyValue; }));
}

const SampleRoute* SampleRoutes::match(const std::string& method, const std::string& path,
                                       const SampleParameters& parameters) const {
    const std::string wanted = uppercase(method);
    const SampleRoute* best = nullptr;
    // Exact paths before prefixes, longer prefixes before shorter, more conditions on
    // one value first, then fewer on any value (the pages past a list's last).
    const auto rank = [](const SampleRoute& route) {
        return std::make_tuple(!route.isPrefix(), route.path.size(), route.exactConditions(),
                               -static_cast<long>(route.anyValueConditions()));
    };
    for (const auto& route : m_routes) {
        if (route.method != wanted || !route.accepts(parameters)) {
            continue;
        }
        const bool matches = route.isPrefix()
                                 ? path.rfind(route.path.substr(0, route.path.size() - 1), 0) == 0
                                 : route.path == path;
        // Strict less-than, so a later route of equal rank never replaces the earlier one.
        if (matches && (!best || rank(*best) < rank(route))) {
            best = &route;
        }
    }
    return best;
}

SampleAnswer SampleRoutes::answer(const std::string& method, const std::string& path,
                                  const SampleParameters& parameters) const {
    SampleAnswer answer;
    const SampleRoute* route = match(method, path, parameters);
    // The file is read on every request, so edits show without reloading. A route whose file
    // cannot be read gets the same 404 as an unknown path.
    if (route && Paths::readFile(m_dir + "/" + route->file, answer.body)) {
        answer.status = route->status;
        answer.contentType = contentTypeForFile(route->file);
        // The selection uses the same request parameters that chose the route.
        if (!route->selectParameter.empty()) {
            answer.body = SampleSelection{route->selectParameter, route->selectKey}.apply(
                answer.body, parameters);
        }
        answer.file = route->file;
        return answer;
    }
    // On this path answer.file stays empty, which is how callers can tell that no file was found.
    answer.status = 404;
    answer.body = notFoundBody();
    answer.contentType = "application/json";
    return answer;
}

// The first suffix in the list that matches wins; anything unlisted is sent as a byte stream.
std::string SampleRoutes::contentTypeForFile(const std::string& file) {
    static const std::vector<std::pair<std::string, std::string>> types = {
        {".json", "application/json"}, {".png", "image/png"},  {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},       {".gif", "image/gif"},  {".html", "text/html"},
        {".css", "text/css"},          {".txt", "text/plain"}, {".mp4", "video/mp4"},
    };
    for (const auto& [extension, type] : types) {
        if (endsWith(file, extension)) {
            return type;
        }
    }
    return "application/octet-stream";
}

// Binary answers such as PNG or MP4 are left untouched, so their bytes are never rewritten.
void SampleAnswer::fillServiceAddress(const std::string& serviceUrl) {
    static const std::string placeholder = "{{service}}";
    const bool text = contentType == "application/json" || contentType == "text/html" ||
                      contentType == "text/css" || contentType == "text/plain";
    if (!text) {
        return;
    }
    // Searching resumes after the inserted address, so an address that itself contains
    // "{{service}}" is not expanded again.
    for (std::size_t at = body.find(placeholder); at != std::string::npos;
         at = body.find(placeholder, at + serviceUrl.size())) {
        body.replace(at, placeholder.size(), serviceUrl);
    }
}

std::string SampleRoutes::notFoundBody() {
    return R"({"code":"4004","msg":"资源不存在"})";
}

// Works like fillServiceAddress, but for any body and without a content type check, and it returns
// the result instead of changing the body in place.
std::string SampleRoutes::withOrigin(std::string body, const std::string& origin) {
    static const std::string token = "{{origin}}";
    for (std::size_t at = body.find(token); at != std::string::npos;
         at = body.find(token, at + origin.size())) {
        body.replace(at, token.size(), origin);
    }
    return body;
}
