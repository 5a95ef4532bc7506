// The header probe over hostile bytes: it reads only within them and leaves them where they
// were, and what it says holds together: a damaged header is judged damaged at every size and
// reckons nothing; a decode it lets through of a picture a reader knows is reckoned within the
// bound; every refusal says why and none is given for what fits.
#include "platform/imageio/DecodeProbe.h"

#include <QBuffer>
#include <QSize>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;
    using platform::DecodeProbe;
    const DecodeProbe probe = DecodeProbe::read(&buffer, QStringLiteral("input"));
    if (buffer.pos() != 0)
        std::abort();
    for (const QSize& scaled : {QSize(), QSize(1, 1), QSize(288, 288), QSize(65535, 3)}) {
        const DecodeProbe::Verdict verdict = probe.judge(scaled);
        const qint64 bytesFor = probe.bytesFor(scaled);
        if (probe.damaged() != (verdict == DecodeProbe::Verdict::Damaged))
            std::abort();
        if (probe.damaged() && bytesFor != -1)
            std::abort();
        if (verdict == DecodeProbe::Verdict::Fits && !probe.format().isEmpty()
            && (bytesFor < 0 || bytesFor > DecodeProbe::kMaxBytes))
            std::abort();
        if ((verdict == DecodeProbe::Verdict::Fits) != probe.refusal(scaled).isEmpty())
            std::abort();
        // With the data given, by the decoder for that size: a refusal where the header alone
        // refuses, and the data left where it was.
        const DecodeProbe::Decoder decoder = probe.decoderFor(scaled);
        const DecodeProbe::Verdict given = probe.judge(scaled, decoder, &buffer);
        if (buffer.pos() != 0 || (given == DecodeProbe::Verdict::Fits) != probe.refusal(scaled, decoder, &buffer).isEmpty())
            std::abort();
        if (decoder == DecodeProbe::Decoder::Reader && verdict != DecodeProbe::Verdict::Fits && given == DecodeProbe::Verdict::Fits)
            std::abort();
    }
    return 0;
}
