#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace lumieno {

struct GameState;

// The sprite picture's file name for a code: a prefix by range ("ak" below 40,
// "ib" 40-99, "nor" 100-199, "te" 200-299, "yu" 300-399, "vas" 400-499, "wi" 500
// and above) and the code less the range's start, at least two digits.
QString CastFileName(qint16 code);
// The first slot 0..CastCount holding the code, or CastCount + 1.
qint16 FindCastSlot(const GameState& state, qint16 code);

// A cast-set list ("12,-40,105") as the cast set takes it: split at every
// comma, each element a 16-bit code whose absolute value is kept. Reading
// stops at the first element that cannot be a code, or at the one that finds
// every slot taken; the codes before it are good.
struct CastList
{
    enum class Fault
    {
        None,
        TooMany,    // more elements than slots
        NotANumber, // an element that is empty or no decimal integer
        OutOfRange, // outside -32768 to 32767
        Unusable,   // -32768, which cannot be negated
    };

    QList<qint16> codes; // the absolute values of the good elements
    qsizetype count = 0; // how many elements the list has
    Fault fault = Fault::None;
    QString faultyElement; // the element at fault, as written

    bool ok() const { return fault == Fault::None; }
    // 0-based position of the element at fault.
    qsizetype faultIndex() const { return codes.size(); }
};

// The cast set holds this many codes (CastCodes, slots 0 to 20).
constexpr int kCastSlots = 21;

CastList parseCastList(const QString& list);

} // namespace lumieno
