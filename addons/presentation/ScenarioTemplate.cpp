/*
 * Picks the theme page for a proposal by narrowing a list of candidates. Themes come from the
 * add-on folder and the user's download folder, and each usable layout of a matching theme becomes
 * one candidate. Candidates with more image slots than there are photos are dropped, then those on
 * paper the region does not list, and one of the rest is drawn at random. For calendars the slot
 * count is scaled to the whole period, so the period length affects the first filter too. No state
 * is kept here between calls.
 */
#include "addons/presentation/ScenarioTemplate.h"

#include "addons/presentation/ScenarioDefine.h"
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <ctime>

// A kind that is neither collage nor card counts as a calendar. category() falls back the same
// way, and the two must agree, because getTemplateFilePath searches this folder for themes of that
// category.
QString ScenarioTemplateChoice::addOnFolderName(int artifactType)
{
    switch (artifactType) {
    case ScenarioDefine::kCollage: return QStringLiteral("CollagePrint");
    case ScenarioDefine::kCard: return QStringLiteral("CardPrint");
    default: return QStringLiteral("CalendarPrint");
    }
}

QString ScenarioTemplateChoice::category(int artifactType)
{
    switch (artifactType) {
    case ScenarioDefine::kCollage: return QStringLiteral("COLLAGE");
    case ScenarioDefine::kCard: return QStringLiteral("CARD");
    default: return QStringLiteral("CALENDAR");
    }
}

// For "S/template/T.lmq/template/wkx/p" the three steps give "S/template/T.lmq/template/wkx", then
// "S/template/T.lmq/template", then "S/template/T.lmq". This matches the path built in
// createTemplateInfo, so a change to that layout must change the count here.
QString ScenarioTemplateChoice::themeFolderOfPage(const QString& pagePath)
{
    // Cleaned first, so that a doubled or trailing slash does not throw off the count of levels.
    QString folder = QDir::cleanPath(pagePath);
    for (int i = 0; i < 3; ++i)
        folder = QFileInfo(folder).path();
    return folder;
}

// 0 stands for a theme that cannot be read or a sub-category not listed here. createTemplateInfo
// tests for it before dividing by the result.
unsigned ScenarioTemplateChoice::getCalendarMonthPerPage(const QString& pagePath)
{
    ThemeUtility themes;
    const auto theme = themes.getThemeFromDirectory(themeFolderOfPage(pagePath));
    if (!theme)
        return 0;
    const QString sub = theme->value(QStringLiteral("type")).toMap().value(QStringLiteral("subCategory")).toString();
    if (sub == u"Cal_1M")
        return 1;
    if (sub == u"Cal_2M")
        return 2;
    if (sub == u"Cal_6M")
        return 6;
    if (sub == u"Cal_12M")
        return 12;
    return 0;
}

QList<ScenarioTemplate> ScenarioTemplateChoice::createTemplateInfo(const QString& source,
                                                                   const ScenarioSettings& settings,
                                                                   const QString& wantedCategory)
{
    QList<ScenarioTemplate> out;
    // A source folder that does not exist simply adds no candidates.
    if (!QFileInfo(source).isDir())
        return out;
    ThemeUtility themes;
    const auto list = themes.getThemeList({source});
    if (!list)
        return out;
    const int artifact = ScenarioDefine::getArtifactType(settings.artifactType);
    const unsigned span = getCreateCalendarPeriod(artifact, ScenarioDefine::getCalendarType(settings.calendarType));
    for (const QVariantMap& theme : *list) {
        const QVariantMap type = theme.value(QStringLiteral("type")).toMap();
        // A theme lacking one of these keys is passed over; the values themselves are tested
        // further down.
        if (!theme.contains(QStringLiteral("scenarioIDList")) || !type.contains(QStringLiteral("category"))
            || !type.contains(QStringLiteral("contents")))
            continue;
        if (!theme.value(QStringLiteral("scenarioIDList")).toStringList().contains(settings.scenarioId))
            continue;
        if (type.value(QStringLiteral("category")).toString().compare(wantedCategory, Qt::CaseInsensitive) != 0)
            continue;
        const QString themeId = theme.value(QStringLiteral("themeExInfo")).toMap().value(QStringLiteral("ID")).toString();
        // The page path is built from the theme id: only a plain name stays inside the source.
        if (themeId.isEmpty() || themeId.contains(u'/') || themeId == u".." || themeId == u".")
            continue;
        for (const QVariant& paperValue : theme.value(QStringLiteral("paperInfoList")).toList()) {
            const QVariantMap paper = paperValue.toMap();
            for (const QVariant& layoutValue : paper.value(QStringLiteral("layoutList")).toList()) {
                const QString layout = layoutValue.toMap().value(QStringLiteral("LayoutFile")).toString();
                // A slash in the layout name would add a level to the path, and themeFolderOfPage
                // counts on exactly three.
                if (layout.isEmpty() || layout.contains(u'/'))
                    continue;
                ScenarioTemplate t;
                t.themeId = themeId;
                t.language = theme.value(QStringLiteral("language")).toString();
                t.contents = type.value(QStringLiteral("contents")).toString();
                t.scenarioId = settings.scenarioId;
                t.paperSize = paper.value(QStringLiteral("paperSize")).toString();
                t.paperOrientation = paper.value(QStringLiteral("paperOrientation")).toString();
                t.wkxFileName = QStringLiteral("%1/template/%2.lmq/template/wkx/%3").arg(source, themeId, layout);
                t.slotCount = TemplateUtility::getAllPageImageSlotCount(t.wkxFileName);
                // Scales the file's slots to the whole calendar: 12 months on 2-month pages with 3
                // slots need 12 / 2 * 3 = 18 photos. The division comes first and drops the
                // remainder, so a 1-month calendar on a 6-month page gets 0. With an unknown page
                // length the file's own count stays.
                if (artifact == ScenarioDefine::kCalendar) {
                    if (const unsigned months = getCalendarMonthPerPage(t.wkxFileName))
                        t.slotCount = span / months * t.slotCount;
                }
                out.append(t);
            }
        }
    }
    return out;
}

