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
// - too large: the decode asked for would take more than kMaxBytes, or a JPEG has more than
//   kMostJpegBlocks blocks to decode.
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
    // The most block visits one progressive JPEG decode may make: each scan visits every block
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

    // What the reader allocates to give the picture at `scaled` (invalid or empty: at its
    // stored size). -1 when it cannot be told (no size, a damaged header).
    qint64 bytesFor(const QSize& scaled = QSize()) const;
    Verdict judge(const QSize& scaled = QSize()) const;
    // Why a decode at `scaled` is refused, in words naming the file; empty when it fits.
    QString refusal(const QSize& scaled = QSize()) const;
    // judge(), and when it refuses, refusal() to the log.
    bool allows(const QSize& scaled = QSize()) const;

    // Whether a decode of `bytes`, reckoned elsewhere (by our own codec), is allowed.
    static bool withinBound(qint64 bytes) { return bytes >= 0 && bytes <= kMaxBytes; }
    // For a progressive JPEG, whether a decode that goes through `scans` scans (those of the
    // data a decoder is given) stays within the scans a decoder takes and the visits a decode
    // may make; when not, the refusal to the log. True for any other picture.
    bool allowsScans(quint32 scans) const;
    // The scans of the JPEG data on `device`, counted from its start past the limit at most;
    // the device is left where it was.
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
    qint64 jpegBytes(const QSize& scaled) const;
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
