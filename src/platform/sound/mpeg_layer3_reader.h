#pragma once

#include "memory_stream.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <sys/types.h>

struct mpg123_handle_struct;

namespace lumieno {

// Reads the MPEG Layer-3 stream of a WAV's data chunk (format tag 0x0055)
// through libmpg123, to 16-bit samples. The decoder is asked to keep quiet:
// libmpg123 writes notes on damaged frames to standard error unless told not
// to, and only a handle of one's own can be told, so this one does not go
// through libsndfile. A damaged frame after the first is skipped, as
// Windows' decoder skips it; the encoder's delay and padding, when a LAME tag
// gives them, are left out.
class MpegLayer3Reader
{
public:
    // The stream is read in place; it must outlive the reader.
    explicit MpegLayer3Reader(QByteArrayView stream);
    ~MpegLayer3Reader();
    MpegLayer3Reader(const MpegLayer3Reader&) = delete;
    MpegLayer3Reader& operator=(const MpegLayer3Reader&) = delete;

    // Finds the first frame and the stream's format; false when none can be
    // read, with the decoder's reason in error().
    bool open();
    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }

    // Decodes up to the given number of frames into to (channels() samples
    // each): how many it gave, 0 at the end, -1 when the stream cannot be
    // read on (error() says why).
    qint64 read(qint16* to, qint64 frames);

    // What went wrong, for authors, with the decoder's own reason where it
    // gives one ("" when nothing did).
    const QString& error() const { return m_error; }

private:
    static ssize_t readStream(void* stream, void* to, size_t bytes);
    static off_t seekStream(void* stream, off_t offset, int whence);
    bool ranOut() const;
    void fail();

    MemoryStream m_stream;
    mpg123_handle_struct* m_handle = nullptr;
    int m_channels = 0;
    int m_sampleRate = 0;
    QString m_error;
};

} // namespace lumieno
