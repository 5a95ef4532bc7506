// The scenario file's numeric codes turned into the values the selection works with.
#pragma once

#include <QString>

#include <optional>

class ScenarioDefine {
public:
    enum ArtifactType { kCollage = 0, kCard = 1, kCalendar = 2 };
    enum ProposedTarget { kPerson = 0, kEvent = 1, kPeriod = 2, kDirectory = 3, kFamily = 4, kNoImage = 5 };
    enum EventTrigger { kEachMaster = 0, kPeriodOfAllMasters = 1, kUnsupportedTrigger = 2 };

    static int getArtifactType(unsigned raw);
    static int getCalendarType(unsigned raw);
    static int getProposedTarget(unsigned raw);
    // 0 at most, 1 at least.
    static int getAgeBoundary(unsigned raw);
    static int getEventTrigger(unsigned raw);
    static int getFamilyType(const QString& code);
    static int getProposedTiming(const QString& code);
    static int getSelectPeriodPhotos(const QString& code);
    static int getProposedPeriod(const QString& code);
    static int getProposalLimit(const QString& code);
    static int getBaseDateCondition(const QString& code);
    // The integer of a code text (0 when it has none).
    static int codeValue(const QString& code);
    // The number that a text starts with, blanks around it aside: an optional sign, then
    // digits; nothing when there is none or it does not fit.
    static std::optional<qlonglong> leadingInteger(const QString& text);
};
