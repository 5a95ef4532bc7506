// One choice of the profile dialog's relationship menu, from the shipped list
// "PersonRelationship.plist": the value stored in the catalog, its localised name and
// whether it is preselected.
#pragma once

#include <QList>
#include <QString>

class PersonRegisterRelationship {
public:
    qint32 categoryId() const { return m_categoryId; }
    void setCategoryId(qint32 id) { m_categoryId = id; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    bool isDefault() const { return m_isDefault; }
    void setIsDefault(bool value) { m_isDefault = value; }

    // The choices in file order; none when the file or its list is missing. An element of
    // the wrong shape is left out.
    static QList<PersonRegisterRelationship> loadRelationships();

private:
    qint32 m_categoryId = 0;
    QString m_name;
    bool m_isDefault = false;
};
