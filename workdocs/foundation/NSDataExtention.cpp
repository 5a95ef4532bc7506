/*
 * Turns bytes into Base64 text and back, three bytes to four letters of six bits each. The encoder
 * writes the whole groups and then pads a rest of one or two bytes; the decoder gathers letters
 * into the same 24-bit groups and settles a short last group by its letter count.
 */
#include "workdocs/foundation/NSDataExtention.h"

namespace {

// Index 64 is the padding sign, which no six-bit value reaches.
const char16_t kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

} // namespace

int NSDataExtention::base64IndexFromCharacter(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

QString NSDataExtention::base64String(const QByteArray& data)
{
    QString out;
    // 57 bytes fill one line of 76 letters, hence two more characters of line break for every 57.
    out.reserve(data.size() * 4 / 3 + data.size() / 57 * 2 + 8);
    int column = 0;
    auto put = [&](char16_t c) {
        out.append(QChar(c));
        if (++column == 76) {
            out.append(QLatin1String("\r\n"));
            column = 0;
        }
    };
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype n = data.size();
    qsizetype i = 0;
    for (; i + 2 < n; i += 3) {
        // "Man" is 0x4D616E, whose six-bit parts 19, 22, 5 and 46 give "TWFu".
        const unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    if (n - i == 1) {
        const unsigned v = p[i] << 16;
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[64]);
        put(kAlphabet[64]);
    } else if (n - i == 2) {
        const unsigned v = (p[i] << 16) | (p[i + 1] << 8);
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[64]);
    }
    return out;
}

QByteArray NSDataExtention::dataWithBase64String(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() * 3 / 4 + 3);
    unsigned group = 0;
    int letters = 0;
    for (QChar ch : text) {
        const int v = base64IndexFromCharacter(ch.unicode());
        if (v < 0)
            continue;
        group = (group << 6) | unsigned(v);
        if (++letters == 4) {
            out.append(char((group >> 16) & 0xFF));
            out.append(char((group >> 8) & 0xFF));
            out.append(char(group & 0xFF));
            group = 0;
            letters = 0;
        }
    }
    // Two letters hold 12 bits, one byte and 4 spare bits: "TQ" is 19 and 16, and 1232 >> 4 is 77,
    // "M". A single leftover letter gives no byte.
    if (letters == 2) {
        out.append(char((group >> 4) & 0xFF));
    } else if (letters == 3) {
        out.append(char((group >> 10) & 0xFF));
        out.append(char((group >> 2) & 0xFF));
    }
    return out;
}
