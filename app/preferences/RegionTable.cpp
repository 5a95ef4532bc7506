/*
 * Two fixed tables, the regions and their areas, are built on first use and then shared by every
 * lookup. The conversions between stored names and pop-up tags scan them from the top and return
 * the first match. A lookup that finds nothing falls back to a value that is itself in the tables,
 * so callers get no error to test for.
 */
#include "app/preferences/RegionTable.h"

namespace {

// Pads the number with zeros to five digits, so key(22) gives DiraVude_00022.
QString key(int number)
{
    return QStringLiteral("DiraVude_%1").arg(number, 5, 10, QLatin1Char('0'));
}

QList<RegionTable::Area> buildAreas()
{
    struct Group {
        int regionTag;
        int firstKey;
        QList<QPair<const char*, int>> rows;
    };
    // Text keys run on from firstKey in row order, so inserting or moving a row shifts the titles
    // of the rows after it in its group: Europe's 31 rows take keys 30 to 60. The area tags are
    // written out and do not depend on position.
    const QList<Group> groups {
        { 1, 22, { { "AR", 2 }, { "BR", 3 }, { "CA", 4 }, { "CL", 5 }, { "MX", 6 }, { "PA", 7 }, { "US", 8 } } },
        { 2, 30, { { "AT", 9 },  { "BE", 10 }, { "BG", 11 }, { "HR", 12 }, { "CZ", 13 }, { "DK", 14 }, { "EE", 15 },
                   { "FI", 16 }, { "FR", 17 }, { "DE", 18 }, { "GR", 19 }, { "HU", 20 }, { "IE", 21 }, { "IT", 22 },
                   { "LV", 23 }, { "LT", 24 }, { "LU", 25 }, { "NL", 26 }, { "NO", 27 }, { "PL", 28 }, { "PT", 29 },
                   { "RO", 30 }, { "RU", 31 }, { "SK", 32 }, { "SI", 33 }, { "ZA", 34 }, { "ES", 35 }, { "SE", 36 },
                   { "CH", 37 }, { "TR", 38 }, { "GB", 39 } } },
        { 3, 62, { { "CN", 40 }, { "HK", 41 }, { "IN", 42 }, { "ID", 43 }, { "JP", 44 }, { "KR", 45 }, { "MO", 46 },
                   { "MY", 47 }, { "PH", 48 }, { "SG", 49 }, { "TW", 50 }, { "TH", 51 }, { "VN", 52 } } },
        { 4, 76, { { "AU", 53 }, { "NZ", 54 } } },
    };
    QList<RegionTable::Area> areas;
    for (const Group& group : groups) {
        int number = group.firstKey;
        for (const auto& [code, tag] : group.rows)
            areas.append({ QLatin1String(code), key(number++), tag, group.regionTag });
        // Each region gets this row with the same key and area tag 1, so tag 1 identifies a row
        // only together with a region tag. Country tags start at 2.
        areas.append({ QStringLiteral("Others"), key(29), 1, group.regionTag });
    }
    return areas;
}

} // namespace

const QList<RegionTable::Region>& RegionTable::regions()
{
    static const QList<Region> table {
        { QStringLiteral("america"), key(17), 1 },
        { QStringLiteral("europe"), key(18), 2 },
        { QStringLiteral("asia"), key(19), 3 },
        { QStringLiteral("oceania"), key(20), 4 },
    };
    return table;
}

const QList<RegionTable::Area>& RegionTable::areas()
{
    static const QList<Area> table = buildAreas();
    return table;
}

QList<RegionTable::Area> RegionTable::areasOfRegion(int regionTag)
{
    QList<Area> rows;
    for (const Area& area : areas()) {
        if (area.regionTag == regionTag)
            rows.append(area);
    }
    return rows;
}

QString RegionTable::tagToRegion(int tag)
{
    for (const Region& region : regions()) {
        if (region.tag == tag)
            return region.name;
    }
    return QStringLiteral("america");
}

int RegionTable::regionToTag(const QString& name)
{
    for (const Region& region : regions()) {
        if (region.name == name)
            return region.tag;
    }
    return 1;
}

QString RegionTable::tagToArea(int regionTag, int areaTag)
{
    for (const Area& area : areas()) {
        if (area.regionTag == regionTag && area.areaTag == areaTag)
            return area.code;
    }
    return QStringLiteral("Others");
}

int RegionTable::areaToTag(const QString& regionName, const QString& code)
{
    // An unknown region name becomes tag 1 here, so the code is then looked up among the rows of
    // america: US gives 8, while GB gives the fallback.
    const int region = regionToTag(regionName);
    for (const Area& area : areas()) {
        if (area.regionTag == region && area.code == code)
            return area.areaTag;
    }
    return 1;
}
