#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Color.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/render/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/ProgressHud.h"

// The app's class-level toolbox: the member record writer, user defaults, the two
// request operations, spinner and toast, view factories, distance and age.
class OVUtils {
public:
    using Success = std::function<void(const Bytes& answer)>;
    // The answer read as JSON; missing when it is not JSON.
    using JsonSuccess = std::function<void(const Value& answer)>;
    using Failure = std::function<void(const HttpError& error)>;
    using BodyBuilder = HttpRequestManager::BodyBuilder;

    // --- Member record (OVUtilsRecord.cpp)
    // Read-modify-write of one key of the record; nothing when there is no record.
    // A null or missing value is stored as the empty text. False when nothing was written.
    static bool setPlistWithObject(const Value& value, const std::string& key);

    // --- User defaults: stored and synchronised at once (the file follows a moment later)
    static void setObject(const Value& value, const std::string& key);
    static void setBool(bool value, const std::string& key);
    static Value objectForKey(const std::string& key);
    static bool objectForBool(const std::string& key);

    // --- Requests (OVUtilsRequest.cpp). Fresh client per call, raw answers, 60 s.
    // What a request differs in from the plain operations (the screens that send
    // with a client of their own: uploads, sign-up, the footprint).
    struct RequestOptions {
        // The operations' own toasts: a known code's message after a GET's answer,
        // "请求失败!" before a failed POST's callback.
        bool notices = true;
        // A POST's file parts, after its fields; the plain POST sends none.
        BodyBuilder fileParts;
        // A POST's fields form-encoded rather than as a multipart form.
        bool formEncoded = false;

        // Without the operations' own toasts.
        static RequestOptions quiet() {
            RequestOptions options;
            options.notices = false;
            return options;
        }
        RequestOptions withFileParts(BodyBuilder parts) const {
            RequestOptions options = *this;
            options.fileParts = std::move(parts);
            return options;
        }
        RequestOptions withFormEncoding() const {
            RequestOptions options = *this;
            options.formEncoded = true;
            return options;
        }
    };

    // GET with the parameters in the query; the answer is read once, for `success` and
    // for its "code". After `success` has run, a known code's message is shown as a
    // toast. Failures show nothing.
    static void sendNetWorkWithUrl(const std::string& url, const Value& parameters,
                                   JsonSuccess success, Failure failure);
    static void sendNetWorkWithUrl(const RequestOptions& options, const std::string& url,
                                   const Value& parameters, JsonSuccess success, Failure failure);
    // Multipart POST of the parameters ("key[]" per array element). `body` and
    // `controller` are accepted and ignored: no file parts are ever sent. A transport
    // failure shows "请求失败!" before `failure` runs.
    static void postDataWithUrl(const std::string& url, const Value& parameters,
                                const BodyBuilder& body, Success success, Failure failure,
                                const ViewController* controller = nullptr);
    template <typename Screen>
    static void postDataWithUrl(const std::string& url, const Value& parameters,
                                const BodyBuilder& body, Success success, Failure failure,
                                const std::shared_ptr<Screen>& controller) {
        postDataWithUrl(url, parameters, body, std::move(success), std::move(failure),
                        static_cast<const ViewController*>(controller.get()));
    }
    static void postDataWithUrl(const RequestOptions& options, const std::string& url,
                                const Value& parameters, Success success, Failure failure);

    // --- Spinner and toast (OVUtilsHud.cpp)
    static ProgressHudPtr showHudWith(const ViewPtr& view);
    static ProgressHudPtr showHudWith_text(const ViewPtr& view, const std::string& text);
    // Hides and removes the most recent spinner still showing on the view.
    static void hideHudWith(const ViewPtr& view);
    // A 2-second text toast on the application window that lets taps through.
    static ProgressHudPtr showHint(const std::string& text);
    // The toast moved down by `extraYOffset` points more.
    static ProgressHudPtr showHint_yOffset(const std::string& text, double extraYOffset);

    // The sign-in alert without a working "去登录"; alertWithLogin only when signed out.
    static std::shared_ptr<AlertView> alertWithLogin();
    static std::shared_ptr<AlertView> alertShow();

    // --- View factories (OVUtilsViews.cpp): configure, then add as the last subview.
    static void labelWithLabel(const LabelPtr& label, const Rect& frame, const std::string& text,
                               const Color& textColor, double fontSize, const ViewPtr& parent);
    static void imageView(const ImageViewPtr& imageView, const Rect& frame, const ImagePtr& image,
                          double cornerRadius, const ViewPtr& parent);
    static void buttonWithBtn(const ButtonPtr& button, const Rect& frame, double cornerRadius,
                              const Color& textColor, double fontSize, const ViewPtr& parent,
                              const std::optional<std::string>& text);
    static ButtonPtr createNavigationBtnWithTitle(const std::string& title);
    // The image made stretchable with caps of half its width and half its height.
    static ImagePtr resizeImage(const ImagePtr& image);

    // The text, or "未填写" for none; an empty text stays empty.
    static std::string editTextWithString(const std::optional<std::string>& text);
    static std::string editTextWithString(const std::string& text) { return text; }
    static std::string editTextWithString(const char* text);
    // A record value: a missing or null one is none; numbers in their "%@" form.
    static std::string editTextWithString(const Value& value);

    // --- Distance and age (OVUtilsTime.cpp)
    // Kilometres between two coordinates; 0 while the record's "lon" is the empty text.
    static float countDistanceWithLocation1Lat1(double lat1, double lon1, double lat2, double lon2);
    // The age of a "yyyy-MM-dd HH:mm:ss" time: "5分钟", "3小时", "2天"; "" at exactly
    // one hour or one day; negative minutes for a future time.
    static std::string intervalSinceNow(const std::string& time);
};
