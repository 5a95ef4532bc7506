/*
 * Turns the slices declared by the design pages and the dates of the images into time scales for
 * the layouter. createLayoutInfo drives the work: it reads the layout document, has sliceRanges
 * collect one index range per scale name, finds the earliest and latest image date, and passes all
 * of it to withTimeScales. That function divides the span of dates by the number of slices and
 * writes each scale's base time and slice length, the latter split into calendar parts by
 * sliceAttributes. The static helpers keep no state; the object contributes only its project
 * folder and its choice of designs.
 */
#include "workdocs/manager/TimeSliceWorkManager.h"

#include "common/util/FileUtility.h"
#include "platform/xml/NSXMLDocument.h"
#include "platform/xml/XPath.h"

#include <QDir>

#include <limits>

using platform::NSXMLDocument;
using platform::NSXMLElement;
using platform::XPath;

namespace {

constexpr qint64 kDay = 86400;

// Gives `missing` when the attribute is absent, empty or not a whole number, so a caller cannot
// tell these cases apart.
qint64 attributeNumber(const NSXMLElement& element, const char* name, qint64 missing)
{
    const QString text = element.attribute(QLatin1String(name));
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : missing;
}

NSXMLElement* addElement(NSXMLElement* parent, const char* name)
{
    return static_cast<NSXMLElement*>(parent->addChild(std::make_unique<NSXMLElement>(QLatin1String(name))));
}

} // namespace

QHash<QString, TimeSliceWorkManager::Range> TimeSliceWorkManager::sliceRanges(const QStringList& designs,
                                                                             Designs which)
{
    QHash<QString, Range> ranges;
    // With FirstOnly just the first design is looked at; if that one does not parse, no later
    // design takes its place and the result is empty.
    const qsizetype count = which == Designs::FirstOnly ? qMin<qsizetype>(1, designs.size()) : designs.size();
    for (qsizetype i = 0; i < count; ++i) {
        const auto doc = NSXMLDocument::fromData(designs[i].toUtf8());
        if (!doc)
            continue;
        const auto slices = XPath::nodesForXPath(
            doc.get(), QStringLiteral("/wkx/child::*/page/tqv:tqvPage/tqv:entry/tqv:order/tqv:timesliceList/tqv:timeslice"));
        for (const platform::NSXMLNode* node : slices) {
            if (!node->isElement())
                continue;
            const auto& slice = static_cast<const NSXMLElement&>(*node);
            QString base = slice.attribute(QStringLiteral("base"));
            // An absent base and "default" in any letter case share the empty key, the unnamed
            // scale.
            if (base.isNull() || base.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0)
                base.clear();
            // A slice without numbers counts as index 0 with length 1.
            const qint64 from = attributeNumber(slice, "from", 0);
            const qint64 len = attributeNumber(slice, "len", 1);
            auto it = ranges.find(base);
            // The inverted start range lets the first slice set both bounds through qMin and qMax.
            // Slices from 0 with length 2 and from 3 with length 1 give first 0 and end 4; the gap
            // at 2 still counts.
            if (it == ranges.end())
                it = ranges.insert(base, Range { std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() });
            it->first = qMin(it->first, from);
            it->end = qMax(it->end, from + len);
        }
    }
    return ranges;
}

// Peels off the largest unit first and skips zero parts. For 100000 seconds: one day leaves 13600,
// 3 hours leave 2800, and that is 46 minutes and 40 seconds.
QList<QPair<QString, QString>> TimeSliceWorkManager::sliceAttributes(qint64 w)
{
    QList<QPair<QString, QString>> out;
    auto put = [&](const char* name, qint64 value) { out.append({ QLatin1String(name), QString::number(value) }); };
    if (w >= 365 * kDay)
        put("year", w / (365 * kDay));
    const qint64 d = (w / kDay) % 365;
    // The remainder of a 365-day year can reach 364 days, which gives month 12 and day 4.
    const qint64 months = d / 30;
    if (d >= 30)
        put("month", months);
    if (const qint64 days = d - 30 * months; days > 0)
        put("day", days);
    const qint64 s = w % kDay;
    if (s >= 3600)
        put("hour", s / 3600);
    const qint64 r = s % 3600;
    if (r >= 60)
        put("minute", r / 60);
    if (r % 60 > 0)
        put("second", r % 60);
    return out;
}

