// One row of the shared message table: an identifier, the key of its text in this
// framework's localised strings, the button set and the icon. Immutable.
#pragma once

#include <QString>
#include <QtGlobal>

class MessageInfo {
public:
    MessageInfo(qint32 messageID, QString messageKey, qint32 buttonType, qint32 iconType)
        : m_messageID(messageID)
        , m_messageKey(std::move(messageKey))
        , m_buttonType(buttonType)
        , m_iconType(iconType)
    {
    }

    qint32 messageID() const { return m_messageID; }
    const QString& messageKey() const { return m_messageKey; }
    qint32 buttonType() const { return m_buttonType; }
    qint32 iconType() const { return m_iconType; }

private:
    qint32 m_messageID;
    QString m_messageKey;
    qint32 m_buttonType;
    qint32 m_iconType;
};
