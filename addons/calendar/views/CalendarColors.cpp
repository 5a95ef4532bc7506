#include "addons/calendar/views/CalendarColors.h"

#include "controls/appearance/GXColorType1FontColors.h"

QColor CalendarColors::weekFontColor()
{
    return GXColorType1FontColors::normalColor();
}
