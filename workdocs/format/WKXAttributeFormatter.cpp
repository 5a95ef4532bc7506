/*
 * Converts attribute texts to values and back. Keywords are read by match and written by pick, so
 * a pair agrees only while both tables keep the same order and starting number. Lengths,
 * coordinates and opacities end in numberFromString, which takes a text whole or not at all, while
 * rectangles, number lists and transform arguments go through NSScanner and keep what was read
 * before the first misfit. Picture references are either inline data, decoded here in memory, or
 * files, whose path is resolved and put to WKXReferenceScope before reading. Relative paths
 * therefore depend on the scope in force at the time of the call.
 */
#include "workdocs/format/WKXAttributeFormatter.h"

#include "common/image/CGImageUtility.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/foundation/NSDataExtention.h"
#include "workdocs/foundation/NSScanner.h"
#include "platform/imageio/PictureReader.h"

#include <QDir>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The inverse of match: the word at position value - first. A value outside the table gives no
// text, so the 0 that match returns for an unknown word is written as nothing when the table
// starts at 1.
std::optional<QString> pick(int value, std::initializer_list<const char*> words, int first = 1)
{
    const int i = value - first;
    if (i < 0 || i >= int(words.size()))
        return std::nullopt;
    return QString::fromLatin1(*(words.begin() + i));
}

// The number of a word is its position plus `first`: with { "butt", "round", "square" } and first
// 1, "round" gives 2. The comparison is exact, including case, and a word not in the table gives
// `otherwise`. Reordering a table changes the numbers that callers hold.
int match(QStringView text, std::initializer_list<const char*> words, int otherwise = 0, int first = 1)
{
    int v = first;
    for (const char* w : words) {
        if (text == QLatin1String(w))
            return v;
        ++v;
    }
    return otherwise;
}

// Stops at the first character that is no hex digit, so "4G" gives 4 with ok true, and "G4" gives
// 0 with ok false. The caller needs ok to tell an unreadable pair from a real "00".
int hexPair(QStringView pair, bool* ok)
{
    // The platform's hex scan: as many hex digits as lead the text.
    int v = 0, n = 0;
    for (QChar c : pair) {
        const int d = c.isDigit() ? c.unicode() - u'0'
                      : (c.unicode() >= u'a' && c.unicode() <= u'f') ? c.unicode() - u'a' + 10
                      : (c.unicode() >= u'A' && c.unicode() <= u'F') ? c.unicode() - u'A' + 10
                                                                      : -1;
        if (d < 0)
            break;
        v = v * 16 + d;
        ++n;
    }
    *ok = n > 0;
    return v;
}

