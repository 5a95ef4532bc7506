/*
 * Turns the scenario XML file into a list of ScenarioSettings records in the order they should be
 * tried. The loader opens the document, hands each scenario element to a reader that walks its
 * children by tag name, and mixes and sorts the result before the caller sees it. Codes stay plain
 * numbers or text, and an unreadable number becomes 0 instead of an error. No state is kept
 * between calls, so each load reads the file afresh.
 */
#include "addons/presentation/ScenarioSettings.h"

#include "addons/presentation/ScenarioDefine.h"

#include "platform/xml/XmlDocument.h"

#include <QFileInfo>

namespace {

// An integer read the way the file's writers expect: leading digits, anything else 0.
unsigned unsignedOf(const QString& text)
{
    const std::optional<qlonglong> value = ScenarioDefine::leadingInteger(text);
    // A negative number counts as unreadable: converted straight to unsigned, -1 would turn into
    // 4294967295.
    if (!value || *value < 0)
        return 0;
    // Capped before narrowing: 4294967296 would otherwise wrap round to 0, but comes out as
    // 4294967295.
    return unsigned(std::min<qlonglong>(*value, 0xFFFFFFFFLL));
}

// A region that ends up without any PrintSize keeps an empty list, which
// ScenarioTemplateChoice::getTemplateFilePath takes to mean that every paper is allowed, not none.
ScenarioRegion readRegion(const platform::XmlElement& element)
{
    ScenarioRegion region;
    region.regionName = element.attribute(QStringLiteral("regionName"));
    // With several size lists the last one wins.
    for (const platform::XmlElement& sizes : element.children(QStringLiteral("PrintSizeSettings"))) {
        region.printSizeSettings.clear();
        for (const platform::XmlElement& size : sizes.children(QStringLiteral("PrintSize")))
            region.printSizeSettings.append({size.attribute(QStringLiteral("size")),
                                             size.attribute(QStringLiteral("orientation"))});
    }
    return region;
}

// One pass over the children in file order: unknown tags are skipped, absent ones leave the
// field's default, and a repeated tag overwrites the earlier value.
ScenarioSettings readScenario(const platform::XmlElement& element)
{
    ScenarioSettings s;
    for (const platform::XmlElement& child : element.children()) {
        const QString name = child.name();
        const QString text = child.text();
        if (name == u"ScenarioId")
            s.scenarioId = text;
        else if (name == u"Priority")
            s.priority = unsignedOf(text);
        else if (name == u"ArtifactType")
            s.artifactType = unsignedOf(text);
        else if (name == u"CalendarType")
            s.calendarType = unsignedOf(text);
        else if (name == u"ProposedTarget")
            s.proposedTarget = unsignedOf(text);
        else if (name == u"TargetPerson")
            s.targetPerson = text;
        else if (name == u"AgeBoundary")
            s.ageBoundary = text;
        else if (name == u"AgeLimit")
            s.ageLimit = text;
        else if (name == u"TargetEventDB")
            s.targetEventDB = unsignedOf(text);
        else if (name == u"TargetEvent")
            s.targetEvent = text;
        else if (name == u"TargetEventSub")
            s.targetEventSub = text;
        else if (name == u"EventTrigger")
            s.eventTrigger = unsignedOf(text);
        else if (name == u"TargetFamilyType")
            s.targetFamilyType = text;
        else if (name == u"ProposalPeriod")
            s.proposalPeriod = text;
        else if (name == u"UsingPhotosLimit")
            s.usingPhotosLimit = unsignedOf(text);
        else if (name == u"ConditionSettings") {
            // Emptied first, so that a second ConditionSettings block replaces the first instead
            // of adding to it; the two list blocks below work the same way.
            s.conditionSettings.clear();
            for (const platform::XmlElement& c : child.children(QStringLiteral("Condition")))
                s.conditionSettings.append({unsignedOf(c.attribute(QStringLiteral("id"))), c.text()});
        } else if (name == u"PrintSettings") {
            s.printSettings.clear();
            for (const platform::XmlElement& r : child.children(QStringLiteral("Region")))
                s.printSettings.append(readRegion(r));
        } else if (name == u"BaseDateSettings") {
            s.baseDateSettings.clear();
            for (const platform::XmlElement& b : child.children(QStringLiteral("BaseDateInfo"))) {
                // baseDate is not read from the file and stays an invalid QDateTime here.
                ScenarioBaseDateInfo info;
                info.condition = b.attribute(QStringLiteral("condition"));
                info.year = unsignedOf(b.attribute(QStringLiteral("year")));
                info.month = unsignedOf(b.attribute(QStringLiteral("month")));
                info.day = unsignedOf(b.attribute(QStringLiteral("day")));
                s.baseDateSettings.append(info);
            }
        }
    }
    return s;
}

} // namespace

quint32 ScenarioSettingMain::loadScenarioSettings(const QString& path, QList<ScenarioSettings>* scenarios)
{
    // Cleared ahead of the early returns, so a failed load cannot leave the caller holding old
    // scenarios.
    scenarios->clear();
    if (!QFileInfo(path).isFile())
        return kNoScenarioFile;
    const auto document = platform::XmlDocument::readFile(path, platform::XmlDocument::Repair::UnclosedElements);
    if (!document || !document->root())
        return 0;
    QList<ScenarioSettings> list;
    for (const platform::XmlElement& element : document->root().children(QStringLiteral("ScenarioSettings")))
        list.append(readScenario(element));
    // The shuffle must come before the sort, and the sort must be stable, so that equal priorities
    // keep their random order. Priorities 2, 1, 1 give the two 1s first, in either order, and then
    // the 2.
    list = shuffle(list);
    std::stable_sort(list.begin(), list.end(),
                     [](const ScenarioSettings& a, const ScenarioSettings& b) { return a.priority < b.priority; });
    *scenarios = list;
    return 0;
}
