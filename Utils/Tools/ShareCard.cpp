/*
 * Builds the share sheet, checks a "shareObj", maps a sheet button to a scene and sends the
 * web-page card. The request is finished with the thumbnail bytes inside the download callback.
 */
#include "Utils/Tools/ShareCard.h"

#include "platform/clients/ShareClient.h"
#include "platform/net/ImageCache.h"

namespace ShareCard {

std::shared_ptr<ShareSheet> makeSheet() {
    return ShareSheet::create("分享到", std::nullopt,
                              {{"微信", "sns_icon_22"}, {"朋友圈", "sns_icon_23"}, {"", ""}});
}

bool hasContent(const Value& shareObj) {
    return shareObj.isDictionary() && !shareObj["shareUrl"].text().empty();
}

int sceneForButton(int index) {
    // Only index 0 gives the chat scene; 1, 2 or any other index gives the timeline.
    return index == 0 ? kShareSceneChat : kShareSceneTimeline;
}

void send(const Value& shareObj, int scene) {
    WebPageShareRequest request;
    request.title = shareObj["shareHeader"].text();
    request.description = shareObj["shareBody"].text();
    request.webpageUrl = shareObj["shareUrl"].text();
    request.scene = scene;
    request.isText = false;
    // The card leaves once the thumbnail has arrived or failed; it needs no screen.
    ImageCache::download(shareObj["thumbnailUrl"].text(),
                         [request](ImagePtr, const Bytes& bytes) mutable {
                             request.thumbData = bytes;
                             ShareClient::shared().sendRequest(request);
                         });
}

}  // namespace ShareCard
