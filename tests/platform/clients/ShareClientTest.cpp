/*
 * Tests the shared share client, which must be registered with an app id before it accepts URLs or
 * sends requests. handleOpenURL parses a URL with ShareUrl and accepts it only when the scheme
 * matches the registered id, ignoring case, and the host is request or response. It then hands a
 * typed ShareRequest or a ShareResponse to the receiver. The local Receiver records every
 * callback, so each case can check exactly what arrived. The base64 and query helpers are also
 * tested directly.
 */
#include "platform/clients/ShareUrl.h"
#include "tests/support/ServicesTestFixture.h"

namespace {

constexpr const char* kAppId = "wx1234567890abcdef";

// Records every callback; for show requests it also keeps the media message, found by downcasting
// the request.
class Receiver : public ShareRequestReceiver {
public:
    void onShareRequest(const ShareRequest& request) override {
        kinds.push_back(request.kind);
        names.push_back(request.name);
        if (auto show = dynamic_cast<const ShowMessageRequest*>(&request)) {
            shown = show->message;
        }
    }
    void onShareResponse(const ShareResponse& response) override { responses.push_back(response); }

    std::vector<ShareRequest::Kind> kinds;
    std::vector<std::string> names;
    std::optional<ShareMediaMessage> shown;
    std::vector<ShareResponse> responses;
};

ShareClient& share() {
    return ShareClient::shared();
}

// Builds a URL whose scheme is the app id, the only scheme the client accepts once registered.
std::string url(const std::string& rest) {
    return std::string(kAppId) + "://" + rest;
}

}  // namespace

using ShareClientTest = ServicesTest;

TEST_F(ShareClientTest, RegistrationNeedsAnId) {
    // An empty id is refused and leaves the client unregistered.
    EXPECT_FALSE(share().registerApp(""));
    EXPECT_EQ(share().appId(), "");
    EXPECT_TRUE(share().registerApp(kAppId));
    EXPECT_EQ(share().appId(), kAppId);
}

