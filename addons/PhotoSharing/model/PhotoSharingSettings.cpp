#include "addons/PhotoSharing/model/PhotoSharingSettings.h"

bool PhotoSharingSettings::load()
{
    permanent.load();
    temporary.load();
    return true;
}

bool PhotoSharingSettings::save() const
{
    permanent.save();
    temporary.save();
    return true;
}

void PhotoSharingSettings::addRecentKeyword(const QString& keyword)
{
    permanent.addRecentKeyword(keyword);
    temporary.searchData.option.searchText = keyword;
}
