/*
 * Finds out from the kernel's text list whether a game controller is there, and calls a handler
 * once when one is. If the first look finds none, the device folder is watched, and each change in
 * it leads to a fresh reading of the list. The folder only says when to look; the key bitmaps in
 * the list decide.
 */
#include "pad_watch.h"

#include "platform/files/regular_file.h"

#include <QFileSystemWatcher>
#include <QList>

namespace lumieno {

namespace {

// The list is a few hundred bytes a device.
constexpr qint64 kMaxListBytes = 256 * 1024;
// The kernel writes the key bitmap in words of its long, highest first.
constexpr int kWordBits = static_cast<int>(sizeof(long)) * 8;

bool keysOfAController(const QByteArray& bitmap)
{
    // Turned round while splitting, so that words[0] holds the lowest bits.
    QList<QByteArray> words;
    for (const QByteArray& word : bitmap.split(' '))
        if (!word.isEmpty())
            words.prepend(word);
    const auto has = [&words](int from, int to) {
        for (int bit = from; bit <= to; ++bit) {
            // With 64-bit words, bit 0x130 (304) is bit 48 of words[4].
            const qsizetype index = bit / kWordBits;
            // A bitmap may have fewer words than the range needs; bits beyond its end are not set,
            // nor are those after them.
            if (index >= words.size())
                return false;
            bool number = false;
            const qulonglong word = words[index].toULongLong(&number, 16);
            if (number && (word >> (bit % kWordBits)) & 1)
                return true;
        }
        return false;
    };
    return has(0x120, 0x13f) || has(0x2c0, 0x2ff);
}

} // namespace

bool listsAGameController(QByteArrayView devices)
{
    for (const QByteArray& line : devices.toByteArray().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // 7 is the length of "B: KEY=".
        if (trimmed.startsWith("B: KEY=") && keysOfAController(trimmed.sliced(7)))
            return true;
    }
    return false;
}

PadWatch::PadWatch(QString deviceList, QString deviceFolder)
    : m_deviceList(std::move(deviceList)), m_deviceFolder(std::move(deviceFolder))
{
}

PadWatch::~PadWatch() = default;

bool PadWatch::controllerPresent() const
{
    const Result<QByteArray> list =
        readRegularFile(m_deviceList, QStringLiteral("入力機器の一覧"), kMaxListBytes);
    // A list that cannot be read counts as no controller.
    return list && listsAGameController(list.value());
}

void PadWatch::whenPresent(std::function<void()> found)
{
    // Stored before the first look, because look() does nothing without a handler.
    m_found = std::move(found);
    if (controllerPresent())
        return look();
    m_watcher = std::make_unique<QFileSystemWatcher>(QStringList{m_deviceFolder});
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(),
                     [this] { look(); });
}

// May run inside the watcher's own signal, so the watcher is handed to deleteLater() rather than
// destroyed on the spot.
void PadWatch::look()
{
    if (!m_found || !controllerPresent())
        return;
    // Once found, SDL watches the pads itself.
    if (m_watcher)
        m_watcher.release()->deleteLater();
    // Moved out and cleared before the call, so that it runs once and may itself call
    // whenPresent() without its new handler being wiped.
    const std::function<void()> found = std::move(m_found);
    m_found = nullptr;
    found();
}

} // namespace lumieno
