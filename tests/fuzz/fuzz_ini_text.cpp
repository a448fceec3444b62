// The store's INI codec against Qt's QSettings, on any bytes: the codec reads
// back what it writes; and for a file that is text, QSettings finds the same
// keys with the same texts, calls the same files damaged, and reads what the
// codec writes back as the codec does.

#include "fuzz_support.h"
#include "platform/store/ini_text.h"
#include "support/qt_settings_text.h"

#include <QFile>
#include <QSettings>
#include <cstdlib>

using namespace lumieno;
using lumieno::testing::qtKey;
using lumieno::testing::qtText;

namespace {

// Values Qt keeps as types of its own; the codec takes them for no text.
bool isQtType(const IniValue& value)
{
    for (const QString& part : value.parts) {
        for (const char* marker : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("}) {
            if (part.startsWith(QLatin1String(marker)) && part.endsWith(QLatin1Char(')')))
                return true;
        }
    }
    return false;
}

// QSettings lists such a key but cannot look it up: it takes "a//b" for
// "a/b" and drops a "/" at either end.
bool qtCanLookUp(const QString& key)
{
    return !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/')) &&
           !key.contains(QStringLiteral("//"));
}

enum class Expect
{
    Parses,
    Damaged,
    Either,
};

// Whether QSettings reads the file as the codec's text holds it.
void compareWithQt(const IniText& text, const QByteArray& bytes, Expect expect)
{
    static int files = 0;
    const QString path = fuzz::writeScratchFile(QStringLiteral("ini/%1.ini").arg(++files), bytes);
    {
        QSettings settings(path, QSettings::IniFormat);
        QStringList qtKeys = settings.allKeys();
        QStringList keys;
        for (const auto& [section, entries] : text.sections()) {
            for (const auto& entry : entries)
                keys.append(qtKey(section, entry.first));
        }
        for (const auto& [section, entries] : text.sections()) {
            for (const auto& [key, value] : entries) {
                // QSettings has one name for General's "a/b" and a's "b".
                const QString name = qtKey(section, key);
                if (qtCanLookUp(name) && keys.count(name) == 1 && !isQtType(value) &&
                    text.value(section, key) != qtText(settings.value(name)))
                    std::abort();
            }
        }
        // Only the keys QSettings can look up are compared: it lists the keys
        // of a section "[]" as "/key", for one.
        const auto unreachable = [](const QString& key) { return !qtCanLookUp(key); };
        qtKeys.removeIf(unreachable);
        keys.removeIf(unreachable);
        qtKeys.sort();
        keys.sort();
        keys.removeDuplicates();
        if (keys != qtKeys)
            std::abort();
        const bool parses = settings.status() == QSettings::NoError;
        if ((expect == Expect::Parses && !parses) || (expect == Expect::Damaged && parses))
            std::abort();
    }
    QFile::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const IniText::Parsed parsed = IniText::parse(bytes);
    const QByteArray written = parsed.text.toBytes();
    const IniText::Parsed again = IniText::parse(written);
    if (!again.damage.ok() || again.text.sections() != parsed.text.sections())
        std::abort();

    // Bytes that are no UTF-8 text QSettings reads with replacement
    // characters; the codec refuses them.
    const bool isText =
        parsed.damage.ok() || !parsed.damage.error().contains(QStringLiteral("UTF-8"));
    if (!isText || bytes.contains('\0'))
        return 0;
    // Qt 6.4 reports a format error for a file with a byte order mark.
    const Expect expect = !parsed.damage.ok()                ? Expect::Damaged
                          : bytes.startsWith("\xEF\xBB\xBF") ? Expect::Either
                                                             : Expect::Parses;
    compareWithQt(parsed.text, bytes, expect);
    compareWithQt(parsed.text, written, Expect::Parses);
    return 0;
}
