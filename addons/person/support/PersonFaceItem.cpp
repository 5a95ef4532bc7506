/*
 * Draws a thumbnail cell through the base class and then writes its own caption below the picture:
 * the label, else the placeholder, else the photo's file name.
 */
#include "addons/person/support/PersonFaceItem.h"

#include "addons/person/support/PersonFaceObject.h"
#include "common/ui/InterfaceFont.h"

#include "controls/collection/GXCollectionColors.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

PersonFaceItem::PersonFaceItem(const QSizeF& viewSize)
    : GXThumbnailCollectionViewItem(viewSize)
{
}

std::unique_ptr<GXCollectionViewItem> PersonFaceItem::copy() const
{
    // Only the size is carried over; the new cell starts without this one's object.
    return std::make_unique<PersonFaceItem>(viewSize());
}

void PersonFaceItem::paint(QPainter* painter, GXCollectionView* view)
{
    auto* face = dynamic_cast<PersonFaceObject*>(representedObject().get());
    if (!face) {
        GXThumbnailCollectionViewItem::paint(painter, view);
        return;
    }
    // The drawn file's name (a face crop's cache file) is drawn invisibly; the person's name,
    // or the photo's, goes in its place.
    const QColor kept = textColor();
    // The colour is changed only for the base class's drawing and put back at once, so the cell
    // keeps its own setting.
    setTextColor(Qt::transparent);
    GXThumbnailCollectionViewItem::paint(painter, view);
    setTextColor(kept);
    const QSizeF size = viewSize();
    // For the default 150 wide cell the caption is 146 wide, with 2 free on each side.
    const QRectF label(2, size.height() - kLabelHeight, size.width() - 4, kLabelHeight);
    QFont font = interfaceFont(11);
    font.setBold(!face->label().isEmpty());
    // A placeholder counts only when the label is empty, so bold and italic never occur together.
    const bool placeHolder = face->label().isEmpty() && !face->placeHolderString().isEmpty();
    font.setItalic(placeHolder);
    painter->setFont(font);
    // A valid text colour set on the cell wins; otherwise the selection state picks the colour.
    painter->setPen(kept.isValid() ? kept
                        : face->selected() ? GXCollectionColors::selectFontColor(GXCollectionColors::FontTable::Type0)
                                           : GXCollectionColors::normalFontColor(GXCollectionColors::FontTable::Type0));
    // The text is measured in the same bold or italic font it is drawn with, so the shortened form
    // fits. Cutting in the middle keeps the end of a long file name, and with it the extension.
    painter->drawText(label, Qt::AlignHCenter | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(!face->label().isEmpty() ? face->label()
                                                        : placeHolder ? face->placeHolderString()
                                                                      : QFileInfo(face->imageFilePath()).fileName(),
                                                    Qt::ElideMiddle, int(label.width())));
}
