// The header of the face dictionary store: the largest person id ever registered in any
// of its records, as 4 little-endian bytes at offset 0.
#pragma once

#include <QByteArray>

#include <cstdint>

class MNLDataHeaderEntity {
public:
    static constexpr int kSize = 4;

    MNLDataHeaderEntity() = default;
    explicit MNLDataHeaderEntity(int32_t maxPersonId);

    QByteArray toArray() const;
    // False for fewer than 4 bytes.
    bool parse(const QByteArray& data);

    int32_t maxPersonId = 0;
};
