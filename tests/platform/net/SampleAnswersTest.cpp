/*
 * Checks that every id the bundled sample answers name opens a filled screen on the sample
 * service. bundledMentions reads each JSON answer under the bundle's samples folder, skipping the
 * route indexes, and collect records, for each road key, every id and the object holding it. The
 * test then starts the service with its bundled samples and asks for each road's path plus id. It
 * expects the road's shown fields to be non-empty; for events it also compares the page with each
 * mentioning object and asks for the event's arenas.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/Paths.h"
#include "tests/platform/net/NetTestFixture.h"
#include "tests/platform/net/SampleServiceProcess.h"

namespace {

namespace fs = std::filesystem;

// A screen that opens by an id a sample answer names, and the fields it shows.
struct Road {
    // The key an answer names the id under; it is also the outer key of Mentions.
    std::string key;
    // Prefix the id is appended to, so team "3" is asked for as /v2/teams/3.
    std::string path;
    // Fields of the answer's data object that must come back non-empty.
    std::vector<std::string> shown;
};

// Built once as a function-local static; the scan and the checks read this same list, so a road
// added here is both collected and checked.
const std::vector<Road>& roads() {
    static const std::vector<Road> all = {
        {"eventId", "/v2/events/", {"title", "gameName", "fromDate", "state", "thumbnail"}},
        {"teamId", "/v2/teams/", {"teamName"}},
        {"clubId", "/v2/clubs/", {"name", "address"}},
        {"memberId", "/v2/members/", {"nickname"}},
    };
    return all;
}

// Where an answer names an id: the file and the object holding it.
struct Mention {
    std::string file;
    // The whole object around the id, kept so event checks can compare its sibling fields.
    Value holder;
};

// key -> id -> where the sample answers name it.
using Mentions = std::map<std::string, std::map<std::string, std::vector<Mention>>>;

// Depth-first walk over arrays and dictionaries; other values end it. Example:
// {"data":[{"teamId":"3"}]} adds one mention under teamId, id "3", with holder {"teamId":"3"}.
void collect(const Value& value, const std::string& file, Mentions& mentions) {
    if (value.isArray()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            collect(value[i], file, mentions);
        }
        return;
    }
    if (!value.isDictionary()) {
        return;
    }
    for (const auto& key : value.keys()) {
        const Value item = value[key];
        // count() rather than operator[], so non-road keys never enter the map; numbers are
        // recorded by their text and empty ids are skipped.
        if (mentions.count(key) != 0 && (item.isString() || item.isNumber()) &&
            !item.text().empty()) {
            mentions[key][item.text()].push_back({file, value});
        }
        // The walk continues into every value, so ids nested under another id are found too.
        collect(item, file, mentions);
    }
}

// Every answer file of the bundled samples; the route lists are not answers.
Mentions bundledMentions() {
    Mentions mentions;
    for (const auto& road : roads()) {
        // Creates an empty id map per road key, which collect needs to record that key and the
        // test's at() needs even when no answer names it.
        mentions[road.key];
    }
    const fs::path samples = fs::path(Bundle::resourcesDir()) / "samples";
    for (const auto& entry : fs::recursive_directory_iterator(samples)) {
        const fs::path relative = fs::relative(entry.path(), samples);
        if (entry.path().extension() != ".json" || relative == "routes.json" ||
            *relative.begin() == "routes.d") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const Value answer = Value::parseJson(text.str());
        // A file that is not a JSON object or array is reported, and the scan goes on.
        EXPECT_TRUE(answer.isDictionary() || answer.isArray()) << relative;
        collect(answer, relative.string(), mentions);
    }
    return mentions;
}

class SampleAnswersTest : public NetTest {
protected:
    // Expects exactly one success after the main loop settles; on failure the outcome's default
    // answer is returned.
    Value get(const std::string& path) {
        auto outcome = std::make_shared<Outcome>();
        HttpRequestManager::manager()->GET(m_base + path, Value(), onSuccess(outcome),
                                           onFailure(outcome));
        RunLoop::main().settle();
        EXPECT_EQ(outcome->successes, 1) << path;
        return outcome->answer;
    }

    void start(SampleServiceProcess& process) {
        // With --print-port the service's first output line is its port; start must run before
        // get, which prefixes m_base.
        m_base = "http://127.0.0.1:" + process.firstLine();
    }

private:
    std::string m_base;
};

// An event's page shows what the card or row that opened it showed.
void expectEventInStep(const Value& page, const Mention& mention) {
    // Each of these names the holder carries is compared with the page's title.
    for (const char* name : {"title", "name", "eventName"}) {
        if (mention.holder.contains(name)) {
            EXPECT_EQ(page["title"].text(), mention.holder[name].text()) << mention.file;
        }
    }
    for (const char* field : {"state", "fromDate"}) {
        if (mention.holder.contains(field)) {
            EXPECT_EQ(page[field].text(), mention.holder[field].text())
                << field << " in " << mention.file;
        }
    }
}

TEST_F(SampleAnswersTest, EveryIdTheBundledAnswersNameOpensAFilledScreen) {
    const Mentions mentions = bundledMentions();
    // At least six distinct event ids, so an empty scan cannot pass vacuously.
    ASSERT_GE(mentions.at("eventId").size(), 6u);
    SampleServiceProcess process({"--port", "0", "--print-port"});
    start(process);

    for (const auto& road : roads()) {
        for (const auto& [id, where] : mentions.at(road.key)) {
            SCOPED_TRACE(road.path + id + " named in " + where.front().file);
            const Value answer = get(road.path + id);
            EXPECT_EQ(answer["code"].text(), "1");
            const Value data = answer["data"];
            if (!data.isDictionary()) {
                ADD_FAILURE() << "no page";
                continue;
            }
            for (const auto& field : road.shown) {
                EXPECT_FALSE(data[field].text().empty()) << field;
            }
            // Only events get the per-mention comparison and the arenas request.
            if (road.key != "eventId") {
                continue;
            }
            for (const auto& mention : where) {
                expectEventInStep(data, mention);
            }
            // The page's rows: its arenas.
            const Value arenas = get(road.path + id + "/arenas");
            EXPECT_EQ(arenas["code"].text(), "1");
            EXPECT_FALSE(arenas["data"].empty());
        }
    }
}

}  // namespace
