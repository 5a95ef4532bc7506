/*
 * Lays a temporary name field over a face's caption and passes the entered name to the m_named
 * callback. indexOfLabelAt finds the cell under a point, beginEditing selects it and builds the
 * field, and endEditing takes the field down after naming, Escape, loss of focus or a new
 * beginEditing. At most one field is open at a time.
 */
#include "addons/person/support/PersonFaceNameEditor.h"

#include "addons/person/support/PersonBundle.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

PersonFaceNameEditor::PersonFaceNameEditor(Named named)
    : m_named(std::move(named))
{
}

PersonFaceNameEditor::~PersonFaceNameEditor()
{
    // The field is a child of the grid's viewport, not of this object, so it has to be deleted
    // here. If the viewport went first, the QPointer is null and the delete does nothing.
    delete m_field.data();
}

int PersonFaceNameEditor::indexOfLabelAt(GXCollectionView* grid, const QPointF& point)
{
    if (!grid)
        return -1;
    for (int i = 0; i < grid->count(); ++i) {
        if (GXThumbnailCollectionViewItem::labelFieldFrame(grid->layoutManager()->frameOfIndex(i)).contains(point))
            return i;
    }
    return -1;
}

bool PersonFaceNameEditor::beginEditing(GXCollectionView* grid, int index)
{
    if (!grid || index < 0 || index >= grid->count())
        return false;
    // Checked before endEditing, so a request for something that is not a face leaves an open
    // field alone.
    auto face = std::dynamic_pointer_cast<PersonFaceObject>(grid->objects()[size_t(index)]);
    if (!face)
        return false;
    endEditing();
    // Scrolling has to come before the geometry below, which depends on the grid's document
    // offset.
    grid->scrollAtIndex(index);
    // The face being named is the one selected.
    grid->layoutManager()->selectAtIndex(index, false, false);
    m_grid = grid;
    m_face = face;
    auto* field = new PersonNameField(grid->viewport());
    field->setObjectName(QStringLiteral("oFaceNameField"));
    field->setAccessibleName(PersonBundle::localizedString("Person_00038"));
    field->setPlaceholderText(PersonBundle::localizedString("Person_00038"));
    field->setAlignment(Qt::AlignCenter);
    // 0 means no limit was set; passing it on would stop the field from taking any text.
    if (m_maxLength > 0)
        field->setMaxLength(m_maxLength);
    field->setComplementItems(m_items);
    field->setText(face->label());
    const QRectF label = GXThumbnailCollectionViewItem::labelFieldFrame(grid->layoutManager()->frameOfIndex(index));
    // From document to viewport coordinates: a caption at y 900 in a grid scrolled by 700 puts the
    // field at y 200.
    field->setGeometry(label.translated(-grid->documentOffset()).toAlignedRect());
    field->setOnNamed([this, face](const QString& text, std::optional<qint64> picked) {
        // The write may rebuild the grid under the field: it goes first.
        endEditing();
        if (m_named)
            m_named(face, text, picked);
    });
    connect(field, &QLineEdit::editingFinished, this, [this] {
        // Not from inside the field's own focus handling.
        QTimer::singleShot(0, this, [this] {
            // By now the focus has settled. The field stays if it has the focus again or if its
            // list of persons is open.
            if (m_field && !m_field->hasFocus() && !m_field->isPopupVisible())
                endEditing();
        });
    });
    field->installEventFilter(this);
    m_field = field;
    field->show();
    // After the press that opened it: the grid and its stack take the focus on a press.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    return true;
}

void PersonFaceNameEditor::endEditing()
{
    if (!m_field)
        return;
    QWidget* focus = QApplication::focusWidget();
    // The grid gets the focus only if the field had it or nothing had it; a widget the user has
    // moved to keeps it. This must be read before hiding, which moves the focus.
    const bool giveBack = !focus || focus == m_field.data();
    m_field->removeEventFilter(this);
    // Hiding takes the focus away, which would name with what is typed.
    m_field->setOnNamed({});
    m_field->hide();
    // Deleted later because this can run from inside one of the field's own callbacks.
    m_field->deleteLater();
    m_field = nullptr;
    m_face.reset();
    if (giveBack && m_grid)
        m_grid->setFocus();
}

bool PersonFaceNameEditor::eventFilter(QObject* watched, QEvent* event)
{
    // While the list is open, Escape is left to the field. Otherwise the key is consumed here and
    // the field goes once the key event is over.
    if (watched == m_field && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_field->isPopupVisible()) {
        QTimer::singleShot(0, this, [this] { endEditing(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}
