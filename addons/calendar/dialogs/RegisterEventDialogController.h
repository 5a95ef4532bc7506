// The dialog in which the user registers a new event (mode 1: over the selected days, with the
// selected files) or edits one (mode 2): category and sub-category from the shipped table, a
// name (the category's default name when left empty), and the primary image picked among the
// files. OK writes the event through the catalog access and makes its node icon.
#pragma once

#include "addons/calendar/model/CalendarEventCategories.h"
#include "addons/calendar/records/CalendarEventMasterObject.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <memory>

class CalendarViewController;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class RegisterEventDialogController : public QDialog {
public:
    enum Mode { kModeNone = 0, kModeRegister = 1, kModeEdit = 2 };

    // `controller` (the hub, not owned) may be null: no name limit from its resources, no
    // usage counter.
    explicit RegisterEventDialogController(CalendarViewController* controller, QWidget* parent = nullptr);

    // Fills the menus, the name and the images for the mode and data set before.
    void awakeFromNib();
    void setSubCategoryPopupMenu(const QList<CalendarEventCategoryPtr>& categories);
    void setDefaultEventName(const QString& name);
    void categoryMenuAction();
    void subCategoryMenuAction();
    void registImageBtnChange();
    // 0 stay, 1 previous, 2 next.
    void primaryImageChanege(int step);
    // Writes the event (a failing write shows alert 100) and ends the dialog with code 1.
    void okButtonAction();
    void cancelButtonAction();

    QStringList filePathArray() const { return m_filePathArray; }
    void setFilePathArray(const QStringList& paths) { m_filePathArray = paths; }
    QList<QDateTime> selectedDates() const { return m_selectedDates; }
    void setSelectedDates(const QList<QDateTime>& dates) { m_selectedDates = dates; }
    CalendarEventMasterObjectPtr eventMasterObj() const { return m_eventMasterObj; }
    void setEventMasterObj(const CalendarEventMasterObjectPtr& master) { m_eventMasterObj = master; }
    quint32 mode() const { return m_mode; }
    void setMode(quint32 mode) { m_mode = mode; }
    qint32 currentImageIndex() const { return m_currentImageIndex; }
    // The id of the event the last OK registered or edited; 0 before.
    quint32 writtenEventMasterId() const { return m_writtenId; }

    QLineEdit* eventNameField() const { return m_name; }
    QComboBox* categoryMenu() const { return m_category; }
    QComboBox* subCategoryMenu() const { return m_subCategory; }
    QCheckBox* registImageButton() const { return m_registImage; }
    QPushButton* okButton() const { return m_ok; }

private:
    void initCategoryPopupMenu();
    CalendarEventCategoryPtr selectedCategory(QComboBox* menu) const;
    void nameEdited();
    void showPrimaryImage(const QString& path);
    void reportFailure(quint32 status);

    CalendarViewController* m_controller;
    std::shared_ptr<CalendarEventCategories> m_categories;
    QStringList m_filePathArray;
    QList<QDateTime> m_selectedDates;
    CalendarEventMasterObjectPtr m_eventMasterObj;
    qint32 m_currentImageIndex = 0;
    quint32 m_mode = kModeNone;
    quint32 m_writtenId = 0;

    QLabel* m_title;
    QLineEdit* m_name;
    QComboBox* m_category;
    QComboBox* m_subCategory;
    QLabel* m_image;
    QPushButton* m_prev;
    QPushButton* m_next;
    QLabel* m_count;
    QLabel* m_totalCount;
    QCheckBox* m_registImage;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
