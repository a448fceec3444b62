#pragma once

#include "platform/host/result.h"

#include <QByteArray>
#include <QString>

namespace lumieno {

// What the player calls a sound file in its messages.
inline QString soundFileNoun()
{
    return QStringLiteral("効果音ファイル");
}

// A clip's decoded samples take at most this much memory: 16 MiB, 95 seconds
// of CD-quality stereo.
constexpr qint64 kMaxSoundSampleBytes = qint64(16) << 20;
// A sound file is read whole, and only if it is no larger than this: the
// samples' limit and room for the header and the chunks beside them.
constexpr qint64 kMaxSoundFileBytes = kMaxSoundSampleBytes + (qint64(1) << 20);

// Reads a whole sound file, a regular file of at most kMaxSoundFileBytes,
// without blocking. The failure names the path ("効果音ファイルが見つかりま
// せん: <path>" and the like); a missing file is Failure::Reason::Missing.
Result<QByteArray> readSoundFile(const QString& path);

} // namespace lumieno