std::optional<QString> TimeSliceWorkManager::withTimeScales(const QString& layoutInfo, const QHash<QString, Range>& ranges,
                                                            const QDateTime& earliest, const QDateTime& latest)
{
    const auto doc = NSXMLDocument::fromData(layoutInfo.toUtf8());
    NSXMLElement* root = doc ? doc->rootElement() : nullptr;
    if (!root)
        return std::nullopt;
    // Runs backwards because removing a child shifts the indexes of those after it.
    for (int i = root->childCount() - 1; i >= 0; --i) {
        const platform::NSXMLNode* child = root->childAt(i);
        if (child->isElement() && static_cast<const NSXMLElement*>(child)->name() == QLatin1String("timescaleList"))
            root->removeChildAt(i);
    }
    NSXMLElement* list = addElement(root, "timescaleList");
    const qint64 span = earliest.secsTo(latest);
    for (auto it = ranges.cbegin(); it != ranges.cend(); ++it) {
        const qint64 slices = it->end - it->first;
        // Whole seconds only, the remainder of the division is dropped; a range of no slices takes
        // the whole span as one slice.
        const qint64 w = slices != 0 ? span / slices : span;
        // Moves the base back so that slice `first`, not slice 0, begins at the earliest image.
        // With a span of 8000 seconds and a range from 2 to 6, w is 2000 and the base lies 4000
        // seconds before the earliest date.
        const QDateTime base = earliest.addSecs(-it->first * w).toLocalTime();
        NSXMLElement* scale = addElement(list, "timescale");
        if (!it.key().isEmpty())
            scale->setAttribute(QStringLiteral("id"), it.key());
        NSXMLElement* baseTime = addElement(addElement(scale, "basetime"), "dateTime");
        const QDate date = base.date();
        const QTime time = base.time();
        baseTime->setAttribute(QStringLiteral("year"), QString::number(date.year()));
        baseTime->setAttribute(QStringLiteral("month"), QString::number(date.month()));
        baseTime->setAttribute(QStringLiteral("day"), QString::number(date.day()));
        baseTime->setAttribute(QStringLiteral("hour"), QString::number(time.hour()));
        baseTime->setAttribute(QStringLiteral("minute"), QString::number(time.minute()));
        baseTime->setAttribute(QStringLiteral("second"), QString::number(time.second()));
        NSXMLElement* slice = addElement(addElement(scale, "slice"), "dateTime");
        for (const auto& [name, value] : sliceAttributes(w))
            slice->setAttribute(name, value);
    }
    return doc->xmlString();
}

std::optional<QString> TimeSliceWorkManager::createLayoutInfo(const QStringList& designList, const QStringList& images)
{
    const QString path = QDir(projectFolderPath()).filePath(QStringLiteral("work/layoutinfo.xml"));
    const auto doc = NSXMLDocument::fromFile(path);
    if (!doc)
        return std::nullopt;
    // Serves as the result of each early exit below and as the input that withTimeScales parses
    // again.
    const QString unchanged = doc->xmlString();
    if (designList.isEmpty() || images.isEmpty())
        return unchanged;
    const QHash<QString, Range> ranges = sliceRanges(designList, m_designs);
    if (ranges.isEmpty())
        return unchanged;
    // Images without a date (gone meanwhile) are left out of the span; with none dated the
    // layout information stays as it is.
    QDateTime earliest, latest;
    for (const QString& image : images) {
        const auto info = FileUtility::getFileInformationDictionary(image);
        const QDateTime date = info ? info->value(QStringLiteral("fileDateTime")).toDateTime() : QDateTime();
        if (!date.isValid())
            continue;
        if (!earliest.isValid() || date < earliest)
            earliest = date;
        if (!latest.isValid() || date > latest)
            latest = date;
    }
    if (!earliest.isValid())
        return unchanged;
    return withTimeScales(unchanged, ranges, earliest, latest).value_or(unchanged);
}
