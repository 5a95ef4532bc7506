#include "app/folderview/FolderViewNameEditor.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"
#include "controls/text/GXFileNameTextField.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

FolderViewNameEditor::FolderViewNameEditor(GXCollectionView* grid, Rename rename)
    : m_grid(grid)
    , m_rename(std::move(rename))
{
}

FolderViewNameEditor::~FolderViewNameEditor()
{
    delete m_field.data();
}

bool FolderViewNameEditor::beginEditing(int index, const QString& name)
{
    if (!m_grid || index < 0 || index >= m_grid->count())
        return false;
    delete m_field.data();
    m_grid->scrollAtIndex(index);
    const QRectF label = GXThumbnailCollectionViewItem::labelFieldFrame(m_grid->layoutManager()->frameOfIndex(index));
    auto* field = new GXFileNameTextField(m_grid->viewport());
    field->setEditingEndedHandler([this] {
        // Not from inside the field's own focus handling.
        QTimer::singleShot(0, this, [this] { editingEnded(); });
    });
    field->setObjectName(QStringLiteral("oFileNameField"));
    field->setAccessibleName(QStringLiteral("File Name"));
    field->setFileNameDelegate(this);
    field->setAlignment(Qt::AlignCenter);
    field->setText(name);
    // The limit is for the name without its extension: set after the whole name, which the
    // field splits when it takes the keyboard, so that a name at the limit is not cut first.
    if (auto* object = dynamic_cast<GXThumbnailCollectionViewItemObject*>(m_grid->objectAtIndex(index).get()))
        field->limitToNameOf(object->filePath());
    field->setGeometry(label.translated(-m_grid->documentOffset()).toAlignedRect());
    m_field = field;
    field->show();
    field->setFocus(Qt::OtherFocusReason);
    return true;
}

void FolderViewNameEditor::fileNameTextFieldDidEndEditing(QLineEdit*, const QString& newText, const QString& orgText)
{
    if (m_rename)
        m_rename(orgText, newText);
}

void FolderViewNameEditor::editingEnded()
{
    if (!m_field)
        return;
    // The keyboard goes back to the grid unless the user took it elsewhere.
    QWidget* focus = QApplication::focusWidget();
    const bool giveBack = !focus || focus == m_field.data();
    m_field->hide();
    m_field->deleteLater();
    m_field = nullptr;
    if (giveBack && m_grid)
        m_grid->setFocus();
}
