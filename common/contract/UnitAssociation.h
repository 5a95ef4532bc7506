// Units, replaced add-ons, project and liaison actions and accepted drag types of an add-on
// ("UnitAssociation" of its entry data). Every list is empty when its key is missing or yields
// nothing.
#pragma once

#include "common/contract/LiaisonAction.h"
#include "common/contract/ProjectAction.h"
#include "common/contract/Unit.h"

#include "platform/core/Object.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class UnitAssociation : public platform::Object {
public:
    static std::shared_ptr<UnitAssociation> initWithUnitAssociation(const QVariantMap& dictionary);

    QList<std::shared_ptr<Unit>> unitList() const { return m_unitList; }
    void setUnitList(const QList<std::shared_ptr<Unit>>& value) { m_unitList = value; }
    // IDs of the add-ons that this add-on replaces.
    QStringList battingUnit() const { return m_battingUnit; }
    void setBattingUnit(const QStringList& value) { m_battingUnit = value; }
    QList<std::shared_ptr<ProjectAction>> projectActionList() const { return m_projectActionList; }
    void setProjectActionList(const QList<std::shared_ptr<ProjectAction>>& value) { m_projectActionList = value; }
    QList<std::shared_ptr<LiaisonAction>> liaisonActionList() const { return m_liaisonActionList; }
    void setLiaisonActionList(const QList<std::shared_ptr<LiaisonAction>>& value) { m_liaisonActionList = value; }
    QStringList dropOKList() const { return m_dropOKList; }
    void setDropOKList(const QStringList& value) { m_dropOKList = value; }

private:
    QList<std::shared_ptr<Unit>> m_unitList;
    QStringList m_battingUnit;
    QList<std::shared_ptr<ProjectAction>> m_projectActionList;
    QList<std::shared_ptr<LiaisonAction>> m_liaisonActionList;
    QStringList m_dropOKList;
};
