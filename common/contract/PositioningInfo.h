// How far a print project lets the user shift the print position: the picture shown beside
// the position fields and the allowed shift on each axis. Made by the print-project add-ons'
// data managers (by class name from the loaded plug-in, or directly: the class is complete in
// this header) and carried by the content description.
#pragma once

#include "common/util/LengthUnitConverter.h"

#include "platform/core/Object.h"

#include <QImage>

class PositioningInfo : public platform::Object {
public:
    PositioningInfo() = default;
    // The four limits in thousandths of a millimetre.
    PositioningInfo(const QImage& layoutImage, double minX, double maxX, double minY, double maxY) { initWithLayoutImage(layoutImage, minX, maxX, minY, maxY); }

    void initWithLayoutImage(const QImage& layoutImage, double minX, double maxX, double minY, double maxY)
    {
        m_layoutImage = layoutImage;
        m_minX = LengthUnitConverter(minX, LengthUnitConverter::kMM1000);
        m_maxX = LengthUnitConverter(maxX, LengthUnitConverter::kMM1000);
        m_minY = LengthUnitConverter(minY, LengthUnitConverter::kMM1000);
        m_maxY = LengthUnitConverter(maxY, LengthUnitConverter::kMM1000);
    }

    QImage layoutImage() const { return m_layoutImage; }
    const LengthUnitConverter& minValueX() const { return m_minX; }
    const LengthUnitConverter& maxValueX() const { return m_maxX; }
    const LengthUnitConverter& minValueY() const { return m_minY; }
    const LengthUnitConverter& maxValueY() const { return m_maxY; }

private:
    QImage m_layoutImage;
    LengthUnitConverter m_minX;
    LengthUnitConverter m_maxX;
    LengthUnitConverter m_minY;
    LengthUnitConverter m_maxY;
};
