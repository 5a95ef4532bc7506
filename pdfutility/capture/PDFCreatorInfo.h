// The flag word of the creator entry that marks a PDF as written by this system
// ("Ralvo SC%04X"), from what the file holds.
#pragma once

#include <QString>

#include <cstdint>

class PDFCreatorInfo {
public:
    bool isPlain = false;
    bool isCompress = false;
    bool isSearchable = false;
    bool hasUserPassword = false;
    bool hasOwnerPassword = false;
    bool isEdit = false;

    uint16_t creatorFlag() const
    {
        uint16_t flag = 0x1000;
        if (isPlain)
            flag |= 0x0001;
        if (isCompress)
            flag |= 0x0002;
        if (isSearchable)
            flag |= 0x0010;
        if (hasUserPassword)
            flag |= 0x0100;
        if (hasOwnerPassword)
            flag |= 0x0200;
        if (isEdit)
            flag |= 0x0800;
        return flag;
    }
    QString creatorString() const
    {
        return QString::asprintf("Ralvo SC%04X", unsigned(creatorFlag()));
    }
    static QString producerString() { return QStringLiteral("Lumeno"); }
};