// The photo filter runs before the region filter, so kNoPageForRegion means that pages suited to
// the photos exist but none of them fits the region. If the photo filter leaves nothing, the
// result is 0 with an empty path, and callers have to check the path as well as the code.
quint32 ScenarioTemplateChoice::getTemplateFilePath(const ScenarioSettings& settings, unsigned fileCount,
                                                    const QString& region, const QString& addOnPath,
                                                    const QString& userDownloadPath, QString* path)
{
    path->clear();
    const int artifact = ScenarioDefine::getArtifactType(settings.artifactType);
    const QString folder = addOnFolderName(artifact);
    const QString wanted = category(artifact);
    QList<ScenarioTemplate> candidates;
    for (const QString& root : {addOnPath, userDownloadPath}) {
        // An empty root is skipped, since it would otherwise make a path such as "/CardPrint" at
        // the top of the file system.
        if (!root.isEmpty())
            candidates += createTemplateInfo(root + QLatin1Char('/') + folder, settings, wanted);
    }
    // Proposals made without photos skip this filter, so pages with 0 slots stay available to
    // them.
    if (ScenarioDefine::getProposedTarget(settings.proposedTarget) != ScenarioDefine::kNoImage) {
        QList<ScenarioTemplate> roomy;
        for (const ScenarioTemplate& t : std::as_const(candidates)) {
            // Keeps pages whose slots can all be filled: with 10 photos a page of 8 slots stays
            // and one of 12 goes. A count of 0 is dropped as well.
            if (t.slotCount != 0 && t.slotCount <= fileCount)
                roomy.append(t);
        }
        candidates = roomy;
    }
    if (candidates.isEmpty())
        return 0;
    QList<ScenarioPrintSize> sizes;
    bool regionFound = false;
    for (const ScenarioRegion& r : settings.printSettings) {
        // Regions entered twice under one name have their sizes added together.
        if (r.regionName == region) {
            regionFound = true;
            sizes += r.printSizeSettings;
        }
    }
    if (!regionFound)
        return kNoPageForRegion;
    // A region listed without sizes puts no limit on the paper, while a region that is not listed
    // at all has already been refused above.
    if (!sizes.isEmpty()) {
        QList<ScenarioTemplate> allowed;
        for (const ScenarioTemplate& t : std::as_const(candidates)) {
            for (const ScenarioPrintSize& s : std::as_const(sizes)) {
                if (s.paperSize == t.paperSize && s.paperOrientation == t.paperOrientation) {
                    allowed.append(t);
                    // Stops at the first match, so a size listed twice does not enter the page
                    // twice and double its chance in the draw.
                    break;
                }
            }
        }
        if (allowed.isEmpty())
            return kNoPageForRegion;
        candidates = allowed;
    }
    // Seeded with the time in seconds: two choices in one second pick the same index.
    std::srand(unsigned(std::time(nullptr)));
    // Each way to this point leaves at least one candidate, so the remainder below never divides
    // by zero. With 5 candidates and r = 13 the index is 3.
    const unsigned r = unsigned(std::rand());
    *path = candidates.at(qsizetype(r % unsigned(candidates.size()))).wkxFileName;
    return 0;
}

// Type 2 is a calendar of the coming year; other types start with the month after the date. A date
// in December 2030 gives 2031 for both, one in November 2030 gives 2031 for type 2 and 2030
// otherwise. It has to be called with the same date and type as getCreateCalendarMonth for the two
// to name one starting month.
unsigned ScenarioTemplateChoice::getCreateCalendarYear(const QDateTime& date, int artifactType, int calendarType)
{
    if (artifactType != ScenarioDefine::kCalendar)
        return 0;
    const QDate d = date.date();
    if (calendarType == 2)
        return unsigned(d.year() + 1);
    return unsigned(d.month() == 12 ? d.year() + 1 : d.year());
}

unsigned ScenarioTemplateChoice::getCreateCalendarMonth(const QDateTime& date, int artifactType, int calendarType)
{
    if (artifactType != ScenarioDefine::kCalendar)
        return 0;
    if (calendarType == 2)
        return 1;
    const int m = date.date().month();
    // December wraps to January, and getCreateCalendarYear moves to the next year in the same
    // case.
    return unsigned(m == 12 ? 1 : m + 1);
}

// The length in months: 1 for type 0, 6 for type 1 and 12 for any other type. createTemplateInfo
// multiplies slots by it, so a change here also changes which pages a given number of photos can
// fill.
unsigned ScenarioTemplateChoice::getCreateCalendarPeriod(int artifactType, int calendarType)
{
    if (artifactType != ScenarioDefine::kCalendar)
        return 0;
    return calendarType == 0 ? 1 : calendarType == 1 ? 6 : 12;
}
