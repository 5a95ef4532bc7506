#include "online/http/QTCHTTPUrlEncode.h"

void QTCHTTPUrlEncode(const char* source, int32_t count, QString* out)
{
    if (!source || !out)
        return;
    static const char hex[] = "0123456789ABCDEF";
    for (int32_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(source[i]);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-'
            || byte == '.' || byte == '_') {
            out->append(QLatin1Char(char(byte)));
        } else if (byte == ' ') {
            out->append(QLatin1Char('+'));
        } else {
            out->append(QLatin1Char('%'));
            out->append(QLatin1Char(hex[byte >> 4]));
            out->append(QLatin1Char(hex[byte & 0x0F]));
        }
    }
}
