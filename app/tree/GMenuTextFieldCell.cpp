/*
 * Draws the rows of the navigation tree and runs the field in which a node is renamed. Painting,
 * shownText and shownRect get the name from drawnName, which measures it against the viewport and,
 * when it is too wide, has elidedName cut it using the lengths from sharedWithSiblings. Those
 * lengths are cached per parent in m_shared and dropped when the model signals a change. An edit
 * runs from createEditor through setEditorData and setModelData to destroyEditor, and the
 * controller hears of its start, its commit and its end.
 */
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
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFixedFieldWidth = GMenuTextFieldCell::kFieldWidth;
// Compared with the viewport width less one margin: a 141 wide viewport gives 136 and the field
// takes that width, a 300 wide one gives 295 and the field is held to kFieldWidth.
constexpr double kFieldWidthThreshold = 136.0;

// "/a/b" gives "/a"; "/a" and a text without any slash both give "/".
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
    // Rows come, go and change their names: what siblings share is measured again.
    if (QAbstractItemModel* model = outline->model()) {
        // The whole cache goes, not just the changed parent's entry. The connections are made
        // once, here, so the outline must already have its model when the cell is constructed.
        const auto forget = [this] { m_shared.clear(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, forget);
        connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
        connect(model, &QAbstractItemModel::rowsMoved, this, forget);
        connect(model, &QAbstractItemModel::dataChanged, this, forget);
        connect(model, &QAbstractItemModel::modelReset, this, forget);
        connect(model, &QAbstractItemModel::layoutChanged, this, forget);
    }
}

// Either result pointer may be null. With an image, a frame at 0,0 of 200 by 20 puts the icon at
// 5,2 and starts the text at 26, with a width of 174 less the divider's thickness.
void GMenuTextFieldCell::divideCellFrame(const QRectF& frame, bool hasImage, QRectF* imageRect, QRectF* textRect)
{
    QRectF f = frame;
    f.translate(kColumnWidthMargin, 0);
    QRectF image;
    QRectF text = f;
    if (hasImage) {
        // Rounding down keeps the icon's offset within the row whole: a row of height 21 puts it 2
        // below the top, not 2.5.
        image = QRectF(f.x(), f.y() + std::floor((f.height() - kNodeIconSize) / 2), kNodeIconSize, kNodeIconSize);
        text = QRectF(f.x() + kNodeIconSize + kColumnWidthMargin, f.y(), f.width() - kNodeIconSize, f.height());
    }
    // A frame narrower than the margins gives an empty text rectangle rather than one of negative
    // width.
    text.setWidth(std::max(0.0, text.width() - kColumnWidthMargin - GXSplitView::defaultDividerThickness()
                                    - kColumnWidthMargin));
    if (imageRect)
        *imageRect = image;
    if (textRect)
        *textRect = text;
}

// The text rectangle only supplies the field's position and height; its width is replaced by one
// derived from the viewport, so the field does not shrink with the row's depth.
QRectF GMenuTextFieldCell::calcSelectFrameRect(const QRectF& frame, bool hasImage) const
{
    QRectF text;
    divideCellFrame(frame, hasImage, nullptr, &text);
    const QRectF visible = m_outline->viewport()->rect();
    const double width = visible.width() - kColumnWidthMargin;
    text.setWidth(width <= kFieldWidthThreshold ? width : kFixedFieldWidth);
    // A field whose top-left corner is outside the viewport, as when the tree is scrolled
    // sideways, is brought to the left edge.
    if (!visible.contains(text) && !visible.contains(text.topLeft()))
        text.moveLeft(visible.x());
    // The inset is undone exactly by calcDrawBackGroundRect, so the two must change together. A
    // text rectangle 134 wide gives a field of 127.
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
        // With the parent now at "/x/new", a node still at "/x/old/sub" becomes "/x/new/sub". A
        // parent path shorter than two characters is left out, because joining "/" and the name
        // would give "//sub".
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
        // Needs isSelect() only while the row is hovered. A hovered, selected row whose isSelect()
        // is false therefore draws its plain icon, though its name below takes the selected
        // colour.
        const bool useMouseOver = !mouseOver.isNull() && ((hovered && node->isSelect()) || (!hovered && selected));
        painter->setOpacity(alpha);
        painter->drawImage(imageRect, useMouseOver ? mouseOver : image);
        // The opacity goes back to full because the text carries the same alpha in its own colour;
        // with both in force a dimmed name would be drawn at 0.25 instead of 0.5.
        painter->setOpacity(1.0);
    }
    QColor color = GXFontColors::normalColor();
    if (hovered && node->isSelect())
        color = GXFontColors::mouseOverColor();
    else if (selected)
        color = GXFontColors::selectColor();
    color.setAlphaF(float(color.alphaF() * alpha));
    painter->setPen(color);
    painter->setFont(index.data(Qt::FontRole).value<QFont>());
    // The name is already cut to the viewport's edge by drawnName, which may allow more than
    // textRect's width, so clipping is turned off.
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                      drawnName(index, option.rect).text);
    painter->restore();
}

