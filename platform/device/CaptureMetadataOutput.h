#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Image.h"

class CaptureSession;
class CaptureMetadataOutput;

// A code found in a frame.
struct MetadataObject {
    std::string type;         // CaptureMetadataOutput::kTypeQRCode
    std::string stringValue;  // the code's text
};

class CaptureMetadataOutputDelegate {
public:
    virtual ~CaptureMetadataOutputDelegate() = default;
    virtual void captureOutput_didOutputMetadataObjects(
        CaptureMetadataOutput& output, const std::vector<MetadataObject>& objects) = 0;
};

// Searches each frame of its running session for the code types it is set to and
// reports what it finds to its delegate on the main queue. A report whose session
// stopped before it is delivered is dropped.
class CaptureMetadataOutput : public std::enable_shared_from_this<CaptureMetadataOutput> {
public:
    static constexpr const char* kTypeQRCode = "org.iso.QRCode";

    // The types the output can find once it belongs to a session.
    std::vector<std::string> availableMetadataObjectTypes() const;
    const std::vector<std::string>& metadataObjectTypes() const { return m_types; }
    void setMetadataObjectTypes(std::vector<std::string> types) { m_types = std::move(types); }
    void setMetadataObjectsDelegate(std::weak_ptr<CaptureMetadataOutputDelegate> delegate) {
        m_delegate = std::move(delegate);
    }

    // The session's side.
    void attach(const std::shared_ptr<CaptureSession>& session) { m_session = session; }
    void searchFrame(const ImagePtr& frame);

private:
    bool looksForQRCodes() const;
    std::optional<std::string> decodeOnce(const ImagePtr& frame);

    std::vector<std::string> m_types;
    std::weak_ptr<CaptureMetadataOutputDelegate> m_delegate;
    std::weak_ptr<CaptureSession> m_session;
    // The camera stand-in shows the same pictures again; each is searched once.
    struct Searched {
        std::weak_ptr<Image> frame;
        std::optional<std::string> text;
    };
    std::vector<Searched> m_searched;
};
using CaptureMetadataOutputPtr = std::shared_ptr<CaptureMetadataOutput>;
