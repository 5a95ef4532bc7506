// The theme page a proposal is laid out on: among the installed and downloaded themes of the
// work's kind that list the scenario, whose page has room for the photos and whose paper the
// user's region allows, one page picked at random. Also the calendar data of a calendar
// proposal and the months one calendar page shows.
#pragma once

#include "addons/presentation/ScenarioSettings.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct ScenarioTemplate {
    QString themeId;
    QString language;
    QString contents;
    QString scenarioId;
    QString paperSize;
    QString paperOrientation;
    // The page file's full path.
    QString wkxFileName;
    unsigned slotCount = 0;
};

class ScenarioTemplateChoice {
public:
    static constexpr quint32 kNoPageForRegion = 10;

    // The add-on folder name and theme category of a work kind.
    static QString addOnFolderName(int artifactType);
    static QString category(int artifactType);
    // The candidate pages of one theme source (an add-on folder holding "template/").
    static QList<ScenarioTemplate> createTemplateInfo(const QString& source, const ScenarioSettings& settings,
                                                      const QString& category);
    // 0 with `path` set when a page was chosen (left empty when no page has room), 10 when no
    // page fits the region.
    static quint32 getTemplateFilePath(const ScenarioSettings& settings, unsigned fileCount, const QString& region,
                                       const QString& addOnPath, const QString& userDownloadPath, QString* path);
    // 1, 2, 6 or 12 by the page's theme sub-category, else 0.
    static unsigned getCalendarMonthPerPage(const QString& pagePath);
    // The theme folder of a page path (three components up).
    static QString themeFolderOfPage(const QString& pagePath);

    // Calendar data; 0 for other kinds.
    static unsigned getCreateCalendarYear(const QDateTime& date, int artifactType, int calendarType);
    static unsigned getCreateCalendarMonth(const QDateTime& date, int artifactType, int calendarType);
    static unsigned getCreateCalendarPeriod(int artifactType, int calendarType);
};
