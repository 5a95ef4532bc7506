// The relay context behind a relay handle: the relay address with the start of its query, in
// the short form (no residence) or the long form with the residence, software and version.
#pragma once

#include <QByteArray>

#include <cstdint>

class CRelayBaseInfo {
public:
    // 0 when an argument is missing, else 1.
    int SetInfo(const char* relayAddress, bool longForm, uint16_t software, const char* softwareVersion);
    QByteArray GetURL(const char* residence) const;
    void Release()
    {
        m_base.clear();
        m_tail.clear();
        m_longForm = false;
    }

private:
    QByteArray m_base;
    QByteArray m_tail;
    bool m_longForm = false;
};
