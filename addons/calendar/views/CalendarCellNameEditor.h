// Renaming in place what a cell of the calendar's grids names: a field laid over the name
// under the cell, a file's name (edited without its extension) or an event's name. The field
// goes when its edit ends, changed or not, and gives the keyboard back to the grids; a changed
// name goes to the owner first.
#pragma once

#include "common/ui/GXFileNameTextFieldDelegate.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <functional>

class GXCollectionView;

class CalendarCellNameEditor : public QObject, public GXFileNameTextFieldDelegate {
public:
    // The previous and the new full file name.
    using FileRenamed = std::function<void(const QString& before, const QString& after)>;
    // The name the event field ended with (the old one after Escape).
    using EventNamed = std::function<void(const QString& name)>;

    // The keyboard goes back to `home` (the grids' stack) when an edit ends.
    explicit CalendarCellNameEditor(QWidget* home);
    ~CalendarCellNameEditor() override;

    // False when the grid has no cell at `index`.
    bool beginFileName(GXCollectionView* grid, int index, const QString& fileName, FileRenamed renamed);
    bool beginEventName(GXCollectionView* grid, int index, const QString& name, EventNamed named);
    QLineEdit* field() const { return m_field; }

    void fileNameTextFieldDidEndEditing(QLineEdit* field, const QString& newText, const QString& orgText) override;

private:
    // The frame of the cell's name in the grid's viewport, scrolled into view.
    QRect nameFrame(GXCollectionView* grid, int index);
    void ended();

    QPointer<QWidget> m_home;
    QPointer<QLineEdit> m_field;
    FileRenamed m_renamed;
};
