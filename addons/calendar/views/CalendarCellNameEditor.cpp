/*
 * Lays a text field over a cell's name, reports the edited name to a callback and returns the
 * keyboard focus. Both begin methods call nameFrame(), which removes an earlier field, and then
 * create a new one as a child of the grid's viewport. The end of an edit is handled through
 * zero-delay timers, so the callbacks run from the event loop and not inside the field's own
 * event. ended() puts the field away.
 */
#include "addons/calendar/views/CalendarCellNameEditor.h"

#include "addons/calendar/views/CalendarEventLabelText.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"
#include "controls/text/GXFileNameTextField.h"

#include <QApplication>
#include <QTimer>

CalendarCellNameEditor::CalendarCellNameEditor(QWidget* home)
    : m_home(home)
{
}

// The grid's viewport owns the field and may have deleted it already; the guarded pointer is then
// null and the delete does nothing.
CalendarCellNameEditor::~CalendarCellNameEditor()
{
    delete m_field.data();
}

bool CalendarCellNameEditor::beginFileName(GXCollectionView* grid, int index, const QString& fileName,
                                           FileRenamed renamed)
{
    if (!grid || index < 0 || index >= grid->count())
        return false;
    const QRect frame = nameFrame(grid, index);
    // Both reported once the field's own key or focus handling is over: the rename rebuilds
    // the grid that holds the field.
    auto* field = new GXFileNameTextField(grid->viewport());
    m_renamed = std::move(renamed);
    field->setFileNameDelegate(this);
    // The editor is the timer's context object, so a pending call is dropped when the editor is
    // destroyed first.
    field->setEditingEndedHandler([this] { QTimer::singleShot(0, this, [this] { ended(); }); });
    m_field = field;
    field->setObjectName(QStringLiteral("oFileNameField"));
    field->setAccessibleName(QStringLiteral("File Name"));
    field->setAlignment(Qt::AlignCenter);
    field->setText(fileName);
    if (const auto* file = dynamic_cast<const GXThumbnailCollectionViewItemObject*>(grid->objectAtIndex(index).get()))
        field->limitToNameOf(file->filePath());
    field->setGeometry(frame);
    field->show();
    field->setFocus(Qt::OtherFocusReason);
    return true;
}

bool CalendarCellNameEditor::beginEventName(GXCollectionView* grid, int index, const QString& name, EventNamed named)
{
    if (!grid || index < 0 || index >= grid->count())
        return false;
    const QRect frame = nameFrame(grid, index);
    auto* field = new CalendarEventLabelText(grid->viewport());
    m_field = field;
    field->setOnEnded([this, named](const QString& kept) {
        QTimer::singleShot(0, this, [this, named, kept] {
            // The field is put away before the callback runs, as the callback may rebuild the
            // grid.
            ended();
            if (named)
                named(kept);
        });
    });
    field->beginEditing(name, frame);
    return true;
}

// Scrolling must come before the offset is read, or the field would lie where the cell was. The
// label's frame is in document coordinates: a label at y 500 with an offset of 420 lands at 80 in
// the viewport.
QRect CalendarCellNameEditor::nameFrame(GXCollectionView* grid, int index)
{
    delete m_field.data();
    grid->scrollAtIndex(index);
    const QRectF label = GXThumbnailCollectionViewItem::labelFieldFrame(grid->layoutManager()->frameOfIndex(index));
    return label.translated(-grid->documentOffset()).toAlignedRect();
}

void CalendarCellNameEditor::fileNameTextFieldDidEndEditing(QLineEdit*, const QString& newText, const QString& orgText)
{
    // The callback is copied into the timer, so a new edit that replaces m_renamed cannot receive
    // this name. The delegate passes the new text first, the callback takes the old one first.
    QTimer::singleShot(0, this, [renamed = m_renamed, orgText, newText] {
        if (renamed)
            renamed(orgText, newText);
    });
}

void CalendarCellNameEditor::ended()
{
    // The keyboard goes back to the grids unless the user took it elsewhere (the field may be
    // gone with its grid already).
    QWidget* focus = QApplication::focusWidget();
    // This must be decided before the field is hidden, because hiding a focused widget moves the
    // focus.
    const bool giveBack = !focus || focus == m_field.data();
    if (m_field) {
        m_field->hide();
        m_field->deleteLater();
        m_field = nullptr;
    }
    if (giveBack && m_home)
        m_home->setFocus();
}
