#include "online/pxqlib/CRelayBaseInfo.h"

int CRelayBaseInfo::SetInfo(const char* relayAddress, bool longForm, uint16_t software, const char* softwareVersion)
{
    if (!relayAddress || (longForm && !softwareVersion))
        return 0;
    m_longForm = longForm;
    m_base = QByteArray(relayAddress) + "?Api_Version=1.0.0";
    m_tail = longForm ? "&Software=" + QByteArray::number(software) + "&Software_Ver=" + softwareVersion : QByteArray();
    return 1;
}

QByteArray CRelayBaseInfo::GetURL(const char* residence) const
{
    if (!m_longForm)
        return m_base;
    return m_base + "&Residence=" + (residence ? residence : "") + m_tail;
}
