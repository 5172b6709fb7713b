/*
 * Searches frames handed over by a session for QR codes and reports each decoded text to the
 * delegate on the main run loop. searchFrame first checks that the QR type is among the set types.
 * decodeOnce then decodes the frame or reuses the earlier result for the same image object. When
 * the report runs later, it checks again that the output, its running session and its delegate all
 * still exist.
 */
#include "platform/device/CaptureMetadataOutput.h"

#include <algorithm>

#include "platform/device/CaptureSession.h"
#include "platform/device/QrDecoder.h"
#include "platform/foundation/RunLoop.h"

namespace {

// Caps the memo of searched frames; when it is full, the oldest entry is dropped before the new
// one is appended.
constexpr std::size_t kSearchedKept = 16;

}  // namespace

std::vector<std::string> CaptureMetadataOutput::availableMetadataObjectTypes() const {
    if (m_session.expired())
        return {};
    return {kTypeQRCode};
}

bool CaptureMetadataOutput::looksForQRCodes() const {
    return std::find(m_types.begin(), m_types.end(), kTypeQRCode) != m_types.end();
}

std::optional<std::string> CaptureMetadataOutput::decodeOnce(const ImagePtr& frame) {
    // Matching compares image objects, not pixels, so an equal picture in a new Image is decoded
    // again.
    std::erase_if(m_searched, [](const Searched& s) { return s.frame.expired(); });
    for (const auto& searched : m_searched) {
        if (searched.frame.lock() == frame)
            return searched.text;
    }
    auto text = QrDecoder::decode(*frame);
    if (m_searched.size() >= kSearchedKept)
        m_searched.erase(m_searched.begin());
    // Failed decodes (nullopt) are remembered too, so a frame without a code is not searched
    // twice.
    m_searched.push_back({frame, text});
    return text;
}

void CaptureMetadataOutput::searchFrame(const ImagePtr& frame) {
    if (!frame || !looksForQRCodes())
        return;
    auto text = decodeOnce(frame);
    if (!text)
        return;
    std::vector<MetadataObject> objects{{kTypeQRCode, *text}};
    std::weak_ptr<CaptureMetadataOutput> weak = weak_from_this();
    RunLoop::main().dispatch([weak, objects] {
        auto self = weak.lock();
        if (!self)
            return;
        auto session = self->m_session.lock();
        auto delegate = self->m_delegate.lock();
        if (!session || !session->isRunning() || !delegate)
            return;
        delegate->captureOutput_didOutputMetadataObjects(*self, objects);
    });
}
