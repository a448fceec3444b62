/*
 * Adds a short BLAKE2b-256 check to the end of a body and takes it off again once the magic and
 * the check hold.
 */
#include "sealed_bytes.h"

#include <QCryptographicHash>

namespace lumieno {

QByteArray checkOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256).first(kCheckBytes);
}

QByteArray sealed(QByteArray body)
{
    const QByteArray check = checkOf(body);
    return body + check;
}

Result<QByteArray> unsealed(const QByteArray& bytes, QByteArrayView magic, const QString& notOurs)
{
    // At least 4 + 8 = 12 bytes are needed, so that cutting off the check below stays in range.
    if (bytes.size() < kMagicBytes + kCheckBytes || !bytes.startsWith(magic))
        return failure(Failure::Reason::Damaged, notOurs);
    const QByteArrayView body = QByteArrayView(bytes).chopped(kCheckBytes);
    if (checkOf(body) != QByteArrayView(bytes).last(kCheckBytes))
        return failure(Failure::Reason::Damaged, QStringLiteral("中身が壊れています"));
    return body.toByteArray();
}

} // namespace lumieno
