#include "app/tree/GMenuTextFieldCell.h"

#include "app/tree/DirectoryInfo.h"
#include "app/tree/GlobalMenuFormatter.h"
#include "app/tree/GlobalMenuNameField.h"
#include "app/tree/GlobalMenuOutlineView.h"
#include "app/tree/GlobalMenuTreeModel.h"
#include "app/tree/TreeViewController.h"

#include "controls/appearance/GXFontColors.h"
#include "controls/hud/GXSplitView.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr double kFixedFieldWidth = GMenuTextFieldCell::kFieldWidth;
constexpr double kFieldWidthThreshold = 136.0;

QString parentPathOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

GMenuTextFieldCell::GMenuTextFieldCell(TreeViewController* controller, GlobalMenuOutlineView* outline)
    : QStyledItemDelegate(outline)
    , m_controller(controller)
    , m_outline(outline)
{
}

void GMenuTextFieldCell::divideCellFrame(const QRectF& frame, bool hasImage, QRectF* imageRect, QRectF* textRect)
{
    QRectF f = frame;
    f.translate(kColumnWidthMargin, 0);
    QRectF image;
    QRectF text = f;
    if (hasImage) {
        image = QRectF(f.x(), f.y() + std::floor((f.height() - kNodeIconSize) / 2), kNodeIconSize, kNodeIconSize);
        text = QRectF(f.x() + kNodeIconSize + kColumnWidthMargin, f.y(), f.width() - kNodeIconSize, f.height());
    }
    text.setWidth(std::max(0.0, text.width() - kColumnWidthMargin - GXSplitView::defaultDividerThickness()
                                    - kColumnWidthMargin));
    if (imageRect)
        *imageRect = image;
    if (textRect)
        *textRect = text;
}

QRectF GMenuTextFieldCell::calcSelectFrameRect(const QRectF& frame, bool hasImage) const
{
    QRectF text;
    divideCellFrame(frame, hasImage, nullptr, &text);
    const QRectF visible = m_outline->viewport()->rect();
    const double width = visible.width() - kColumnWidthMargin;
    text.setWidth(width <= kFieldWidthThreshold ? width : kFixedFieldWidth);
    if (!visible.contains(text) && !visible.contains(text.topLeft()))
        text.moveLeft(visible.x());
    return QRectF(text.x() + 3.5, text.y() + 2, text.width() - 7, text.height() - 4);
}

QRectF GMenuTextFieldCell::calcDrawBackGroundRect(const QRectF& field)
{
    return QRectF(field.x() - 3.5, field.y() - 2, field.width() + 7, field.height() + 4);
}

void GMenuTextFieldCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    DirectoryInfo* node = m_controller->oTreeController()->nodeAt(index);
    if (!node)
        return;
    // A folder whose parent was renamed after it was listed takes its new path when drawn.
    if (node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeDirectory) && !node->fullName().isEmpty()) {
        const DirectoryInfo* parent = m_controller->oTreeController()->nodeAt(index.parent());
        const QString parentPath = parent ? parent->fullName() : QString();
        if (parent && parentPath.size() >= 2 && parentPathOf(node->fullName()) != parentPath)
            node->setFullName(parentPath + QLatin1Char('/') + node->fullName().section(QLatin1Char('/'), -1));
    }
    const QImage image = node->icon();
    const QImage mouseOver = node->iconMouseOver();
    QRectF imageRect;
    QRectF textRect;
    divideCellFrame(option.rect, !image.isNull(), &imageRect, &textRect);

    const bool hovered = m_outline->hoverIndex() == QPersistentModelIndex(index);
    const bool selected = node->isSelected();
    const double alpha = node->isOpaque() ? 1.0 : kDragNodeColorAlpha;
    painter->save();
    if (!image.isNull()) {
        const bool useMouseOver = !mouseOver.isNull() && ((hovered && node->isSelect()) || (!hovered && selected));
        painter->setOpacity(alpha);
        painter->drawImage(imageRect, useMouseOver ? mouseOver : image);
        painter->setOpacity(1.0);
    }
    QColor color = GXFontColors::normalColor();
    if (hovered && node->isSelect())
        color = GXFontColors::mouseOverColor();
    else if (selected)
        color = GXFontColors::selectColor();
    color.setAlphaF(float(color.alphaF() * alpha));
    painter->setPen(color);
    const QFont font = index.data(Qt::FontRole).value<QFont>();
    painter->setFont(font);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                      shownName(node->displayName(), font, textRect.left()));
    painter->restore();
}

