// What decoding a picture will take, reckoned from its header before any reader is given it.
//
// Qt's readers, and the libraries under them, trust the header: libjpeg keeps the coefficients
// of a progressive (or multi-scan) frame for its whole declared size, 128 bytes a block,
// however small the picture asked for; libpng, libtiff, libwebp and Qt's GIF and BMP readers
// make the whole declared picture and scale it afterwards. A file of a few hundred bytes may
// declare 65000 x 65000 pixels. The probe reads the headers of JPEG, PNG, GIF, BMP, TIFF and
// WebP files itself and reckons what the reader allocates for the size asked (the pictures it
// makes on the way included); other formats are taken at the size their Qt reader tells.
//
// Two refusals, each said with the file's name:
// - damaged: the header declares more pixels than the file's data can hold (a JPEG's entropy
//   coding needs a bit a block, deflate gives at most 1032 bytes a byte, LZW 2731 pixels a
//   byte, uncompressed rows their length), or cannot be read at all;
// - too large: the decode asked for would take more than kMaxBytes, a JPEG has more than
//   kMostJpegBlocks blocks to decode, or one decoded scan by scan has more scans than a
//   decoder takes or than kMostJpegScanVisits allows.
//
// judge() gives that verdict for the decoder a route uses and the size it decodes to: every
// route asks it, and only it, before a decoder is given the file.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <vector>

class QIODevice;

namespace platform {

class DecodeProbe {
public:
    // The most one decode may allocate: with the program's own memory and the copies its
    // callers make of the result, a picture stays within half a gigabyte.
    static constexpr qint64 kMaxBytes = qint64(448) << 20;
    // The most blocks one JPEG decode may go through: the decoders read every block of the
    // file whatever the size asked for, at 10 to 20 ns a block here; past this, over a second.
    static constexpr qint64 kMostJpegBlocks = qint64(1) << 26;
    // The most block visits one JPEG decode scan by scan may make: each scan visits every block
    // of its components, at 5 to 9 ns a visit here (a file of 500 empty scans over a million
    // blocks kept Qt's reader busy for 4.6 s).
    static constexpr qint64 kMostJpegScanVisits = qint64(1) << 27;

    enum class Verdict {
        Fits,
        TooLarge,
        Damaged,
    };

    // The picture on `device` (a file or a buffer, read from its start and left where it
    // was). `name` names it in what refusal() says: a path, or what the data is. A device
    // that holds only the head of a JPEG file (its segments to the first scan's) is given
    // the whole file's size in `fileBytes`.
    static DecodeProbe read(QIODevice* device, const QString& name, qint64 fileBytes = -1);
    static DecodeProbe readFile(const QString& path);

    // The format the probe read the header of ("jpeg", "png", "gif", "bmp", "tiff", "webp"),
    // or the one Qt's reader gave for another; empty when no reader knows the data.
    QByteArray format() const { return m_format; }
    // The stored size the header declares; invalid when it tells none.
    QSize size() const { return m_size; }
    bool damaged() const { return m_damaged; }
    // The bytes of the file (or buffer) the header was read from.
    qint64 fileBytes() const { return m_fileBytes; }

    // Who decodes the picture: Qt's readers (libjpeg for a JPEG), or our own codec, which
    // decodes a large progressive JPEG at a half, a quarter or an eighth of its sides keeping
    // only the coefficients those read (40 or 16 bytes a block, where libjpeg keeps 128).
    enum class Decoder {
        Reader,
        Codec,
    };
    // Progressive frames whose whole store of coefficients is larger are taken by our codec
    // when reduced; smaller ones go through Qt's reader, with its pixels.
    static constexpr qint64 kCodecStoreFrom = qint64(256) << 20;
    // The decoder that gives the picture at `scaled` for the least: our codec where it takes
    // the picture (a progressive JPEG past kCodecStoreFrom, at half its sides or less), Qt's
    // readers for everything else.
    Decoder decoderFor(const QSize& scaled) const;
    // The reduction our codec decodes a picture of `stored` at for `target`: the deepest whose
    // picture still covers it (0 an eighth, 1 a quarter, 2 a half of the sides).
    static int codecLevel(const QSize& stored, const QSize& target);