// Widened before multiplying: 50000 x 50000 is 2500000000, more than an int holds. An invalid size
// counts as 0, so a caller that compares only with an upper limit must test for it separately.
qint64 pixelsOf(QSize size)
{
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

QImage decodePicture(const QByteArray& bytes, qint64 maxPixels)
{
    // Judged as a file's picture is, before anything is decoded.
    platform::PictureReader reader(bytes, QStringLiteral("a page's inline picture"));
    const QSize size = reader.size();
    // Validity is tested on its own because pixelsOf gives 0 for an invalid size, which would pass
    // the limit.
    if (!size.isValid() || pixelsOf(size) > maxPixels)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // In place where the depth allows: a large picture is not held twice.
    return std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// ---- numbers ------------------------------------------------------------------------------------

std::optional<float> WKXAttributeFormatter::numberFromString(QStringView text)
{
    const QStringView t = text.trimmed();
    // The length cap keeps the copy within buffer: at most 64 characters are copied and only the
    // leading "0" is added to them. Raising the cap means enlarging the buffer too. The emptiness
    // test also has to come before t[0] is read.
    if (t.isEmpty() || t.size() > 64)
        return std::nullopt;
    // Decimal numbers with "." as separator whatever the locale, and an optional exponent
    // ("2e3", "2E+3", "-.5e-2").
    char buffer[72];
    int n = 0;
    qsizetype i = 0;
    // Copies the run of ASCII digits starting at `from` into buffer and returns its length; the
    // caller advances i itself. A run of length 0 is how missing digits are noticed below.
    auto digitsAt = [&](qsizetype from) {
        qsizetype j = from;
        while (j < t.size() && t[j].unicode() >= u'0' && t[j].unicode() <= u'9')
            buffer[n++] = char(t[j++].unicode());
        return j - from;
    };
    // A plus sign is skipped rather than copied, because from_chars accepts a leading minus only.
    // "-.5e-2" reaches the buffer as "-0.5e-2" and "+3" as "03".
    if (t[0] == u'-' || t[0] == u'+') {
        if (t[0] == u'-')
            buffer[n++] = '-';
        ++i;
    }
    // from_chars wants a digit before the point.
    buffer[n++] = '0';
    qsizetype mantissa = digitsAt(i);
    i += mantissa;
    if (i < t.size() && t[i] == u'.') {
        buffer[n++] = '.';
        const qsizetype fraction = digitsAt(i + 1);
        i += 1 + fraction;
        mantissa += fraction;
    }
    // Counts the digits on both sides of the point, so "5." and ".5" pass while ".", "-" and "e3"
    // do not. Without this test the added "0" would turn them into valid zeros.
    if (mantissa == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        buffer[n++] = 'e';
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            buffer[n++] = char(t[i++].unicode());
        const qsizetype exponent = digitsAt(i);
        // An "e" without digits after it, as in "2e" or "2e+", makes the whole text invalid
        // instead of being read as 2.
        if (exponent == 0)
            return std::nullopt;
        i += exponent;
    }
    // Anything left over refuses the text, which is why lengthFromString has to take the unit off
    // first.
    if (i != t.size())
        return std::nullopt;
    double v = 0;
    // Parsed as a double so that a value such as 1e39 can still be compared with the float range
    // below; 1e400 already fails here with an error code.
    const auto r = std::from_chars(buffer, buffer + n, v);
    // Beyond the range of a float is no number of the format.
    if (r.ec != std::errc() || !(std::fabs(v) <= double(std::numeric_limits<float>::max())))
        return std::nullopt;
    return float(v);
}

QString WKXAttributeFormatter::stringFromNumber(float value)
{
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return QString::fromLatin1(buffer, int(r.ptr - buffer));
}

// No value gives a null string, not "0".
QString WKXAttributeFormatter::stringFromNumber(const std::optional<float>& value)
{
    return value ? stringFromNumber(*value) : QString();
}

// The unit must be the last two characters, but a space before it is allowed because
// numberFromString trims: "12 px" gives 12. An inch is 25.4 mm or 72 points, so "25.4mm", "2.54cm"
// and "1in" each give 72. Any other ending falls through to numberFromString, which refuses
// letters it doesn't know.
std::optional<float> WKXAttributeFormatter::lengthFromString(QStringView text)
{
    if (text.endsWith(QLatin1String("px")))
        return numberFromString(text.chopped(2));
    if (text.endsWith(QLatin1String("mm"))) {
        const auto n = numberFromString(text.chopped(2));
        if (!n)
            return std::nullopt;
        return float(double(*n) / 25.4 * 72.0);
    }
    if (text.endsWith(QLatin1String("cm"))) {
        const auto n = numberFromString(text.chopped(2));
        if (!n)
            return std::nullopt;
        return float(double(*n) / 25.4 * 720.0);
    }
    if (text.endsWith(QLatin1String("in"))) {
        const auto n = numberFromString(text.chopped(2));
        if (!n)
            return std::nullopt;
        return *n * 72.0f;
    }
    return numberFromString(text);
}

// A text that is no number counts as 0, the same as a written "0"; callers can't tell the two
// apart. The value is not limited to 0..1 here.
float WKXAttributeFormatter::opacityValueFromString(QStringView text)
{
    return numberFromString(text).value_or(0.0f);
}

// Numbers that are missing or come after an unreadable one stay 0: "10 20" gives a rectangle at
// 10, 20 with width and height 0.
QRectF WKXAttributeFormatter::rectFromString(const QString& text)
{
    NSScanner scanner(text);
    float v[4] = { 0, 0, 0, 0 };
    for (float& f : v)
        if (!scanner.parseCGFloat(&f))
            break;
    return QRectF(v[0], v[1], v[2], v[3]);
}

// %g keeps six significant digits, so 1234.5678 is written as 1234.57.
QString WKXAttributeFormatter::stringFromRect(const QRectF& r)
{
    return QString::asprintf("%g %g %g %g", float(r.x()), float(r.y()), float(r.width()), float(r.height()));
}

// Stops at the first piece that is no number and returns those before it, without telling the
// caller that the rest was dropped.
QList<float> WKXAttributeFormatter::numberArrayFromString(const QString& text)
{
    QList<float> out;
    NSScanner scanner(text);
    float f = 0;
    while (!scanner.isAtEnd() && scanner.parseCGFloat(&f))
        out.append(f);
    return out;
}

// No list gives no text, while an empty list gives an empty text. Every number is written with a
// comma after it and the last comma is then cut off; chop on an empty string does nothing.
std::optional<QString> WKXAttributeFormatter::stringFromNumberArray(const std::optional<QList<float>>& numbers)
{
    if (!numbers)
        return std::nullopt;
    QString s;
    for (float f : *numbers)
        s += QString::asprintf("%g,", f);
    s.chop(1);
    return s;
}

// True means that the name was recognised, not that the value was readable: an unreadable value
// clears the field and still returns true. Only the pointer that belongs to the name is written
// through.
bool WKXAttributeFormatter::boxAttribute(const QString& name, const QString& value, std::optional<float>* x,
                                         std::optional<float>* y, std::optional<float>* width,
                                         std::optional<float>* height)
{
    if (name == QLatin1String("x"))
        *x = coordinateFromString(value);
    else if (name == QLatin1String("y"))
        *y = coordinateFromString(value);
    else if (name == QLatin1String("width"))
        *width = lengthFromString(value);
    else if (name == QLatin1String("height"))
        *height = lengthFromString(value);
    else
        return false;
    return true;
}

// ---- colours ------------------------------------------------------------------------------------

std::optional<QColor> WKXAttributeFormatter::colorFromString(const QString& text)
{
    // Opaque black is the starting point, and parts that can't be read keep it. "none" changes
    // only the alpha, so it gives a transparent colour, whereas an unknown text gives no colour at
    // all.
    float c[4] = { 0, 0, 0, 1 };
    if (text.startsWith(u'#')) {
        // Up to four pairs, the fourth being alpha: "#FF8000" has 7 characters, so 3 pairs and
        // alpha stays 1, while "#FF800080" has 4 pairs and alpha 128/255, about 0.5. Pairs beyond
        // the fourth are ignored.
        const qsizetype pairs = std::min<qsizetype>((text.size() - 1) / 2, 4);
        for (qsizetype i = 0; i < pairs; ++i) {
            bool ok = false;
            const int v = hexPair(QStringView(text).mid(1 + 2 * i, 2), &ok);
            if (ok)
                c[i] = float(v) / 255.0f;
        }
    } else if (text.startsWith(QLatin1String("rgb("))) {
        NSScanner scanner(text);
        for (int i = 0; i < 3; ++i) {
            int v = 0;
            if (!scanner.parseInt(&v))
                break;
            // Components above 255 are held at full intensity.
            c[i] = v > 0 ? std::min(float(v) / 255.0f, 1.0f) : 0.0f;
        }
    } else if (text == QLatin1String("none")) {
        c[3] = 0;
    } else {
        return std::nullopt;
    }
    return QColor::fromRgbF(c[0], c[1], c[2], c[3]);
}

// Alpha is not written, so a half-transparent colour read back through colorFromString is opaque.
// Converting to RGB first lets colours held in another model, such as HSV, be written too.
QString WKXAttributeFormatter::stringFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    auto component = [](float f) { return std::clamp(int(f * 255.0f), 0, 255); };
    return QString::asprintf("#%2.2X%2.2X%2.2X", component(rgb.redF()), component(rgb.greenF()), component(rgb.blueF()));
}

// ---- keywords -----------------------------------------------------------------------------------

int WKXAttributeFormatter::unitFromString(QStringView t) { return match(t, { "userSpaceOnUse", "objectBoundingBox" }); }
std::optional<QString> WKXAttributeFormatter::stringFromUnit(int v) { return pick(v, { "userSpaceOnUse", "objectBoundingBox" }); }
// Numbered from 0, unlike the other keyword pairs around it: anything but "evenodd" counts as
// "nonzero", and stringFromRule passes 0 as its first number to match.
int WKXAttributeFormatter::ruleFromString(QStringView t) { return t == QLatin1String("evenodd") ? 1 : 0; }
std::optional<QString> WKXAttributeFormatter::stringFromRule(int v) { return pick(v, { "nonzero", "evenodd" }, 0); }
int WKXAttributeFormatter::strokeLineCapFromString(QStringView t) { return match(t, { "butt", "round", "square" }); }
std::optional<QString> WKXAttributeFormatter::stringFromStrokeLineCap(int v) { return pick(v, { "butt", "round", "square" }); }
int WKXAttributeFormatter::strokeLineJoinFromString(QStringView t) { return match(t, { "miter", "round", "bevel" }); }
std::optional<QString> WKXAttributeFormatter::stringFromStrokeLineJoin(int v) { return pick(v, { "miter", "round", "bevel" }); }

// Takes what stands between the brackets: "url(#a)" has 7 characters, so 2 are taken from position
// 4, giving "#a". The "#" stays part of the result, and a text without the url() form gives none.
std::optional<QString> WKXAttributeFormatter::hrefFromUri(const QString& text)
{
    if (text.startsWith(QLatin1String("url(")) && text.endsWith(u')') && text.size() >= 5)
        return text.mid(4, text.size() - 5);
    return std::nullopt;
}

QString WKXAttributeFormatter::uriFromHref(const QString& href)
{
    return QStringLiteral("url(%1)").arg(href);
}

// Reads functions from left to right and multiplies each in front of the result. With
// "translate(10,0) scale(2)" the point (1,0) is scaled to (2,0) and then moved to (12,0). Reading
// stops at the first part that can't be scanned and returns what was gathered so far; an empty
// text gives the identity.
QTransform WKXAttributeFormatter::transformFromString(const QString& text)
{
    QTransform t;
    NSScanner scanner(text);
    static const QString kStarts = QStringLiteral("mrst");
    constexpr double kDegree = 3.141592653589793 / 180.0;
    while (!scanner.isAtEnd()) {
        if (!scanner.scanFirstCharacterFromSet(kStarts))
            break;
        QString name;
        if (!scanner.scanUpToString(QStringLiteral("("), &name))
            break;
        QString args;
        scanner.scanUpToString(QStringLiteral(")"), &args);
        // The arguments get a scanner of their own, so that reading numbers can't run past the
        // closing bracket into the next function.
        NSScanner numbers(args);
        float v[6];
        int count = 0;
        while (count < 6 && numbers.parseCGFloat(&v[count]))
            ++count;
        // Arguments not given take the fallback, so v[i] is never read unless it was filled in.
        auto arg = [&](int i, float fallback) { return i < count ? double(v[i]) : double(fallback); };
        QTransform f;
        if (name.startsWith(QLatin1String("matrix"))) {
            // Values the text leaves out keep those of the identity.
            f = QTransform(arg(0, 1), arg(1, 0), arg(2, 0), arg(3, 1), arg(4, 0), arg(5, 0));
        } else if (name.startsWith(QLatin1String("translate"))) {
            f = QTransform::fromTranslate(arg(0, 0), arg(1, 0));
        } else if (name.startsWith(QLatin1String("scale"))) {
            // A single factor serves both axes: "scale(2)" doubles x and y.
            const double sx = arg(0, 1);
            f = QTransform::fromScale(sx, arg(1, float(sx)));
        } else if (name.startsWith(QLatin1String("skewX"))) {
            f = QTransform(1, 0, std::tan(arg(0, 0) * kDegree), 1, 0, 0);
        } else if (name.startsWith(QLatin1String("skewY"))) {
            f = QTransform(1, std::tan(arg(0, 0) * kDegree), 0, 1, 0, 0);
        } else if (name.startsWith(QLatin1String("rotate"))) {
            // QTransform multiplies points as row vectors, which puts sin in the first row. An
            // angle of 90 turns (1,0) into (0,1).
            const double a = arg(0, 0) * kDegree;
            const QTransform r(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
            // With a centre, the point is moved so that the centre lies at the origin, turned, and
            // moved back: "rotate(90,10,0)" leaves (10,0) in place and takes (20,0) to (10,10).
            const double cx = arg(1, 0), cy = arg(2, 0);
            if (cx != 0 || cy != 0)
                f = QTransform::fromTranslate(-cx, -cy) * r * QTransform::fromTranslate(cx, cy);
            else
                f = r;
        } else {
            // An unknown function is skipped and leaves the result as it was; the functions after
            // it still count.
            continue;
        }
        // The function read last acts first on a point.
        t = f * t;
    }
    return t;
}

// Written as a single matrix in the argument order that transformFromString reads. The separate
// functions of the source text are lost, and %g keeps six significant digits.
QString WKXAttributeFormatter::stringFromTransform(const QTransform& t)
{
    return QString::asprintf("matrix(%g,%g,%g,%g,%g,%g)", float(t.m11()), float(t.m12()), float(t.m21()),
                             float(t.m22()), float(t.dx()), float(t.dy()));
}

// At most one quote is taken off each end, so "'Arial','Times'" gives Arial and Times. The end is
// tested after the start was removed, so a part that is a lone quote becomes empty. An empty text
// gives a list with one empty entry.
QStringList WKXAttributeFormatter::stringArrayFromString(const QString& text)
{
    QStringList out;
    for (QString part : text.split(u',')) {
        if (part.startsWith(u'\''))
            part.remove(0, 1);
        if (part.endsWith(u'\''))
            part.chop(1);
        out.append(part);
    }
    return out;
}

// No list gives no text, an empty list an empty text. Each entry is put in single quotes, the form
// that stringArrayFromString strips again.
std::optional<QString> WKXAttributeFormatter::stringFromStringArray(const std::optional<QStringList>& list)
{
    if (!list)
        return std::nullopt;
    QString s;
    for (const QString& t : *list)
        s += QStringLiteral("'%1',").arg(t);
    s.chop(1);
    return s;
}

// ---- text enumerations --------------------------------------------------------------------------

int WKXAttributeFormatter::fontStyleFromString(QStringView t) { return match(t, { "normal", "italic" }); }
std::optional<QString> WKXAttributeFormatter::stringFromFontStyle(int v) { return pick(v, { "normal", "italic" }); }
int WKXAttributeFormatter::fontVariantFromString(QStringView t) { return match(t, { "normal", "small-caps" }); }
std::optional<QString> WKXAttributeFormatter::stringFromFontVariant(int v) { return pick(v, { "normal", "small-caps" }); }
int WKXAttributeFormatter::fontWeightFromString(QStringView t) { return match(t, { "normal", "bold" }); }
std::optional<QString> WKXAttributeFormatter::stringFromFontWeight(int v) { return pick(v, { "normal", "bold" }); }
int WKXAttributeFormatter::fontStretchFromString(QStringView t)
{
    return match(t, { "normal", "narrower", "condensed", "expanded" });
}
std::optional<QString> WKXAttributeFormatter::stringFromFontStretch(int v)
{
    return pick(v, { "normal", "narrower", "condensed", "expanded" });
}
// "left" is not in the table because it is the default: "right" gives 2, "center" 3, anything else
// 1. stringFromTextAlign lists all three words from 1, so the numbers agree.
int WKXAttributeFormatter::textAlignFromString(QStringView t) { return match(t, { "right", "center" }, 1, 2); }
std::optional<QString> WKXAttributeFormatter::stringFromTextAlign(int v) { return pick(v, { "left", "right", "center" }); }
// Built like textAlignFromString: "top" and unknown words give 1, "middle" 2, "bottom" 3.
int WKXAttributeFormatter::textVerticalAlignFromString(QStringView t) { return match(t, { "middle", "bottom" }, 1, 2); }
std::optional<QString> WKXAttributeFormatter::stringFromTextVerticalAlign(int v)
{
    return pick(v, { "top", "middle", "bottom" });
}
int WKXAttributeFormatter::textWritingModeFromString(QStringView t) { return t == QLatin1String("tb-rl") ? 2 : 1; }
std::optional<QString> WKXAttributeFormatter::stringFromWrithingMode(int v) { return pick(v, { "lr-tb", "tb-rl" }); }
// "none" and unknown words both give 0, which is why the writer's table starts at 0 with "none".
int WKXAttributeFormatter::textCircularFromString(QStringView t) { return match(t, { "clockwise", "reverse" }); }
std::optional<QString> WKXAttributeFormatter::stringFromTextCircular(int v)
{
    return pick(v, { "none", "clockwise", "reverse" }, 0);
}

// The effects are bits that can be combined: "outline,shadow" gives 1 | 2 = 3. Unknown parts are
// ignored and a repeated word changes nothing. Parts are compared untrimmed, so a space after the
// comma keeps a word from matching.
int WKXAttributeFormatter::textEffectFromString(const QString& text)
{
    int v = 0;
    for (const QString& part : text.split(u',')) {
        if (part == QLatin1String("outline"))
            v |= 1;
        else if (part == QLatin1String("shadow"))
            v |= 2;
    }
    return v;
}

// The order is fixed, outline before shadow, whatever order was read. With neither bit set there
// is no text, and other bits are ignored.
std::optional<QString> WKXAttributeFormatter::stringFromTextEffect(int value)
{
    QString s;
    if (value & 1)
        s += QLatin1String("outline,");
    if (value & 2)
        s += QLatin1String("shadow,");
    if (s.isEmpty())
        return std::nullopt;
    s.chop(1);
    return s;
}

// ---- files and pictures -------------------------------------------------------------------------

std::optional<QString> WKXAttributeFormatter::getFullPathFromString(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    static const QString kLocalHost = QStringLiteral("file://localhost");
    if (text->startsWith(kLocalHost))
        return QUrl::fromPercentEncoding(text->mid(kLocalHost.size()).toUtf8());
    if (QDir::isAbsolutePath(*text))
        return *text;
    return WKXReferenceScope::currentBaseFolder() + u'/' + *text;
}

bool WKXAttributeFormatter::isInlinePicture(const QString& text)
{
    return text.startsWith(QLatin1String("data:image/png;base64,")) || text.startsWith(QLatin1String("data:image/jpeg;base64,"));
}

bool WKXAttributeFormatter::bitmapImageRep(QImage* place, const QString& text, qint64 maxPixels)
{
    if (!place)
        return false;
    // A caller can lower the limit but not raise it above kMaxPicturePixels.
    maxPixels = std::min(maxPixels, kMaxPicturePixels);
    // Inline data sets `place` in every case, to a null image when it is too long or can't be
    // decoded. For files `place` changes only on success, so a picture already there survives a
    // failed read.
    if (isInlinePicture(text)) {
        const qsizetype prefix = text.indexOf(u',') + 1;
        if (text.size() - prefix <= kMaxDataURILength)
            *place = decodePicture(NSDataExtention::dataWithBase64String(QStringView(text).mid(prefix)), maxPixels);
        else
            *place = QImage();
        return false;
    }
    const std::optional<QString> path = getFullPathFromString(text);
    // Asked before anything touches the file. The result is still true, because the text does name
    // a file.
    if (!path || !WKXReferenceScope::mayRead(*path))
        return true;
    // This reader gets the first try; only when it gives no picture is the file opened as an
    // ordinary image.
    QImage picture = CGImageUtility::newCGImageFromTSX(*path);
    if (picture.isNull()) {
        // The size from the file's header: nothing is decoded that would not be kept.
        const qint64 pixels = pixelsOf(platform::PictureReader(*path).size());
        if (pixels > 0 && pixels <= maxPixels)
            picture = CGImageUtility::newCGImageAtPath(*path, nullptr);
    }
    // The size is checked again because a picture from newCGImageFromTSX has not been through the
    // header check above.
    if (!picture.isNull() && pixelsOf(picture.size()) <= maxPixels)
        *place = std::move(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return true;
}