QString GMenuTextFieldCell::shownName(const QString& name, const QFont& font, double textLeft) const
{
    // The column is as wide as the longest name and scrolls sideways; a name that runs past
    // the tree's right edge ends there in an ellipsis, so that a cut name reads as cut.
    const double room = m_outline->viewport()->width() - kColumnWidthMargin - textLeft;
    const QFontMetricsF metrics(font);
    if (room <= 0 || metrics.horizontalAdvance(name) <= room)
        return name;
    return metrics.elidedText(name, Qt::ElideRight, room);
}

QSize GMenuTextFieldCell::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(index);
    const bool project = node && node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeProject);
    const double height = project ? TreeViewController::kProjectNodeRowHeight : TreeViewController::kOtherNodeRowHeight;
    return QSize(100, int(height));
}

QWidget* GMenuTextFieldCell::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(index);
    if (!node)
        return nullptr;
    GlobalMenuFormatter formatter;
    if (node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeDirectory))
        formatter = GlobalMenuFormatter(GlobalMenuFormatter::Kind::Directory, parentPathOf(node->fullName()));
    else if (node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeProject))
        formatter = GlobalMenuFormatter(GlobalMenuFormatter::Kind::Project, QString());
    auto* field = new GlobalMenuNameField(formatter, parent);
    field->setFont(index.data(Qt::FontRole).value<QFont>());
    m_controller->controlTextShouldBeginEditing(index);
    return field;
}

void GMenuTextFieldCell::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* field = qobject_cast<QLineEdit*>(editor);
    const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(index);
    if (field && node && !field->isModified()) {
        field->setText(node->displayName());
        field->selectAll();
    }
}

void GMenuTextFieldCell::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    auto* field = qobject_cast<QLineEdit*>(editor);
    if (field)
        m_controller->editingWillEnd(index, field->text());
}

void GMenuTextFieldCell::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(index);
    const bool hasImage = node && !node->icon().isNull();
    const QRectF background = calcDrawBackGroundRect(calcSelectFrameRect(option.rect, hasImage));
    const QRect visible = m_outline->viewport()->rect();
    // A field that starts inside the visible part but runs out of it scrolls into view.
    if (!visible.contains(background.toAlignedRect()) && visible.contains(background.topLeft().toPoint())) {
        const int shift = int(std::ceil(background.right() - visible.width() + kColumnWidthMargin));
        if (shift > 0) {
            // The scroll may stop short at the column's end: the field moves as far as the row did.
            QScrollBar* bar = m_outline->horizontalScrollBar();
            const int before = bar->value();
            bar->setValue(before + shift);
            editor->setGeometry(background.translated(before - bar->value(), 0).toAlignedRect());
            return;
        }
    }
    editor->setGeometry(background.toAlignedRect());
}

void GMenuTextFieldCell::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    QStyledItemDelegate::destroyEditor(editor, index);
    m_controller->editingDidEnd();
}

bool GMenuTextFieldCell::eventFilter(QObject* object, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(object);
    if (field && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape puts the name back and ends the edit, which then changes nothing.
        QString name = m_controller->recoverDisplayName();
        if (name.isNull())
            name = m_outline->displayName();
        field->setText(name);
        emit commitData(field);
        emit closeEditor(field, QAbstractItemDelegate::NoHint);
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
