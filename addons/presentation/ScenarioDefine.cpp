#include "addons/presentation/ScenarioDefine.h"

#include <limits>

std::optional<qlonglong> ScenarioDefine::leadingInteger(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'+' || t[end] == u'-'))
        ++end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    bool ok = false;
    const qlonglong value = t.left(end).toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

int ScenarioDefine::codeValue(const QString& code)
{
    const std::optional<qlonglong> value = leadingInteger(code);
    return value && *value >= std::numeric_limits<int>::min() && *value <= std::numeric_limits<int>::max() ? int(*value) : 0;
}

int ScenarioDefine::getArtifactType(unsigned raw)
{
    return raw == 1 ? kCollage : raw == 2 ? kCard : kCalendar;
}

int ScenarioDefine::getCalendarType(unsigned raw)
{
    return raw == 1 ? 0 : raw == 2 ? 1 : 2;
}

int ScenarioDefine::getProposedTarget(unsigned raw)
{
    return raw >= 1 && raw <= 6 ? int(raw) - 1 : kFamily;
}

int ScenarioDefine::getAgeBoundary(unsigned raw)
{
    return raw == 1 ? 0 : 1;
}

int ScenarioDefine::getEventTrigger(unsigned raw)
{
    return raw == 1 ? kEachMaster : raw == 2 ? kPeriodOfAllMasters : kUnsupportedTrigger;
}

int ScenarioDefine::getFamilyType(const QString& code)
{
    const int v = codeValue(code);
    return v == 9001 ? 0 : v == 9002 ? 1 : 2;
}

int ScenarioDefine::getProposedTiming(const QString& code)
{
    const int v = codeValue(code);
    return v >= 10001 && v <= 10024 ? v - 10000 : 0;
}

int ScenarioDefine::getSelectPeriodPhotos(const QString& code)
{
    const int v = codeValue(code);
    return v >= 15001 && v <= 15012 ? v - 15000 : 0;
}

int ScenarioDefine::getProposedPeriod(const QString& code)
{
    const int v = codeValue(code);
    return v >= 19101 && v <= 19110 ? v - 19100 : 0;
}

int ScenarioDefine::getProposalLimit(const QString& code)
{
    const int v = codeValue(code);
    if (v == 19099)
        return 99999;
    return v >= 19001 && v <= 19005 ? v - 19000 : 0;
}

int ScenarioDefine::getBaseDateCondition(const QString& code)
{
    const int v = codeValue(code);
    return v == 20001 ? 1 : v == 20002 ? 2 : 0;
}