GMenuTextFieldCell::DrawnName GMenuTextFieldCell::drawnName(const QModelIndex& index) const
{
    return drawnName(index, m_outline->visualRect(index));
}

// Room is counted from where the text starts in the viewport: with a viewport 200 wide and text
// starting at 46 it is 149. Scrolling the row to the left makes it larger, so the same name can be
// cut at one scroll position and whole at another.
GMenuTextFieldCell::DrawnName GMenuTextFieldCell::drawnName(const QModelIndex& index, const QRectF& frame) const
{
    const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(index);
    if (!node)
        return {};
    QRectF textRect;
    divideCellFrame(frame, !node->icon().isNull(), nullptr, &textRect);
    const QString name = node->displayName();
    const QFontMetricsF metrics(index.data(Qt::FontRole).value<QFont>());
    // The column is as wide as the longest name and scrolls sideways; a name that runs past
    // the tree's right edge is cut there, so that a cut name reads as cut.
    const double room = m_outline->viewport()->width() - kColumnWidthMargin - textRect.left();
    QString text = name;
    // A row that starts at or beyond the right edge has no room at all and keeps its whole name.
    if (room > 0 && metrics.horizontalAdvance(name) > room) {
        const auto [head, tail] = sharedWithSiblings(index);
        // One character more than what is shared, so that the kept part includes the first one
        // that differs.
        text = elidedName(name, metrics, room, head + 1, tail + 1);
    }
    const double width = metrics.horizontalAdvance(text);
    return { text, QRectF(textRect.left(), textRect.top(), width, textRect.height()) };
}

// Tries three starts in order: the head whole, the tail whole, or a window around the point of
// difference. For "scan-01-final" beside "scan-02-final" head and tail are both 7, so these are
// "scan-01…", "…1-final" and a piece around the "1". The first two then grow at both ends until
// the room is used up.
QString GMenuTextFieldCell::elidedName(const QString& name, const QFontMetricsF& metrics, double room, int head,
                                       int tail)
{
    if (metrics.horizontalAdvance(name) <= room)
        return name;
    // Whole characters only: the places between graphemes.
    QList<qsizetype> places;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    // Starts with 0 and ends with the name's length; toNextBoundary answers -1 after that, which
    // ends the loop.
    for (qsizetype at = 0; at >= 0; at = graphemes.toNextBoundary())
        places.append(at);
    const qsizetype last = places.size() - 1;
    const QString ellipsis(QChar(0x2026));
    // h and t are indexes into places, not offsets in the name, whereas head and tail count UTF-16
    // units; the two helpers below convert between them.
    const auto text = [&](qsizetype h, qsizetype t) { return name.left(places[h]) + ellipsis + name.mid(places[t]); };
    // Requiring h < t means at least one whole character is missing where the ellipsis stands.
    const auto fits = [&](qsizetype h, qsizetype t) { return h < t && metrics.horizontalAdvance(text(h, t)) <= room; };
    // Rounds up, so no fewer than the wanted units stay at the front. The minimum keeps a count
    // beyond the name's end, as two equal sibling names give, from running past the last place.
    const auto placeAtOrAfter = [&](qsizetype units) {
        return std::lower_bound(places.begin(), places.end(), std::min(units, name.size())) - places.begin();
    };
    // Finds the last place that leaves at least `units` at the end. The bound at 0 matches the
    // first place, so the result is never -1.
    const auto placeAtOrBefore = [&](qsizetype units) {
        return std::upper_bound(places.begin(), places.end(), std::max<qsizetype>(0, name.size() - units)) - places.begin() - 1;
    };
    qsizetype h = 0;
    qsizetype t = last;
    if (fits(placeAtOrAfter(head), last)) {
        h = placeAtOrAfter(head);
    } else if (fits(0, placeAtOrBefore(tail))) {
        t = placeAtOrBefore(tail);
    } else {
        // Neither fits: the part where it differs from its siblings' names, from the start of
        // its word when there is room, cut at both ends.
        const qsizetype differs = std::min(qsizetype(head) - 1, name.size() - 1);
        QTextBoundaryFinder words(QTextBoundaryFinder::Word, name);
        words.setPosition(differs);
        qsizetype from = words.isAtBoundary() ? differs : words.toPreviousBoundary();
        // An ellipsis stands only at an end where something was left out, and its width counts
        // towards the room.
        const auto window = [&](qsizetype at, qsizetype length) {
            return (at > 0 ? ellipsis : QString()) + name.mid(at, length) + (at + length < name.size() ? ellipsis : QString());
        };
        // The word's start is of use only if the window still reaches the differing character;
        // otherwise the window begins at that character itself.
        if (from < 0 || metrics.horizontalAdvance(window(from, differs + 1 - from)) > room)
            from = places[placeAtOrBefore(name.size() - differs)];
        qsizetype length = 0;
        while (from + length < name.size() && metrics.horizontalAdvance(window(from, length + 1)) <= room)
            ++length;
        // Whole characters at the window's end too.
        length = places[placeAtOrBefore(name.size() - from - length)] - from;
        // Not even one whole character fits beside the ellipses, so Qt's plain cut at the right
        // end is used.
        if (length <= 0)
            return metrics.elidedText(name, Qt::ElideRight, room);
        return window(from, length);
    }
    // The rest of the room goes to both ends in turn.
    for (bool grew = true; grew;) {
        grew = false;
        if (fits(h, t - 1)) {
            --t;
            grew = true;
        }
        if (fits(h + 1, t)) {
            ++h;
            grew = true;
        }
    }
    return text(h, t);
}

