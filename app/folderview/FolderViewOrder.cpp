/*
 * Orders files by reducing each path and date to a key once and then comparing keys, so that a
 * sort need not fold names or convert dates per comparison. The key form of compare holds the
 * rules; the path form builds two keys and calls it. Comparison falls through stages, from the one
 * the type asks for to the name and then the extension, until one decides. The zoom functions at
 * the end are independent of this and keep no state.
 */
#include "app/folderview/FolderViewOrder.h"

#include "app/tree/NaturalNameOrder.h"

#include <algorithm>
#include <cmath>

namespace {

int sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Views into the path: a key costs its two folded strings and nothing more.
QStringView nameOf(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so the view starts at 0 and takes the whole text. The
    // path must outlive the view.
    return QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QStringView extensionOf(QStringView name)
{
    // A dot at position 0 starts no extension: ".profile" is all base name, while "a.tar.gz"
    // splits into "a.tar" and "gz".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QStringView();
}

QStringView baseNameOf(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// Keys are case-folded already: the natural comparison of them ignores case.
int compareText(const QString& a, const QString& b)
{
    // An empty text on either side decides nothing, so a file without extension passes to the next
    // stage of compare.
    if (a.isEmpty() || b.isEmpty())
        return 0;
    return sign(NaturalNameOrder::compareKeys(a, b));
}

// Whether ASCII `text` case-folds to `folded` (false for any other text: it is folded anew).
bool foldsTo(QStringView text, const QString& folded)
{
    if (folded.isNull() || text.size() != folded.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x80)
            return false;
        const char16_t lower = unit >= 'A' && unit <= 'Z' ? char16_t(unit + ('a' - 'A')) : unit;
        if (lower != folded[i].unicode())
            return false;
    }
    return true;
}

} // namespace

FolderViewOrder::Key FolderViewOrder::keyOf(const QString& path, const QDateTime& date, const Key* neighbour)
{
    const QStringView name = nameOf(path);
    const QStringView extension = extensionOf(name);
    // Reusing the neighbour's string shares its data through QString's implicit sharing instead of
    // allocating another.
    Key key { baseNameOf(name).toString().toCaseFolded(),
              neighbour && foldsTo(extension, neighbour->extension) ? neighbour->extension : extension.toString().toCaseFolded(),
              QString() };
    key.collatedBaseName = NaturalNameOrder::collationKey(key.baseName);
    key.setDate(date);
    return key;
}

void FolderViewOrder::Key::setDate(const QDateTime& value)
{
    hasDate = value.isValid();
    date = hasDate ? value.toMSecsSinceEpoch() : 0;
}

int FolderViewOrder::compare(const Key& a, const Key& b, int type, int direction)
{
    int result = 0;
    if (type >= kDate && type <= kName) {
        if (type == kKind)
            result = compareText(a.extension, b.extension);
        if (result == 0 && type != kName && a.hasDate && b.hasDate && a.date != b.date)
            result = a.date < b.date ? -1 : 1;
        if (result == 0) {
            // Plain comparison of the collation keys where both have one: many times cheaper.
            if (!a.collatedBaseName.isNull() && !b.collatedBaseName.isNull())
                result = a.baseName.isEmpty() || b.baseName.isEmpty() ? 0 : sign(a.collatedBaseName.compare(b.collatedBaseName));
            else
                result = compareText(a.baseName, b.baseName);
        }
        if (result == 0)
            result = compareText(a.extension, b.extension);
    }
    return direction == kDescending ? -result : result;
}

int FolderViewOrder::compare(const QString& path1, const QDateTime& date1, const QString& path2, const QDateTime& date2,
                             int type, int direction)
{
    return compare(keyOf(path1, date1), keyOf(path2, date2), type, direction);
}

double FolderViewOrder::zoomInValue(double value, double maximum)
{
    const double a = value * 10.0;
    // The tolerance keeps a product just above a whole number from being rounded up. 0.5 gives 5,
    // which is odd, becomes 7 and then 6, so 0.6; 0.4 lies on a step and goes from 4 to 6; 0.55
    // rounds up to 6 and stays there.
    long b = long(std::ceil(a - 1e-9));
    if (b == 0 || b % 2 != 0 || std::abs(a / double(b) - 1.0) < 1e-9) {
        b += 2;
        if (b % 2 != 0)
            b -= 1;
    }
    return std::min(double(b) / 10.0, maximum);
}

double FolderViewOrder::zoomOutValue(double value, double minimum)
{
    const double a = value * 10.0;
    // Here the tolerance guards a product just below a whole number: 0.6 goes from 6 to 4, and
    // 0.45 rounds down to 4 and stays.
    long b = long(std::floor(a + 1e-9));
    if (b == 0 || b % 2 != 0 || std::abs(a / double(b) - 1.0) < 1e-9) {
        b -= 2;
        if (b % 2 == 1)
            b += 1;
    }
    return std::max(double(b) / 10.0, minimum);
}

double FolderViewOrder::scaleForZoom(double value, double padding)
{
    // Slider value 0 gives scale 1. With padding 8, value 1 doubles the picture from 72 to 144,
    // and 152 / 80 gives 1.9.
    return (std::pow(2.0, value) * 72.0 + padding) / (padding + 72.0);
}
