// Renaming a file in place: a file-name field laid over the name of the file's cell in the
// folder view's grid. The field shows the name without its extension; when editing ends with
// a changed name the rename callback runs with the previous and the new full names, and the
// field goes away either way, giving the keyboard back to the grid.
#pragma once

#include "controls/text/GXFileNameTextField.h"

#include <QObject>
#include <QPointer>

#include <functional>

class GXCollectionView;

class FolderViewNameEditor : public QObject, public GXFileNameTextFieldDelegate {
    Q_OBJECT
public:
    using Rename = std::function<bool(const QString& orgText, const QString& newText)>;
    // What a file's name and full path may hold, in UTF-8 bytes.
    static constexpr int kMaxNameBytes = GXFileNameTextField::kMaxNameBytes;
    static constexpr int kMaxPathBytes = GXFileNameTextField::kMaxPathBytes;

    FolderViewNameEditor(GXCollectionView* grid, Rename rename);
    ~FolderViewNameEditor() override;

    // Opens the field over the name of the cell at `index`, scrolled into view; false when
    // the grid has no such cell.
    bool beginEditing(int index, const QString& name);
    // The open field, or null.
    GXFileNameTextField* field() const { return m_field; }

    void fileNameTextFieldDidEndEditing(QLineEdit* field, const QString& newText, const QString& orgText) override;

private:
    void editingEnded();

    GXCollectionView* m_grid;
    Rename m_rename;
    QPointer<GXFileNameTextField> m_field;
};