// Counts UTF-16 units. The first request under a parent measures all its children, so drawing the
// other rows only looks up their names. Top-level rows share the entry of the invalid parent
// index.
std::pair<int, int> GMenuTextFieldCell::sharedWithSiblings(const QModelIndex& index) const
{
    const QPersistentModelIndex parent(index.parent());
    auto known = m_shared.find(parent);
    if (known == m_shared.end()) {
        // Sorted, a name shares most of its start with a neighbour; reversed, most of its end.
        const QAbstractItemModel* model = index.model();
        QStringList names;
        for (int row = 0; row < model->rowCount(parent); ++row) {
            if (const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(model->index(row, 0, parent)))
                names.append(node->displayName());
        }
        QHash<QString, std::pair<int, int>> shared;
        // Turns the shared end into a shared start, so one measurement serves both. Reversing a
        // key again gives back the name under which the result is stored.
        const auto reversed = [](QString text) {
            std::reverse(text.begin(), text.end());
            return text;
        };
        const auto measure = [&](QStringList keys, bool fromEnd) {
            if (fromEnd)
                std::transform(keys.begin(), keys.end(), keys.begin(), reversed);
            // The sort is case-sensitive like the comparison below; an order that ignored case
            // could part names that share their start. Sorted "ab1", "ab2", "b" give 2, 2 and 0.
            keys.sort();
            for (qsizetype i = 0; i < keys.size(); ++i) {
                int most = 0;
                for (const qsizetype j : { i - 1, i + 1 }) {
                    if (j < 0 || j >= keys.size())
                        continue;
                    const QString& a = keys[i];
                    const QString& b = keys[j];
                    int n = 0;
                    while (n < a.size() && n < b.size() && a[n] == b[n])
                        ++n;
                    most = std::max(most, n);
                }
                auto& entry = shared[fromEnd ? reversed(keys[i]) : keys[i]];
                (fromEnd ? entry.second : entry.first) = most;
            }
        };
        measure(names, false);
        measure(names, true);
        known = m_shared.insert(parent, shared);
    }
    const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(index);
    // A name missing from the cached table counts as sharing nothing, so elidedName is then asked
    // to keep just one character.
    return node ? known->value(node->displayName()) : std::pair<int, int>();
}

// Only the height depends on the row: project nodes have their own, and other nodes, or a row
// without a node, take the common one.
QSize GMenuTextFieldCell::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(index);
    const bool project = node && node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeProject);
    const double height = project ? TreeViewController::kProjectNodeRowHeight : TreeViewController::kOtherNodeRowHeight;
    return QSize(100, int(height));
}

// The filter is fixed when the field is created: a folder's needs the path of the folder around
// it, because the length limit covers the full path. Nodes of other types get the default filter,
// which has no length limit.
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
    // The view may ask for this again while the field is open; a field marked as modified keeps
    // its text and selection.
    if (field && node && !field->isModified()) {
        field->setText(node->displayName());
        field->selectAll();
    }
}

// The model argument is left unused: the new name goes to the controller, which gets it with the
// row's index.
void GMenuTextFieldCell::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    auto* field = qobject_cast<QLineEdit*>(editor);
    if (field)
        m_controller->editingWillEnd(index, field->text());
}

void GMenuTextFieldCell::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    // Has to agree with the test in paint, or the field would open beside the name instead of over
    // it.
    const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(index);
    const bool hasImage = node && !node->icon().isNull();
    // The outline has brought the field in sideways (GlobalMenuOutlineView::editColumn).
    editor->setGeometry(calcDrawBackGroundRect(calcSelectFrameRect(option.rect, hasImage)).toAlignedRect());
}

// Runs after a committed and after a cancelled edit alike, so the controller's end call does not
// mean that a name was changed.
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
        // Only a null name falls back to the outline's; an empty one that is not null is put back
        // as it is.
        if (name.isNull())
            name = m_outline->displayName();
        field->setText(name);
        // The commit must come before the close, because setModelData reads the restored name from
        // the field. editingWillEnd is thus also called for a cancelled edit.
        emit commitData(field);
        emit closeEditor(field, QAbstractItemDelegate::NoHint);
        // Keeps the base class from handling Escape a second time.
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
