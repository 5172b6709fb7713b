#pragma once

#include <map>
#include <string>
#include <vector>

// Query items or form fields of a request, decoded, in any order.
using SampleParameters = std::multimap<std::string, std::string>;

// One entry of a routes index: {"method": "GET", "path": "/v2/slides", "file": "slides.json"}
// with an optional "status" and "query" (parameters the request must carry, e.g.
// {"page": "2"}; "*" takes any value) and "select" (SampleSelection). A path ending
// in "*" matches every path it begins. A route whose query names no "page" answers
// first pages only (no page, page 0 or 1): a page past those its list's routes name
// is not its own again.
struct SampleRoute {
    std::string method;
    std::string path;
    std::string file;
    int status = 200;
    std::map<std::string, std::string> query;
    // "select": {"parameter": ..., "key": ...} (SampleSelection); empty: the file whole.
    std::string selectParameter;
    std::string selectKey;

    bool isPrefix() const { return !path.empty() && path.back() == '*'; }
    bool accepts(const SampleParameters& parameters) const;
    // Conditions on one value, and those that take any.
    std::size_t exactConditions() const;
    std::size_t anyValueConditions() const { return query.size() - exactConditions(); }
};

struct SampleAnswer {
    int status = 200;
    std::string body;
    std::string contentType;
    std::string file;  // the answer file, empty when none was found

    // Text answers (JSON, HTML, CSS) may name the service itself as "{{service}}",
    // e.g. the address of a sample page; this puts the service's address there.
    void fillServiceAddress(const std::string& serviceUrl);
};

// The sample answers of a samples folder, read from its route indexes.
class SampleRoutes {
public:
    // Reads DIR/routes.json and DIR/routes.d/*.json (in name order). Entries whose
    // file would leave the folder are skipped with a warning. False (with the
    // reason) when there is no index or one cannot be read.
    bool load(const std::string& samplesDir, std::string& error,
              std::vector<std::string>* warnings = nullptr);

    // The exact route, else the longest matching prefix route; among routes of one
    // path, the one whose "query" asks the most of the parameters, all of them met
    // (one value counting before any value, which counts against it).
    const SampleRoute* match(const std::string& method, const std::string& path,
                             const SampleParameters& parameters = {}) const;
    // The answer to a request; 404 {"code":"4004","msg":"资源不存在"} for an unknown path.
    SampleAnswer answer(const std::string& method, const std::string& path,
                        const SampleParameters& parameters = {}) const;

    const std::vector<SampleRoute>& routes() const { return m_routes; }
    static std::string contentTypeForFile(const std::string& file);
    static std::string notFoundBody();
    // The body with every "{{origin}}" replaced by the service's own origin.
    static std::string withOrigin(std::string body, const std::string& origin);

private:
    bool loadIndex(const std::string& index, std::string& error,
                   std::vector<std::string>* warnings);

    std::string m_dir;
    std::vector<SampleRoute> m_routes;
};
