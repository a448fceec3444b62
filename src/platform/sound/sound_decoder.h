#pragma once

#include "platform/host/result.h"
#include "sound_clip.h"

#include <QByteArray>
#include <QString>

namespace lumieno {

// Decodes a WAV file the program has read itself: PCM of 8, 16, 24 or 32
// bits, 32-bit float, MS ADPCM, IMA ADPCM, mu-law, A-law, GSM 6.10 or MPEG
// Layer-3, one to eight channels, with whatever other chunks the file holds.
// The decoded samples take at most kMaxSoundSampleBytes; a clip that would
// take more is refused as soon as that is known. A file that is no WAV, is
// damaged or holds another format is a failure naming the path (in Japanese),
// with the detail in English; one of another format names the format.
Result<SoundClip> decodeSound(const QByteArray& file, const QString& path);

// The formats decodeSound plays, for a message: "PCM of 8, 16, ... and MPEG
// Layer-3".
QString playedSoundFormats();

} // namespace lumieno
