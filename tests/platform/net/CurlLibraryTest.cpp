/*
 * Tests CurlLibrary, which loads libcurl by name and exposes its functions to the network layer. A
 * library that cannot be loaded must leave easy_init and multi_init null and make the setopt and
 * getinfo wrappers return CURLE_FAILED_INIT. The process library must be loaded once and shared.
 * The wrappers must refuse an argument of the wrong kind with CURLE_BAD_FUNCTION_ARGUMENT.
 * MissingCurlTest swaps in the unloadable library through useInstead for each test, so requests
 * made through HttpRequestManager run against it, and restores the process library in TearDown.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/net/CurlLibrary.h"
#include "platform/web/WebUrl.h"
#include "tests/platform/net/NetTestFixture.h"

namespace {

// A library name meant not to exist on the system, so loading it fails.
constexpr const char* kMissingLibrary = "libzantor-no-such-curl.so.4";

// A write callback with curl's signature that accepts every byte by returning size * count; it
// serves only as a function argument in the kind checks.
size_t ignoreBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

// Requests made while a library that cannot be loaded stands in for libcurl.
class MissingCurlTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // The base SetUp runs first; then the unloadable library replaces the process one for this
        // test's requests.
        CurlLibrary::useInstead(&m_missing);
    }
    void TearDown() override {
        // Going back to the process library before the base teardown keeps later tests from
        // inheriting the missing one.
        CurlLibrary::useInstead(nullptr);
        NetTest::TearDown();
    }

private:
    // Must live as long as the test, since useInstead is given its address.
    CurlLibrary m_missing{kMissingLibrary};
};

TEST(CurlLibraryTest, ALibraryThatCannotBeLoadedBindsNothing) {
    const CurlLibrary missing(kMissingLibrary);
    EXPECT_FALSE(missing.loaded());
    // The load error names the library that failed to load.
    EXPECT_NE(missing.error().find(kMissingLibrary), std::string::npos) << missing.error();
    EXPECT_EQ(missing.easy_init, nullptr);
    EXPECT_EQ(missing.multi_init, nullptr);
    // The wrappers still return a curl code instead of calling through a null pointer; a null
    // handle is passed because no handle can be made.
    EXPECT_EQ(missing.easy_setopt(nullptr, CURLOPT_TIMEOUT_MS, 1L), CURLE_FAILED_INIT);
    long status = 0;
    EXPECT_EQ(missing.easy_getinfo(nullptr, CURLINFO_RESPONSE_CODE, &status), CURLE_FAILED_INIT);
}

TEST(CurlLibraryTest, TheProcessLibraryIsLoadedOnceWhoeverAsksFirst) {
    // Once loading has started, process gives the loaded library, and shared must be the very same
    // object.
    CurlLibrary::startLoading();
    const CurlLibrary& library = CurlLibrary::process();
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(&CurlLibrary::shared(), &library);
    CurlLibrary::startLoading();  // a second start loads nothing more
    EXPECT_EQ(&CurlLibrary::process(), &library);
}

// Each option takes its one argument in the kind curl reads it as; another kind
// would be read as garbage, so it is refused before it reaches curl.
TEST(CurlLibraryTest, OptionsAndInfosTakeOnlyTheirOwnKindOfArgument) {
    const CurlLibrary& curl = CurlLibrary::process();
    ASSERT_TRUE(curl.loaded()) << curl.error();
    // A real handle from the process library for the cases below, released with easy_cleanup at
    // the end.
    CURL* handle = curl.easy_init();
    ASSERT_NE(handle, nullptr);
    long status = 0;
    double seconds = 0;
    const char* text = nullptr;
    curl_off_t length = 0;
    struct Case {
        const char* what;
        std::function<CURLcode()> call;
        CURLcode expected;
    };
    // Each option or info is tried with its own kind, expecting CURLE_OK, and with another kind,
    // expecting CURLE_BAD_FUNCTION_ARGUMENT; a null function is accepted.
    const std::vector<Case> cases = {
        {"long option, long", [&] { return curl.easy_setopt(handle, CURLOPT_TIMEOUT_MS, 5L); },
         CURLE_OK},
        {"long option, text", [&] { return curl.easy_setopt(handle, CURLOPT_TIMEOUT_MS, "5"); },
         CURLE_BAD_FUNCTION_ARGUMENT},
        {"text option, text",
         [&] { return curl.easy_setopt(handle, CURLOPT_URL, "http://127.0.0.1/"); }, CURLE_OK},
        {"text option, long", [&] { return curl.easy_setopt(handle, CURLOPT_URL, 1L); },
         CURLE_BAD_FUNCTION_ARGUMENT},
        {"size option, curl_off_t",
         [&] { return curl.easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{3}); },
         CURLE_OK},
        {"function option, function",
         [&] { return curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, &ignoreBody); }, CURLE_OK},
        {"function option, data",
         [&] { return curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, &status); },
         CURLE_BAD_FUNCTION_ARGUMENT},
        {"data option, function",
         [&] { return curl.easy_setopt(handle, CURLOPT_WRITEDATA, &ignoreBody); },
         CURLE_BAD_FUNCTION_ARGUMENT},
        {"function option, null",
         [&] { return curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, nullptr); }, CURLE_OK},
        {"long info, long",
         [&] { return curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status); }, CURLE_OK},
        {"long info, double",
         [&] { return curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &seconds); },
         CURLE_BAD_FUNCTION_ARGUMENT},
        {"double info, double",
         [&] { return curl.easy_getinfo(handle, CURLINFO_TOTAL_TIME, &seconds); }, CURLE_OK},
        {"text info, text",
         [&] { return curl.easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &text); }, CURLE_OK},
        {"text info, long",
         [&] { return curl.easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &status); },
         CURLE_BAD_FUNCTION_ARGUMENT},
        {"size info, curl_off_t",
         [&] { return curl.easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length); },
         CURLE_OK},
    };
    // Every case runs even after one fails, and each failure is labelled with its what text.
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.what;
    curl.easy_cleanup(handle);
}

TEST_F(MissingCurlTest, EveryTransferFailsAsALostConnection) {
    service.answerJson("GET", "/clubs", Value::dictionary({{"code", 200}}));
    auto outcome = get(HttpRequestManager::manager(), "/clubs");
    RunLoop::main().settle();

    // The failure must come on the main thread as a lost connection, just once and without a
    // success.
    ASSERT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->successes, 0);
    EXPECT_EQ(outcome->error.code, HttpError::kNetworkConnectionLost);
    EXPECT_FALSE(outcome->offMainThread);
    EXPECT_FALSE(HttpRequestManager::dataWithContentsOfURL(service.url("/clubs")));
    // No request reached the service, so the failure came before any connection was made.
    EXPECT_TRUE(service.requests().empty());
}

// Web addresses are parsed by the web layer itself.
TEST_F(MissingCurlTest, AddressesStillResolve) {
    EXPECT_EQ(WebUrl::resolve("http://127.0.0.1/a/", "b"), "http://127.0.0.1/a/b");
    EXPECT_TRUE(WebUrl::isHttp("http://127.0.0.1/"));
}

TEST_F(MissingCurlTest, TransfersWorkAgainWithTheProcessLibrary) {
    service.answerJson("GET", "/clubs", Value::dictionary({{"code", 200}}));
    // Restoring the process library in mid-test is enough for the next request to succeed;
    // TearDown restores it again.
    CurlLibrary::useInstead(nullptr);
    auto outcome = get(HttpRequestManager::manager(), "/clubs");
    RunLoop::main().settle();
    EXPECT_EQ(outcome->successes, 1);
    EXPECT_EQ(outcome->failures, 0);
}

}  // namespace
