/*
 * Drives a libmpg123 handle that pulls its bytes from m_stream through two callbacks and hands
 * back interleaved 16-bit samples. open() must succeed before read(), which relies on the handle
 * and channel count it sets. Both use ranOut() to tell data that merely stops from data that does
 * not decode, and leave their message in m_error.
 */
#include "mpeg_layer3_reader.h"

#include <mpg123.h>

namespace lumieno {

namespace {

// Once for the process, as libmpg123 asks (a no-op in its newer versions).
bool decoderReady()
{
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

} // namespace

MpegLayer3Reader::MpegLayer3Reader(QByteArrayView stream) : m_stream(stream) {}

MpegLayer3Reader::~MpegLayer3Reader()
{
    // Null when open() never ran or could not make a handle.
    if (m_handle) {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
    }
}

bool MpegLayer3Reader::open()
{
    int made = MPG123_OK;
    if (!decoderReady() || !(m_handle = mpg123_new(nullptr, &made))) {
        m_error = QStringLiteral("the MPEG Layer-3 decoder cannot start (%1)")
                      .arg(QString::fromLocal8Bit(mpg123_plain_strerror(made)));
        return false;
    }
    // Quiet above all; gapless, at the stream's own rate, in 16 bits.
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.);
    mpg123_param(m_handle, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0.);
#if MPG123_API_VERSION >= 45
    // A stream that changes its format midway is not glued together.
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_NO_FRANKENSTEIN, 0.);
#endif
    // Clears the formats the handle accepts by default, so that the loop leaves 16-bit output
    // alone at each listed rate, mono or stereo as the stream has it.
    mpg123_format_none(m_handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // The callbacks must be set before the handle is opened, since the open takes &m_stream as
    // their first argument. Getting the format reads on to the first frame, so data without one
    // fails here.
    if (mpg123_replace_reader_handle(m_handle, &MpegLayer3Reader::readStream,
                                     &MpegLayer3Reader::seekStream, nullptr) != MPG123_OK ||
        mpg123_open_handle(m_handle, &m_stream) != MPG123_OK ||
        mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK) {
        fail();
        return false;
    }
    m_sampleRate = int(rate);
    m_channels = channels;
    return true;
}

qint64 MpegLayer3Reader::read(qint16* to, qint64 frames)
{
    // libmpg123 counts in bytes: 8192 stereo frames ask for 8192 * 2 * 2 = 32768.
    const size_t wanted = size_t(frames) * size_t(m_channels) * sizeof(qint16);
    size_t done = 0;
    const int result = mpg123_read(m_handle, to, wanted, &done);
    // open() has already taken the first format, so this is a later change, which m_channels and
    // m_sampleRate would no longer fit.
    if (result == MPG123_NEW_FORMAT) {
        m_error = QStringLiteral("its MPEG Layer-3 data changes its format midway");
        return -1;
    }
    // The data ending inside a frame ends the clip there.
    if (result != MPG123_OK && result != MPG123_DONE && !ranOut()) {
        fail();
        return -1;
    }
    // Back from bytes to frames: 4608 bytes of stereo are 1152.
    return qint64(done / (size_t(m_channels) * sizeof(qint16)));
}

bool MpegLayer3Reader::ranOut() const
{
    // The stream is in memory: a reading error is its end.
    const int code = mpg123_errcode(m_handle);
    return code == MPG123_ERR_READER || code == MPG123_NEED_MORE || code == MPG123_DONE;
}

void MpegLayer3Reader::fail()
{
    // read() comes here only when ranOut() is false, so this message is for open().
    if (ranOut()) {
        m_error = QStringLiteral("no MPEG Layer-3 frame can be found in its data");
        return;
    }
    QString reason = QString::fromLocal8Bit(mpg123_strerror(m_handle)).trimmed();
    if (reason.endsWith(u'.'))
        reason.chop(1);
    m_error = QStringLiteral("its MPEG Layer-3 data does not decode (%1)").arg(reason);
}

ssize_t MpegLayer3Reader::readStream(void* stream, void* to, size_t bytes)
{
    return ssize_t(static_cast<MemoryStream*>(stream)->read(to, qint64(bytes)));
}

off_t MpegLayer3Reader::seekStream(void* stream, off_t offset, int whence)
{
    return off_t(static_cast<MemoryStream*>(stream)->seek(qint64(offset), whence));
}

} // namespace lumieno
