// The shipped scenario definitions (ScenarioSettings.xml beside the add-on's main bundle): what
// kind of work to propose, for which target, when and from which photos. The records keep the
// file's raw codes; ScenarioDefine turns them into the values the selection works with.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

struct ScenarioCondition {
    unsigned conditionId = 0;
    // Comma-separated codes: timing, photo period, limit, birthday and age codes.
    QString conditionValue;
};

struct ScenarioPrintSize {
    QString paperSize;
    QString paperOrientation;
};

struct ScenarioRegion {
    QString regionName;
    QList<ScenarioPrintSize> printSizeSettings;
};

struct ScenarioBaseDateInfo {
    QString condition;
    // Filled when a scenario is accepted.
    QDateTime baseDate;
    // The length of one time slice.
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
};

struct ScenarioSettings {
    QString scenarioId;
    unsigned priority = 0;
    unsigned artifactType = 0;
    unsigned calendarType = 0;
    unsigned proposedTarget = 0;
    QString targetPerson;
    QString ageBoundary;
    QString ageLimit;
    unsigned targetEventDB = 0;
    QString targetEvent;
    QString targetEventSub;
    unsigned eventTrigger = 0;
    QString targetFamilyType;
    QList<ScenarioCondition> conditionSettings;
    QString proposalPeriod;
    unsigned usingPhotosLimit = 0;
    QList<ScenarioRegion> printSettings;
    QList<ScenarioBaseDateInfo> baseDateSettings;
};

class ScenarioSettingMain {
public:
    static constexpr quint32 kNoScenarioFile = 5;

    // Reads the file into `scenarios` (cleared first), shuffled and then stably sorted by
    // priority, so scenarios of one priority come in a different order from run to run.
    // 0 also for a document that cannot be parsed (no scenarios then); 5 when the file is missing.
    static quint32 loadScenarioSettings(const QString& path, QList<ScenarioSettings>* scenarios);
    // The list in a random order.
    template <typename T>
    static QList<T> shuffle(const QList<T>& list);
};

#include <QUuid>

#include <algorithm>
#include <utility>

template <typename T>
QList<T> ScenarioSettingMain::shuffle(const QList<T>& list)
{
    if (list.isEmpty())
        return list;
    // Each object paired with a fresh UUID, ordered by the UUID text.
    QList<std::pair<QString, qsizetype>> keyed;
    keyed.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        keyed.append({QUuid::createUuid().toString(), i});
    std::sort(keyed.begin(), keyed.end());
    QList<T> out;
    out.reserve(list.size());
    for (const auto& entry : keyed)
        out.append(list.at(entry.second));
    return out;
}
