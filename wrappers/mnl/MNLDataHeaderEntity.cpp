/*
 * Encodes and decodes the store's header one byte at a time, so the stored order does not depend
 * on the machine's own.
 */
#include "wrappers/mnl/MNLDataHeaderEntity.h"

MNLDataHeaderEntity::MNLDataHeaderEntity(int32_t maxPersonId_)
    : maxPersonId(maxPersonId_)
{
}

QByteArray MNLDataHeaderEntity::toArray() const
{
    // An id of 258 becomes the bytes 02 01 00 00.
    const uint32_t v = static_cast<uint32_t>(maxPersonId);
    const char bytes[kSize] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    return QByteArray(bytes, kSize);
}

bool MNLDataHeaderEntity::parse(const QByteArray& data)
{
    // A short input leaves maxPersonId as it was.
    if (data.size() < kSize)
        return false;
    const auto* b = reinterpret_cast<const uint8_t*>(data.constData());
    maxPersonId = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}
