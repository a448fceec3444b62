#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace lumieno::fuzz {

// Makes the one application object the fuzz targets need (fonts, pictures),
// on the offscreen platform. Called from LLVMFuzzerInitialize.
void startQt(int* argc, char*** argv);

// A folder of the target's own that lives as long as the process.
QString scratchFolder();

// Writes the bytes to a file below the scratch folder and returns its path.
QString writeScratchFile(const QString& relativePath, const QByteArray& bytes);

// A settings folder of its own holding nothing but the game's store, with
// the bytes for its contents: the folder, for IniSettingsStore.
QString freshStore(const QByteArray& bytes);

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace lumieno::fuzz
