// The model of an add-on's entry data, built from {"AddOnEntryData": {...}} of its entry plist.
// The host builds one per add-on at start-up to decide whether the add-on is offered, how its
// main bundle is loaded and which launch functions and actions it serves. A missing key leaves
// its field empty (a null string, an empty list, a null sub-record).
#pragma once

#include "common/contract/AddOnMain.h"
#include "common/contract/AppAssociation.h"
#include "common/contract/UnitAssociation.h"

#include "platform/core/Object.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class AddOnEntryData : public platform::Object {
public:
    // Null for no dictionary; a record with every field empty for one without "AddOnEntryData".
    static std::shared_ptr<AddOnEntryData> initWithAddOnEntryData(const std::optional<QVariantMap>& dictionary);

    QString formatVersion() const { return m_formatVersion; }
    void setFormatVersion(const QString& value) { m_formatVersion = value; }
    QString addOnID() const { return m_addOnID; }
    void setAddOnID(const QString& value) { m_addOnID = value; }
    QString functionName() const { return m_functionName; }
    void setFunctionName(const QString& value) { m_functionName = value; }
    QString functionType() const { return m_functionType; }
    void setFunctionType(const QString& value) { m_functionType = value; }
    QString available() const { return m_available; }
    void setAvailable(const QString& value) { m_available = value; }
    // Names of the host interfaces the add-on needs.
    QStringList requiredBaseIF() const { return m_requiredBaseIF; }
    void setRequiredBaseIF(const QStringList& value) { m_requiredBaseIF = value; }
    std::shared_ptr<AppAssociation> appAssociation() const { return m_appAssociation; }
    void setAppAssociation(const std::shared_ptr<AppAssociation>& value) { m_appAssociation = value; }
    std::shared_ptr<AddOnMain> addOnMain() const { return m_addOnMain; }
    void setAddOnMain(const std::shared_ptr<AddOnMain>& value) { m_addOnMain = value; }
    std::shared_ptr<UnitAssociation> unitAssociation() const { return m_unitAssociation; }
    void setUnitAssociation(const std::shared_ptr<UnitAssociation>& value) { m_unitAssociation = value; }

    // "Available" does not keep the add-on from being offered: it is missing or equals "true"
    // without regard to case.
    bool isAvailable() const;

private:
    QString m_formatVersion;
    QString m_addOnID;
    QString m_functionName;
    QString m_functionType;
    QString m_available;
    QStringList m_requiredBaseIF;
    std::shared_ptr<AppAssociation> m_appAssociation;
    std::shared_ptr<AddOnMain> m_addOnMain;
    std::shared_ptr<UnitAssociation> m_unitAssociation;
};
