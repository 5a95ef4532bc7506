// The regions and the countries or areas of the general preferences: the values kept in the
// settings, their titles' text keys and the tags that the pop-ups carry.
#pragma once

#include <QList>
#include <QString>

class RegionTable {
public:
    RegionTable() = delete;

    struct Region {
        QString name;
        QString titleKey;
        int tag;
    };
    struct Area {
        // An ISO 3166 alpha-2 code, or "Others".
        QString code;
        QString titleKey;
        int areaTag;
        int regionTag;
    };

    static const QList<Region>& regions();
    // In table order: each region's countries, then its "Others".
    static const QList<Area>& areas();
    static QList<Area> areasOfRegion(int regionTag);

    // "america" for a tag of no region.
    static QString tagToRegion(int tag);
    // 1 for a name of no region.
    static int regionToTag(const QString& name);
    // "Others" when no row has both tags.
    static QString tagToArea(int regionTag, int areaTag);
    // 1 when the region has no row of that code.
    static int areaToTag(const QString& regionName, const QString& code);
};
