// The calls the running instance serves on its connection. Each answers whether it was served;
// a server that does not implement a call answers false and the sender hears a failure.
#pragma once

#include <QByteArray>
#include <QString>

class KSMainApplicationServices {
public:
    virtual ~KSMainApplicationServices() = default;
    // The integer channel: a 4-byte block, the signed 32-bit value in little-endian order.
    virtual bool endWrite(const QByteArray& data) = 0;
    // The request channel: a launch-option string or a file path; null for a nil request.
    virtual bool endWriteWithString(const QString& request) = 0;
};
