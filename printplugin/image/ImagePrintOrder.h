// What is printed of one image file: its path, copies, the user's quarter turns, zoom and crop
// centre, whether the file is usable, and the picture prepared for the pages being drawn
// (decoded at the size the page needs, turned to landscape and the user's angle, cut to the
// crop). The picture is kept for `count` more draws and then released.
//
// Geometry: the crop centre is in fractions of the turned picture, from its lower left.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class ImagePrintSource;

class ImagePrintOrder {
public:
    explicit ImagePrintOrder(const QString& sourcePath);

    QString sourcePath() const { return m_sourcePath; }
    int copies() const { return m_copies; }
    // Reported to the source when it observes this order.
    void setCopies(int copies);
    QImage image() const { return m_image; }
    QDateTime date() const { return m_date; }
    ImagePrintSource* printSource() const { return m_printSource; }
    void setPrintSource(ImagePrintSource* source) { m_printSource = source; }
    quint32 count() const { return m_count; }
    bool isBroken() const { return m_isBroken; }
    void setIsBroken(bool broken) { m_isBroken = broken; }
    int angle() const { return m_angle; }
    void setAngle(int angle) { m_angle = angle; }
    QPointF centerLocation() const { return m_centerLocation; }
    void setCenterLocation(const QPointF& centre) { m_centerLocation = centre; }
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }

    // Prepares the picture for pages whose imageable area is `shortSide` pixels on its short
    // side; nothing when one is prepared. `resolution` is not used.
    void makeImageForShortSideSize(unsigned shortSide, unsigned resolution, bool forPrint);

    // What the preparation of the picture needs, read on the main thread (the order's edits
    // and the dialog's settings), and what it gives; prepare() runs on any thread and touches
    // no order, so that the pages ahead are prepared on workers while one is drawn.
    struct Preparation {
        QString path;
        unsigned shortSide = 0;
        double scale = 1.0;
        int angle = 0;
        QPointF centre {0.5, 0.5};
        bool broken = false;
        bool borderless = false;
        QRectF imageableArea;
        bool correct = false;
        uint32_t correctionFlags = 0;
        // Made for the printer: opaque, in the form the PDF takes without converting it.
        bool forPrint = false;
        bool operator==(const Preparation&) const = default;
    };
    struct Prepared {
        QImage image;
        // From the file's tags, else the file's own date.
        QDateTime date;
        bool broken = false;
    };
    Preparation preparation(unsigned shortSide, bool forPrint) const;
    static Prepared prepare(const Preparation& preparation);
    // prepare() in two steps, so that a decoded picture can serve several preparations (the
    // preview's, as its settings change): the file decoded, EXIF-turned, at the size a short
    // side and zoom ask (never enlarged), with its date; then the rest from it.
    struct Decoded {
        QImage image; // null: the file does not decode
        QDateTime date;
        bool whole = false; // decoded at the file's own size
    };
    static Decoded decode(const QString& path, unsigned shortSide, double scale);
    // Whether the decoded picture is large enough for that short side and zoom.
    static bool decodedServes(const Decoded& decoded, unsigned shortSide, double scale);
    static Prepared prepareDecoded(const Preparation& preparation, const Decoded& decoded);
    // Takes a prepared picture as makeImageForShortSideSize() would have made it.
    void adopt(Prepared prepared, bool forPrint);
    // One draw done: the picture goes after the last.
    void freeImage();
    void deleteImage();
    // The picture for the editable preview, landscape, its longer side `longSide` pixels;
    // `outSize` gets the file's picture size (turned with it). Null for a broken file.
    QImage newSlotImageWithLongSideSize(int longSide, QSizeF* outSize);
    // The same in two steps, so that the file is read on a worker: the picture loaded from
    // the file on any thread, then taken by the order on the main thread (a failed one marks
    // the file broken).
    struct SlotPicture {
        QImage image;
        QSizeF size;
    };
    static SlotPicture loadSlotPicture(const QString& path, int longSide);
    QImage adoptSlotPicture(const SlotPicture& picture, QSizeF* outSize);
    QString description() const;

    // --- The preparation's geometry ---
    // The longer side the picture is decoded to: the short side stretched to the picture's
    // aspect, times the zoom; 0 for an empty picture.
    static int targetLongSide(float width, float height, unsigned shortSide, double scale);
    // The turn (degrees, counterclockwise) that brings a picture to landscape and the user's
    // angle.
    static int preparedRotation(int angle, bool portrait);
    // The part of a picture of `size` (already turned) to keep for the imageable area, in
    // lower-left coordinates; none when the whole picture is kept. Borderless printing cuts to
    // the area's aspect (cover); bordered printing keeps the whole at zoom 1.0. Without an
    // imageable area, or for an empty picture, nothing is cut.
    static std::optional<QRectF> trimRect(const QSizeF& size, const QRectF& imageableArea, const QPointF& centre,
                                          double scale, bool borderless);

private:
    QString m_sourcePath;
    int m_copies = 1;
    QImage m_image;
    QDateTime m_date;
    ImagePrintSource* m_printSource = nullptr;
    quint32 m_count = 0;
    bool m_isBroken = false;
    int m_angle = 0;
    QPointF m_centerLocation {0.5, 0.5};
    double m_scale = 1.0;
};