TEST_F(ShareClientTest, RequestsOfTheSocialAppReachTheReceiver) {
    share().registerApp(kAppId);
    using Kind = ShareRequest::Kind;
    struct Case {
        std::string url;
        Kind kind;
        std::string name;
    };
    // A trailing slash and a fragment are tolerated, and the scheme matches in any case. Unknown
    // kinds become Other with the raw kind as name, and a missing kind gives an empty name.
    const Case cases[] = {
        {url("request?kind=get"), Kind::GetMessage, "get"},
        {url("request/?kind=get#ignored"), Kind::GetMessage, "get"},
        {"WX1234567890ABCDEF://request?kind=get", Kind::GetMessage, "get"},
        {url("request?kind=show"), Kind::ShowMessage, "show"},
        {url("request?kind=launch"), Kind::Other, "launch"},
        {url("request"), Kind::Other, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Receiver receiver;
        EXPECT_TRUE(share().handleOpenURL(c.url, &receiver));
        ASSERT_EQ(receiver.kinds.size(), 1u);
        EXPECT_EQ(receiver.kinds[0], c.kind);
        EXPECT_EQ(receiver.names[0], c.name);
        // Requests never produce a response callback.
        EXPECT_TRUE(receiver.responses.empty());
    }
}

TEST_F(ShareClientTest, AShowRequestCarriesTheMediaMessage) {
    share().registerApp(kAppId);
    Receiver receiver;
    // "标题" percent-encoded; the thumbnail is the bytes 0xff 0xd8 0xff 0xe0 0x3e.
    const std::string text =
        url("request?kind=show&title=%E6%A0%87%E9%A2%98&description=a%26b%3Dc%20d"
            "&extInfo=id%3D42&thumb=%2F9j%2F4D4%3D");
    EXPECT_TRUE(share().handleOpenURL(text, &receiver));
    ASSERT_TRUE(receiver.shown);
    EXPECT_EQ(receiver.shown->title, "标题");
    // Escapes such as %26 and %3D are decoded after the query is split, so they survive as a
    // literal & and = inside the value.
    EXPECT_EQ(receiver.shown->description, "a&b=c d");
    EXPECT_EQ(receiver.shown->extInfo, "id=42");
    // thumb is percent-decoded first and then base64-decoded into raw bytes.
    EXPECT_EQ(receiver.shown->thumbData, (Bytes{0xff, 0xd8, 0xff, 0xe0, 0x3e}));

    // Missing fields default to empty, and an absent thumb is not an error.
    Receiver bare;
    EXPECT_TRUE(share().handleOpenURL(url("request?kind=show&title=t"), &bare));
    ASSERT_TRUE(bare.shown);
    EXPECT_EQ(bare.shown->title, "t");
    EXPECT_TRUE(bare.shown->thumbData.empty());
}

TEST_F(ShareClientTest, ResponsesReachTheReceiver) {
    share().registerApp(kAppId);
    Receiver receiver;
    // errCode is parsed as a signed integer, so -2 survives.
    EXPECT_TRUE(share().handleOpenURL(url("response?errCode=-2&errStr=cancelled"), &receiver));
    EXPECT_TRUE(share().handleOpenURL(url("response"), &receiver));
    ASSERT_EQ(receiver.responses.size(), 2u);
    EXPECT_EQ(receiver.responses[0].errCode, -2);
    EXPECT_EQ(receiver.responses[0].errStr, "cancelled");
    // A response without errCode defaults to 0.
    EXPECT_EQ(receiver.responses[1].errCode, 0);
    EXPECT_TRUE(receiver.kinds.empty());
}

TEST_F(ShareClientTest, OtherUrlsAreNotHandledAndReachNobody) {
    share().registerApp(kAppId);
    // Each case is refused: wrong scheme or app id, unknown host, extra path, bad base64,
    // malformed percent escapes, a non-numeric errCode, or text that is not a URL at all.
    const std::string cases[] = {
        "http://example.com/request?kind=get",
        "wx0000000000000000://request?kind=get",
        url("other?kind=get"),
        url("request/deeper?kind=get"),
        url("request?kind=show&thumb=***"),
        url("request?kind=show&title=%zz"),
        url("request?kind=show&title=%4"),
        url("response?errCode=abc"),
        "not a url",
        "",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        Receiver receiver;
        EXPECT_FALSE(share().handleOpenURL(text, &receiver));
        EXPECT_TRUE(receiver.kinds.empty());
        EXPECT_TRUE(receiver.responses.empty());
    }
}

// Without a registered id no scheme can match.
TEST_F(ShareClientTest, NothingIsHandledBeforeRegistration) {
    Receiver receiver;
    EXPECT_FALSE(share().handleOpenURL(url("request?kind=get"), &receiver));
    EXPECT_TRUE(receiver.kinds.empty());
}

TEST_F(ShareClientTest, ANullReceiverStillHandlesTheUrl) {
    share().registerApp(kAppId);
    // The receiver may be null or shared; whether the URL is handled does not depend on it.
    EXPECT_TRUE(share().handleOpenURL(url("request?kind=get"), nullptr));
    auto shared = std::make_shared<Receiver>();
    EXPECT_TRUE(share().handleOpenURL(url("request?kind=get"), shared));
    EXPECT_EQ(shared->kinds.size(), 1u);
}

TEST_F(ShareClientTest, SentCardsAreRecorded) {
    WebPageShareRequest card;
    card.title = "Club";
    card.description = "Come";
    card.thumbData = {1, 2, 3};
    card.webpageUrl = "http://127.0.0.1/share/1";
    card.scene = kShareSceneTimeline;
    // Sending also requires registration.
    EXPECT_FALSE(share().sendRequest(card));  // not registered yet

    share().registerApp(kAppId);
    WebPageShareRequest noThumb = card;
    noThumb.thumbData.clear();
    noThumb.scene = kShareSceneChat;
    WebPageShareRequest badScene = card;
    // Scene value 2 is refused and is not recorded.
    badScene.scene = 2;
    EXPECT_TRUE(share().sendRequest(card));
    EXPECT_TRUE(share().sendRequest(noThumb));
    EXPECT_FALSE(share().sendRequest(badScene));

    // Only accepted requests are recorded, in send order; a missing thumbnail is still accepted.
    EXPECT_EQ(share().sentRequests(), (std::vector<WebPageShareRequest>{card, noThumb}));
    // A web page card is not sent as text by default.
    EXPECT_FALSE(share().sentRequests()[0].isText);

    // Reset clears both the log and the registration.
    share().reset();
    EXPECT_TRUE(share().sentRequests().empty());
    EXPECT_EQ(share().appId(), "");
}

TEST(ShareUrlTest, Base64DecodesBothAlphabetsWithOrWithoutPadding) {
    // Both the standard (+/) and URL-safe (-_) alphabets decode, and padding is optional. A single
    // leftover character, extra padding, a space, or data after '=' each give nullopt.
    const std::pair<const char*, std::optional<Bytes>> cases[] = {
        {"", Bytes{}},
        {"TWFu", Bytes{'M', 'a', 'n'}},
        {"TWE=", Bytes{'M', 'a'}},
        {"TWE", Bytes{'M', 'a'}},
        {"TQ==", Bytes{'M'}},
        {"+/8=", Bytes{0xfb, 0xff}},
        {"-_8", Bytes{0xfb, 0xff}},
        {"T", std::nullopt},
        {"TQ===", std::nullopt},
        {"TW u", std::nullopt},
        {"TW=u", std::nullopt},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(decodeBase64(text), bytes);
    }
}

TEST(ShareUrlTest, QueryPairsAreDecodedInOrder) {
    // Trace for b: %2b decodes to '+', and the literal '+' also stays '+' rather than becoming a
    // space, giving "A++".
    auto parsed = ShareUrl::parse("app://request?a=1&b=%41%2b+&&c&a=2");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->scheme, "app");
    EXPECT_EQ(parsed->host, "request");
    // With a duplicate key, value returns the first occurrence.
    EXPECT_EQ(parsed->value("a"), "1");
    EXPECT_EQ(parsed->value("b"), "A++");
    // A key without '=' has an empty value, which differs from a missing key.
    EXPECT_EQ(parsed->value("c"), "");
    EXPECT_EQ(parsed->value("d"), std::nullopt);
    // The empty segment between the two '&' is dropped: a, b, c and the second a make four pairs.
    EXPECT_EQ(parsed->query.size(), 4u);
}
