/*
 * Maps a point on the track to one of five positions and tests that position against the offered
 * IDs.
 */
#include "printplugin/tree/CustomQualitySliderCell.h"

#include <QVariantMap>

#include <algorithm>

bool CustomQualitySliderCell::isEnableItemID(quint32 itemID) const
{
    for (const QVariant& entry : m_selectableValues) {
        if (quint32(entry.toMap().value(QStringLiteral("ItemID")).toULongLong()) == itemID)
            return true;
    }
    return false;
}

int CustomQualitySliderCell::sliderValueFromLocation(double x, double trackWidth)
{
    // A 200-wide track gives a step of 50 and boundaries at 25, 75, 125 and 175, so x = 80 passes
    // two and yields 3. A width of 0 gives 1.
    const double step = trackWidth / (kMaximum - 1);
    const double limit = std::min(trackWidth, x);
    int position = 1;
    for (double boundary = 0.5 * step; step > 0 && boundary < limit && position < int(kMaximum); boundary += step)
        ++position;
    return position;
}

bool CustomQualitySliderCell::startTrackingAt(double x, double trackWidth, int current, int* moveTo)
{
    setMouseState(2);
    if (moveTo)
        *moveTo = 0;
    const int position = sliderValueFromLocation(x, trackWidth);
    if (position == current)
        return true;
    // Position 3 asks for ID 6; if that is not offered, *moveTo stays 0.
    if (isEnableItemID(quint32(9 - position)) && moveTo)
        *moveTo = position;
    return false;
}

int CustomQualitySliderCell::continueTrackingAt(double x, double trackWidth, int current) const
{
    const int position = sliderValueFromLocation(x, trackWidth);
    return position != current && isEnableItemID(quint32(9 - position)) ? position : 0;
}
