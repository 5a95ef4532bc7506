// A photo layout page: the slots that ask for it show the picture's date in the project's
// date style (direction, corner, size and colour of the detail settings).
#pragma once

#include "editor/page/EditPageManagerBase.h"

#include <QDate>
#include <QRectF>

class QPainter;

class PhotoLayoutPrintPageManager : public EditPageManagerBase {
public:
    void drawPage(QPainter& painter, qreal deviceScale) override;

    // The date of `date` drawn into `slot` (page points): direction 0 across, 1 upwards;
    // position 0 bottom right, 1 bottom left, 2 top right, 3 top left; size 0 to 2.
    static void drawDate(QPainter& painter, const QRectF& slot, const QDate& date, int direction, int position,
                         int size, const QColor& color);
};
