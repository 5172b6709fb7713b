/*
 * Wraps an engine made by the codec module's entry function; without the module every call falls
 * back: open fails with the load error, info is empty and next gives Error.
 */
#include "platform/media/MediaDecoder.h"

#include "platform/foundation/LoadableModule.h"

MediaDecoder::MediaDecoder() {
    using Make = MediaDecoderEngine* (*)();
    const auto make = reinterpret_cast<Make>(
        LoadableModule::entry(kModuleFileName, "zantorMakeMediaDecoder", m_error));
    // On a missing entry, m_error gets a prefix so open and lastError report why.
    if (make)
        m_engine.reset(make());
    else
        m_error = "cannot load the film decoder: " + m_error;
}

MediaDecoder::~MediaDecoder() = default;

void MediaDecoder::setInterrupt(std::function<bool()> interrupted) {
    if (m_engine)
        m_engine->setInterrupt(std::move(interrupted));
}

bool MediaDecoder::open(const std::string& url, std::string& error) {
    if (!m_engine) {
        error = m_error;
        return false;
    }
    return m_engine->open(url, error);
}

const MediaDecoder::Info& MediaDecoder::info() const {
    return m_engine ? m_engine->info() : m_noInfo;
}

void MediaDecoder::setTargetSize(int pixelWidth, int pixelHeight) {
    if (m_engine)
        m_engine->setTargetSize(pixelWidth, pixelHeight);
}

void MediaDecoder::setSoundFormat(int rate, int channels) {
    if (m_engine)
        m_engine->setSoundFormat(rate, channels);
}

MediaDecoder::Step MediaDecoder::next(VideoPicture& picture, SoundChunk& sound) {
    // Without an engine every step is Error, so a worker finishes at once.
    return m_engine ? m_engine->next(picture, sound) : Step::Error;
}

const std::string& MediaDecoder::lastError() const {
    return m_engine ? m_engine->lastError() : m_error;
}
