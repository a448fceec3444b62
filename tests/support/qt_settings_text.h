#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace lumieno::testing {

// A value QSettings read, taken as the settings store takes a value: absent,
// a text, or a list joined with ", ".
inline std::optional<QString> qtText(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

// The QSettings name of a key of a section ("" for General).
inline QString qtKey(const QString& section, const QString& key)
{
    return section.isEmpty() ? key : section + QLatin1Char('/') + key;
}

} // namespace lumieno::testing
