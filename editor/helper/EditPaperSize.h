// One paper size as the editor knows it from the print plug-in's paper table: its table name
// ("A4", as the theme files name it), its upright width and height and its localised name.
// The editor loads the plug-in at run time and never links it, so it keeps this small value
// of its own instead of the plug-in's paper objects.
#pragma once

#include "common/util/LengthUnitConverter.h"

#include <QString>

class EditPaperSize {
public:
    EditPaperSize(const QString& paperName, const LengthUnitConverter& width, const LengthUnitConverter& height,
                  const QString& displayName);

    const QString& paperName() const { return m_paperName; }
    const LengthUnitConverter& width() const { return m_width; }
    const LengthUnitConverter& height() const { return m_height; }
    const QString& displayName() const { return m_displayName; }

private:
    QString m_paperName;
    LengthUnitConverter m_width;
    LengthUnitConverter m_height;
    QString m_displayName;
};
