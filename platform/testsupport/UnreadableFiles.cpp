/*
 * Builds damaged or awkward PDF and PNG files as bytes in memory. The PDF makers compose object
 * bodies and hand them to one writer, which numbers them by position, so the references written
 * inside the bodies must match that order. The PNG is put together from chunks with correct
 * lengths and checksums, so only its pixel data is bad. Encryption alone needs a file on disk and
 * an outside program, qpdf.
 */
#include "platform/testsupport/UnreadableFiles.h"

#include "platform/testsupport/TestSupport.h"

#include <QList>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cstdint>

namespace testsupport {

namespace {

// The objects in order, numbered from 1, with their cross-reference table and trailer.
QByteArray pdfOf(const QList<QByteArray>& bodies, int root)
{
    QByteArray pdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    QList<qsizetype> offsets;
    for (const QByteArray& body : bodies) {
        // Taken before the object is appended, so it is the object's first byte, and the list's
        // new size is the object's number. The header is 15 bytes long, so object 1 starts at 15
        // and its entry reads "0000000015 00000 n ".
        offsets.append(pdf.size());
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(bodies.size() + 1) + " /Root " + QByteArray::number(root)
        + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// /Length counts the data only, not the line break before "endstream".
QByteArray stream(const QByteArray& data)
{
    return "<< /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

quint32 crc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : data)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray bigEndian(quint32 value)
{
    const char bytes[4] = { char(value >> 24), char(value >> 16), char(value >> 8), char(value) };
    return QByteArray(bytes, 4);
}

// The length covers the data alone, the checksum the type and the data: a 13-byte IHDR states 13
// but is summed over 17 bytes.
QByteArray chunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

} // namespace

QByteArray onePagePdf(int drawingBytes)
{
    QByteArray drawing("0.2 0.3 0.6 RG 1 w\n");
    // Stops after the first whole line that reaches the size; at 0 only the 19-byte pen setup
    // remains.
    for (int i = 0; drawing.size() < drawingBytes; ++i)
        drawing += QByteArray::number(10 + i % 180) + " 10 m " + QByteArray::number(190 - i % 180) + " 270 l S\n";
    return pdfOf({ stream(drawing), "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 280] /Contents 1 0 R >>",
                   "<< /Type /Pages /Kids [2 0 R] /Count 1 >>", "<< /Type /Catalog /Pages 3 0 R >>" },
                 4);
}

QByteArray cutPdf()
{
    // The drawing is object 1 and at least 60,000 bytes long, so the cut falls inside its stream.
    return onePagePdf(60000).left(30000);
}

QByteArray manyPagePdf(int pages)
{
    QByteArray kids;
    kids.reserve(qsizetype(pages) * 6);
    for (int i = 0; i < pages; ++i)
        kids += "3 0 R ";
    return pdfOf({ "<< /Type /Catalog /Pages 2 0 R >>",
                   "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 280] >>" },
                 1);
}

bool writeLockedPdf(const QString& path, const char* userPassword)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    if (!dir.isValid() || !writeFile(plain, onePagePdf()))
        return false;
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), { QStringLiteral("--encrypt"), QString::fromUtf8(userPassword),
                                         QStringLiteral("owner-secret"), QStringLiteral("256"), QStringLiteral("--"), plain,
                                         path });
    // A qpdf that cannot be started or takes over 30 seconds also ends here as false. The process
    // object goes before the folder, as it was declared later.
    return qpdf.waitForFinished(30000) && qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0;
}

QByteArray undecodableAlphaPng()
{
    // 64 x 48, 8 bits, colour type 6 (RGB with alpha).
    const QByteArray header = bigEndian(64) + bigEndian(48) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // A zlib header, then a deflate block of the reserved type 3.
    const QByteArray data = QByteArray("\x78\x9C\x07", 3) + QByteArray(300, '\xFF');
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", data)
        + chunk("IEND", {});
}

} // namespace testsupport
