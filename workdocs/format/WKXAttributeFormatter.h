// The one reader and writer of attribute texts of the layout format and its SVG subset:
// numbers and lengths (points; "px" and no unit are points, "mm", "cm", "in" converted),
// colours ("#" hex pairs, "rgb(", "none"), rectangles, transform lists, keywords, url()
// references, string and number lists, the text enumerations, file references and inline
// pictures. No state; a text that does not fit gives none (or 0, or the table's default).
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <optional>

class WKXAttributeFormatter {
public:
    WKXAttributeFormatter() = delete;

    // Inline pictures above this many characters of base64 are not decoded.
    static constexpr qsizetype kMaxDataURILength = 48ll * 1024 * 1024;
    // Pictures (inline or files) above this many pixels are not decoded.
    static constexpr qint64 kMaxPicturePixels = 100ll * 1000 * 1000;

    // --- Numbers, lengths, rectangles ---
    static std::optional<float> numberFromString(QStringView text);
    static QString stringFromNumber(float value);
    static QString stringFromNumber(const std::optional<float>& value);
    static std::optional<float> lengthFromString(QStringView text);
    static std::optional<float> coordinateFromString(QStringView text) { return lengthFromString(text); }
    static float opacityValueFromString(QStringView text);
    static QRectF rectFromString(const QString& text);
    static QString stringFromRect(const QRectF& rect);
    static QList<float> numberArrayFromString(const QString& text);
    static std::optional<QString> stringFromNumberArray(const std::optional<QList<float>>& numbers);

    // Reads "x", "y" (coordinates), "width", "height" (lengths) into the fields given; false
    // for any other name.
    static bool boxAttribute(const QString& name, const QString& value, std::optional<float>* x,
                             std::optional<float>* y, std::optional<float>* width, std::optional<float>* height);

    // --- Colours ---
    static std::optional<QColor> colorFromString(const QString& text);
    static QString stringFromColor(const QColor& color);

    // --- Keywords and references ---
    static int unitFromString(QStringView text);
    static std::optional<QString> stringFromUnit(int unit);
    static int ruleFromString(QStringView text);
    static std::optional<QString> stringFromRule(int rule);
    static int strokeLineCapFromString(QStringView text);
    static std::optional<QString> stringFromStrokeLineCap(int cap);
    static int strokeLineJoinFromString(QStringView text);
    static std::optional<QString> stringFromStrokeLineJoin(int join);
    static std::optional<QString> hrefFromUri(const QString& text);
    static QString uriFromHref(const QString& href);
    static QTransform transformFromString(const QString& text);
    static QString stringFromTransform(const QTransform& t);
    static QStringList stringArrayFromString(const QString& text);
    static std::optional<QString> stringFromStringArray(const std::optional<QStringList>& list);

    // --- Text enumerations ---
    static int fontStyleFromString(QStringView text);
    static std::optional<QString> stringFromFontStyle(int value);
    static int fontVariantFromString(QStringView text);
    static std::optional<QString> stringFromFontVariant(int value);
    static int fontWeightFromString(QStringView text);
    static std::optional<QString> stringFromFontWeight(int value);
    static int fontStretchFromString(QStringView text);
    static std::optional<QString> stringFromFontStretch(int value);
    static int textAlignFromString(QStringView text);
    static std::optional<QString> stringFromTextAlign(int value);
    static int textVerticalAlignFromString(QStringView text);
    static std::optional<QString> stringFromTextVerticalAlign(int value);
    static int textWritingModeFromString(QStringView text);
    static std::optional<QString> stringFromWrithingMode(int value);
    static int textCircularFromString(QStringView text);
    static std::optional<QString> stringFromTextCircular(int value);
    static int textEffectFromString(const QString& text);
    static std::optional<QString> stringFromTextEffect(int value);

    // --- Files and pictures ---
    // The full path a reference names: a "file://localhost" address decoded, an absolute path
    // as it is, a relative one joined to the base folder in force (WKXReferenceScope).
    static std::optional<QString> getFullPathFromString(const std::optional<QString>& text);
    // Decodes an inline picture or reads the file a reference names into `place`, when the
    // picture has at most `maxPixels` pixels. True when the reference names a file (whether or
    // not it could be read), false for inline data or without a place. Files outside the
    // folders of the reference scope are not read.
    static bool bitmapImageRep(QImage* place, const QString& text, qint64 maxPixels = kMaxPicturePixels);
    // Whether the reference is inline picture data ("data:image/png;base64," or JPEG).
    static bool isInlinePicture(const QString& text);
};