    // What `decoder` allocates to give the picture at `scaled` (invalid or empty: at its
    // stored size). -1 when it cannot be told (no size, a damaged header) or when the codec
    // does not decode the picture at that size.
    qint64 bytesFor(const QSize& scaled = QSize(), Decoder decoder = Decoder::Reader) const;

    // The verdict on a decode, the one every route asks before it hands a picture on: by
    // `decoder` at `scaled`, the size the route decodes to (invalid or empty: whole). It
    // weighs what the header says that decode takes and, for a JPEG decoded scan by scan (a
    // progressive frame, or a sequential one whose scans each carry some of its components),
    // the scans of `given`, the data the decoder is given, counted from its start (the device
    // is left where it was). Without `given` (a header judged before the file is read) the
    // scans are not counted.
    Verdict judge(const QSize& scaled = QSize(), Decoder decoder = Decoder::Reader, QIODevice* given = nullptr) const;
    Verdict judge(const QSize& scaled, Decoder decoder, const QByteArray& given) const;
    // Why that decode is refused, in words naming the file; empty when it fits.
    QString refusal(const QSize& scaled = QSize(), Decoder decoder = Decoder::Reader, QIODevice* given = nullptr) const;
    QString refusal(const QSize& scaled, Decoder decoder, const QByteArray& given) const;
    // judge(), and when it refuses, refusal() to the log.
    bool allows(const QSize& scaled = QSize(), Decoder decoder = Decoder::Reader, QIODevice* given = nullptr) const;
    bool allows(const QSize& scaled, Decoder decoder, const QByteArray& given) const;

    // The scans of the JPEG data on `device`, counted from its start past the limit at most
    // (those of a sequential frame as well); the device is left where it was.
    static quint32 countJpegScans(QIODevice* device);
    static quint32 countJpegScans(const QByteArray& data);
    // Qt's readers refuse on their own any picture above this many megabytes (they count
    // only the picture they hand back): kept at the probe's bound for readers it does not know.
    static void applyReaderLimit();

    // A JPEG's frame as the decoders see it.
    struct JpegComponent {
        int h = 1;
        int v = 1;
        // Blocks as libjpeg stores them for the whole frame: rounded up to whole MCUs.
        qint64 storedBlocks = 0;
    };
    struct JpegFrame {
        int marker = 0;
        bool progressive = false;
        bool arithmetic = false;
        // The first scan leaves components to later scans: the decoder keeps every
        // coefficient, as for a progressive frame.
        bool multiScan = false;
        std::vector<JpegComponent> components;
        qint64 totalBlocks() const;
    };
    const JpegFrame& jpegFrame() const { return m_jpeg; }

private:
    struct Reader;
    void readJpeg(Reader& r);
    void readPng(Reader& r);
    void readGif(Reader& r);
    void readBmp(Reader& r);
    void readTiff(Reader& r);
    void readWebp(Reader& r);
    void readOther(QIODevice* device);
    void setDamaged(const QString& why);
    struct Assessment {
        Verdict verdict = Verdict::Fits;
        QString why;
    };
    Assessment assess(const QSize& scaled, Decoder decoder, QIODevice* given) const;
    qint64 jpegBytes(const QSize& scaled) const;
    qint64 codecBytes(const QSize& target) const;
    qint64 fullFrameBytes(const QSize& scaled) const;

    QString m_name;
    QByteArray m_format;
    QSize m_size;
    qint64 m_fileBytes = 0;
    bool m_damaged = false;
    QString m_damage;

    // Full-frame formats: bytes a pixel of the reader's picture; those of the copy that
    // scaling converts it to first (a format Qt's smooth scaling does not take as it is; 0
    // when it takes it); whether our image layer converts it after (palette and one-bit
    // pictures); whether the reader scales it row by row as it reads, never making the whole
    // picture (an 8-bit RGB or RGBA PNG without interlace); and what the library keeps beside.
    int m_pixelBytes = 4;
    int m_scaleConvertBytes = 4;
    bool m_convertsAfter = false;
    bool m_streamsScaled = false;
    qint64 m_libraryBytes = 0;
    // The reader's own picture may be larger than the declared size (a GIF's frame that
    // reaches past its screen).
    QSize m_canvas;
    JpegFrame m_jpeg;
};

} // namespace platform
