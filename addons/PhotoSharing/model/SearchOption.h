// One search request of the photo sharing add-on.
#pragma once

#include "online/interface/IPXQLIB.h"

#include "platform/core/KeyedArchive.h"

#include <QByteArray>
#include <QString>

class SearchOption : public platform::Object, public platform::Archivable {
public:
    SearchOption() = default;
    static SearchOption initWithOption(const SearchOption& other) { return other; }
    // The add-on's starting request: site 1, sort 1, 30 a page, every licence, page 1.
    static SearchOption defaultOption();

    // Fills the relay client's record; its text stays valid while this option lives unchanged.
    void getSearchOption(SEARCHOPTION* record) const;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    uint16_t site = 0;
    QString searchText;
    uint16_t sort = 0;
    uint16_t perPage = 0;
    uint16_t licenseSet = 0;
    uint32_t page = 0;

private:
    mutable QByteArray m_textBytes;
};
