/*
 * Takes a mapping line apart at its commas, checks it from left to right and joins it again in the
 * form SDL is to get. The GUID and the name are checked first, then each later field is either
 * passed over as one that binds nothing or must pair a known element with a readable binding. The
 * first fault ends the check, so the reader gets one message at a time.
 */
#include "mapping_line.h"

#include "controller_inputs.h"

#include <QRegularExpression>
#include <QStringList>

namespace lumieno {

namespace {

// The fields that bind nothing.
const QStringList& otherFields()
{
    static const QStringList names{QStringLiteral("platform"), QStringLiteral("crc"),
                                   QStringLiteral("hint"), QStringLiteral("sdk>="),
                                   QStringLiteral("sdk<=")};
    return names;
}

// SDL's elements of a standard controller, as a mapping names them: its
// buttons and triggers, and its sticks' axes, whole or half.
bool isElement(QString name)
{
    if (name.startsWith(u'+') || name.startsWith(u'-'))
        name.remove(0, 1);
    static const QStringList sticks{QStringLiteral("leftx"), QStringLiteral("lefty"),
                                    QStringLiteral("rightx"), QStringLiteral("righty")};
    // Only one sign was taken off: "+leftx" has become "leftx" and passes, while "+-leftx" has
    // become "-leftx", which isInput() knows, so a sign still there is turned down.
    return sticks.contains(name) ||
           (controller_input::isInput(name) && !name.startsWith(u'+') && !name.startsWith(u'-'));
}

Failure wrong(const QString& what)
{
    return failure(Failure::Reason::Invalid, what);
}

} // namespace

Result<QString> checkedMappingLine(const QString& line)
{
    static const QRegularExpression guid(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    // A hat's direction is one bit, so "h0.4" passes and "h0.3", two directions at once, does not.
    static const QRegularExpression binding(
        QStringLiteral("^(b[0-9]{1,3}|h[0-9]{1,2}\\.(1|2|4|8)|[+-]?a[0-9]{1,3}~?)$"));
    QStringList fields = line.split(u',');
    for (QString& field : fields)
        field = field.trimmed();
    // Only empty fields at the end go, such as the one after a closing comma; one in the middle
    // stays and is refused below.
    while (!fields.isEmpty() && fields.back().isEmpty())
        fields.removeLast();
    if (fields.isEmpty() || !guid.match(fields[0]).hasMatch())
        return wrong(QStringLiteral("先頭にパッドの GUID（16 進数 32 桁）がありません"));
    if (fields.size() < 2 || fields[1].isEmpty())
        return wrong(QStringLiteral("GUID の次にパッドの名前がありません"));
    int bound = 0;
    for (qsizetype i = 2; i < fields.size(); ++i) {
        const QString& field = fields[i];
        const qsizetype colon = field.indexOf(u':');
        // colon is -1 when there is none and 0 when the name is empty; the last test catches an
        // empty value, as in "a:".
        if (field.isEmpty() || colon <= 0 || colon == field.size() - 1)
            return wrong(QStringLiteral("「%1」は「名前:割り当て」の形ではありません").arg(field));
        const QString name = field.left(colon);
        const QString value = field.mid(colon + 1);
        // Passed over before the element check, with the value left unread and not counted as a
        // binding.
        if (otherFields().contains(name))
            continue;
        if (!isElement(name))
            return wrong(
                QStringLiteral("「%1」はコントローラーのボタンや軸の名前ではありません").arg(name));
        if (!binding.match(value).hasMatch())
            return wrong(
                QStringLiteral("%1 の割り当て「%2」が読めません（b0、h0.1、a0 などの形です）")
                    .arg(name, value));
        ++bound;
    }
    // A line with nothing but, say, "platform:Linux" after the name would give a pad on which
    // nothing works.
    if (bound == 0)
        return wrong(QStringLiteral("ボタンや軸の割り当てが一つもありません"));
    // "<GUID>, My Pad, a:b1" comes out as "<GUID>,My Pad,a:b1,".
    return fields.join(u',') + u',';
}

} // namespace lumieno
