// The elements through which person groups, time scales and capture dates reach the layout
// engine, and whether a layout asks for persons or time slices at all.
#include "templates/utility/TemplateUtility.h"

#include "templates/utility/TemplateXML.h"

using platform::NSXMLElement;

namespace {

// Fields that are 0 are left out of a time scale's dates.
std::unique_ptr<NSXMLElement> dateTimeElement(const TimeFormat& t)
{
    auto e = std::make_unique<NSXMLElement>(QStringLiteral("dateTime"));
    const std::pair<const char*, quint32> fields[] = { { "year", t.year() }, { "month", t.month() },
                                                       { "day", t.day() },   { "hour", t.hour() },
                                                       { "minute", t.minute() }, { "second", t.second() } };
    for (const auto& [name, value] : fields)
        if (value != 0)
            e->setAttribute(QLatin1String(name), QString::number(value));
    return e;
}

bool containsElementNamed(const QString& path, const QString& name)
{
    // An unreadable file gives false, just like a file without the element, so callers cannot tell
    // the two cases apart.
    auto doc = TemplateXML::read(path);
    if (!doc)
        return false;
    bool found = false;
    TemplateXML::forEachElementBelowRoot(*doc, [&](NSXMLElement* e) {
        // The flag is set again at each visited element, so the walk has to stop at the first
        // match; one more step would overwrite true with false.
        found = e->name() == name;
        return !found;
    });
    return found;
}

} // namespace

bool TemplateUtility::hasPersonOrTimesliceInfo(const QString& path)
{
    // Each name costs its own read and walk of the file; the second is made only when no person
    // list was found.
    return containsElementNamed(path, QStringLiteral("tqv:personList"))
           || containsElementNamed(path, QStringLiteral("tqv:timesliceList"));
}

// Collects the persons whose group id equals groupId, in list order. Null when there are none,
// which lets createLayoutInfoXml leave the group out instead of writing an empty one.
std::unique_ptr<NSXMLElement> TemplateUtility::createPersonGroupInfo(const QString& groupId,
                                                                    const PersonGroupInfo& personGroupInfo)
{
    std::unique_ptr<NSXMLElement> group;
    const QStringList& ids = personGroupInfo.personGroupIds();
    for (int i = 0; i < ids.size(); ++i) {
        if (ids[i] != groupId)
            continue;
        if (!group) {
            group = std::make_unique<NSXMLElement>(QStringLiteral("personGroup"));
            if (!groupId.isEmpty())
                group->setAttribute(QStringLiteral("id"), groupId);
        }
        // Group ids and person infos are parallel lists: the id at index i belongs to the person
        // at index i, so both must have the same length and order.
        const PersonInfo& person = personGroupInfo.personInfos()[i];
        auto entry = std::make_unique<NSXMLElement>(QStringLiteral("personEntry"));
        entry->setAttribute(QStringLiteral("id"), QString::number(person.personId()));
        // A weight of 0 is expressed by the missing attribute.
        if (person.weight() != 0)
            entry->setAttribute(QStringLiteral("weight"), QString::number(person.weight()));
        group->addChild(std::move(entry));
    }
    return group;
}

std::unique_ptr<NSXMLElement> TemplateUtility::createTimeScaleInfo(const QString& timescaleId, const TimeInfo& timeInfo)
{
    auto scale = std::make_unique<NSXMLElement>(QStringLiteral("timescale"));
    const int at = timeInfo.timescaleIds().indexOf(timescaleId);
    // An unknown id still gives an element, bare and without an id, so the caller can add the
    // result without a null check.
    if (at < 0)
        return scale;
    if (!timescaleId.isEmpty())
        scale->setAttribute(QStringLiteral("id"), timescaleId);
    auto base = std::make_unique<NSXMLElement>(QStringLiteral("basetime"));
    // The index found among the ids also selects the base time and the slice, so the three lists
    // of the time info must stay aligned. With a repeated id the first one counts.
    base->addChild(dateTimeElement(timeInfo.basetimes()[at]));
    scale->addChild(std::move(base));
    auto slice = std::make_unique<NSXMLElement>(QStringLiteral("slice"));
    slice->addChild(dateTimeElement(timeInfo.slices()[at]));
    scale->addChild(std::move(slice));
    return scale;
}

std::unique_ptr<NSXMLElement> TemplateUtility::createCapturedDateInfo(const QDateTime& date)
{
    if (!date.isValid())
        return nullptr;
    // The fields are those of the local clock: 23:30 UTC becomes 8:30 of the following day where
    // the zone is nine hours ahead.
    const QDateTime local = date.toLocalTime();
    auto e = std::make_unique<NSXMLElement>(QStringLiteral("dateTime"));
    const std::pair<const char*, int> fields[] = { { "year", local.date().year() },  { "month", local.date().month() },
                                                   { "day", local.date().day() },    { "hour", local.time().hour() },
                                                   { "minute", local.time().minute() }, { "second", local.time().second() } };
    // Zeros are written here, unlike in dateTimeElement, so midnight appears as hour 0, minute 0,
    // second 0.
    for (const auto& [name, value] : fields)
        e->setAttribute(QLatin1String(name), QString::number(value));
    auto captured = std::make_unique<NSXMLElement>(QStringLiteral("capturedDate"));
    captured->addChild(std::move(e));
    return captured;
}
