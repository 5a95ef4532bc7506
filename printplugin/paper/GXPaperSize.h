// One paper size of the plug-in's table: its width and height, the table's name of it
// ("A4") and the printer engine's paper-size item ID.
#pragma once

#include "common/util/LengthUnitConverter.h"

#include <QString>

class GXPaperSize {
public:
    GXPaperSize(const LengthUnitConverter& width, const LengthUnitConverter& height, const QString& paperName,
                quint32 itemID);

    const LengthUnitConverter& width() const { return m_width; }
    void setWidth(const LengthUnitConverter& width) { m_width = width; }
    const LengthUnitConverter& height() const { return m_height; }
    void setHeight(const LengthUnitConverter& height) { m_height = height; }
    QString paperName() const { return m_paperName; }
    void setPaperName(const QString& name) { m_paperName = name; }
    quint32 itemID() const { return m_itemID; }
    void setItemID(quint32 itemID) { m_itemID = itemID; }

    // The localised name ("PaperSize" + the paper name); empty when the bundle has none.
    QString displayName() const;
    QString description() const;

private:
    LengthUnitConverter m_width;
    LengthUnitConverter m_height;
    QString m_paperName;
    quint32 m_itemID = 0;
};
