// Base64 of inline pictures: the standard alphabet with "=" padding; the encoder breaks its
// text with CR LF after every 76 characters, the decoder passes over anything that is not a
// letter of the alphabet (line breaks, blanks, padding).
#pragma once

#include <QByteArray>
#include <QString>

class NSDataExtention {
public:
    NSDataExtention() = delete;

    static QString base64String(const QByteArray& data);
    static QByteArray dataWithBase64String(QStringView text);
    // 0 to 63, or -1 for any other character ("=" included).
    static int base64IndexFromCharacter(char16_t c);
};
