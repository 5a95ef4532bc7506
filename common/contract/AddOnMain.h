// Where an add-on's main bundle lies and which classes it offers ("AddOnMain" of its entry data).
#pragma once

#include "common/contract/AddOnMainIF.h"

#include "platform/core/Object.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class AddOnMain : public platform::Object {
public:
    static std::shared_ptr<AddOnMain> initWithAddOnMain(const QVariantMap& dictionary);

    // File name of the main bundle inside the add-on folder.
    QString addOnMainName() const { return m_addOnMainName; }
    void setAddOnMainName(const QString& value) { m_addOnMainName = value; }
    QList<std::shared_ptr<AddOnMainIF>> addOnMainIFList() const { return m_addOnMainIFList; }
    void setAddOnMainIFList(const QList<std::shared_ptr<AddOnMainIF>>& value) { m_addOnMainIFList = value; }

    // The class offered for the interface name, compared without regard to case; empty when none.
    QString classNameForInterface(const QString& interfaceName) const;

private:
    QString m_addOnMainName;
    QList<std::shared_ptr<AddOnMainIF>> m_addOnMainIFList;
};
