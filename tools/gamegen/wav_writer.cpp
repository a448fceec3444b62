/*
 * Encodes the samples in memory, then writes the file whole.
 */
#include "wav_writer.h"

#include "platform/sound/wav_file.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace gamegen {

void writeWav(const QString& path, const std::vector<double>& samples, int sampleRate)
{
    const QByteArray out = lumieno::wavFile(samples, sampleRate);
    QFile file(path);
    // A short write counts as failure too; either ends the program with status 1, so callers have
    // no result to check.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "gamegen: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

} // namespace gamegen
