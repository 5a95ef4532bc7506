#include "addons/PhotoSharing/model/SearchOption.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(SearchOption, platform::Object)

SearchOption SearchOption::defaultOption()
{
    SearchOption option;
    option.site = 1;
    option.sort = 1;
    option.perPage = 30;
    option.licenseSet = 127;
    option.page = 1;
    return option;
}

void SearchOption::getSearchOption(SEARCHOPTION* record) const
{
    if (!record)
        return;
    m_textBytes = searchText.toUtf8();
    record->site = site;
    record->text = m_textBytes.constData();
    record->sort = sort;
    record->perPage = perPage;
    record->licenseSet = licenseSet;
    record->page = page;
}

void SearchOption::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeValue(QStringLiteral("site"), int(site));
    coder.encodeValue(QStringLiteral("searchText"), searchText);
    coder.encodeValue(QStringLiteral("sort"), int(sort));
    coder.encodeValue(QStringLiteral("perPage"), int(perPage));
    coder.encodeValue(QStringLiteral("licenseSet"), int(licenseSet));
    coder.encodeValue(QStringLiteral("page"), qint64(page));
}

bool SearchOption::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    site = uint16_t(coder.decodeInt(QStringLiteral("site")));
    searchText = coder.decodeString(QStringLiteral("searchText"));
    sort = uint16_t(coder.decodeInt(QStringLiteral("sort")));
    perPage = uint16_t(coder.decodeInt(QStringLiteral("perPage")));
    licenseSet = uint16_t(coder.decodeInt(QStringLiteral("licenseSet")));
    page = uint32_t(coder.decodeInt64(QStringLiteral("page")));
    return true;
}
