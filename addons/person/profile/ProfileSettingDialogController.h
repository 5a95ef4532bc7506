// The profile dialog of one registered person: name, relationship, birthday (three number
// fields or a calendar) and the primary face, chosen among the person's faces with back and
// forward. OK writes the profile and closes only when the catalog took it; a refusal shows
// the add-on's alert and keeps the dialog open with the values typed. A person without faces
// can be edited too (the face chooser stays empty and the primary face is left as it is).
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "addons/person/profile/PersonRegisterRelationship.h"

#include "common/ui/ModalWindowController.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class QCalendarWidget;
class SurveyWrapper;

class ProfileSettingDialogController : public ModalWindowController {
public:
    ProfileSettingDialogController();
    ~ProfileSettingDialogController() override;

    void setPersonId(qint64 id) { m_personId = id; }
    qint64 personId() const { return m_personId; }
    void setPersonNameMaxLength(qint32 length) { m_personNameMaxLength = length; }
    qint32 personNameMaxLength() const { return m_personNameMaxLength; }
    void setSurvey(std::shared_ptr<SurveyWrapper> survey) { m_survey = std::move(survey); }
    const QList<PersonRegisterRelationship>& relationshipList() const { return m_relationshipList; }

    // Fills the dialog from the catalog; false when the person is not in it.
    bool loadPerson();
    void showWindow() override;

    // 1 back, 2 forward, anything else the current face again.
    void primaryImageChanege(int direction);
    void setBirthdayAtYear(int year, int month, int day);
    void setBirthday(const QDateTime& date);
    // The birthday to write: 23:59:59 of the day typed, or 0001-01-01 00:00:00 for none.
    QDateTime dateOfBirthday() const;
    void updateOKButton();
    // The birthday fields' end of editing: a day past the month's end comes back to it.
    void birthdayFieldEdited();
    // Writes the profile; true when the catalog took it (the dialog then ends with 1).
    bool okButtonAction();
    void cancelButtonAction();

    // The controls, for the window and its tests.
    QLineEdit* nameField() const { return m_name; }
    QComboBox* relationshipMenu() const { return m_relationship; }
    QLineEdit* yearField() const { return m_year; }
    QLineEdit* monthField() const { return m_month; }
    QLineEdit* dayField() const { return m_day; }
    QToolButton* prevButton() const { return m_prev; }
    QToolButton* nextButton() const { return m_next; }
    QLabel* countLabel() const { return m_count; }
    QLabel* totalCountLabel() const { return m_total; }
    QPushButton* okButton() const { return m_ok; }
    qint32 currentImageIndex() const { return m_currentImageIndex; }
    const QList<qint64>& faceIdArray() const { return m_faceIdArray; }

private:
    void buildWindow();
    void showPrimaryImage(const QString& path);
    static bool isAvailableFile(const QString& path);

    qint64 m_personId = -1;
    // The name the person had when the dialog was filled.
    QString m_loadedName;
    qint32 m_personNameMaxLength = 0;
    std::shared_ptr<SurveyWrapper> m_survey;
    QList<PersonRegisterRelationship> m_relationshipList;
    QStringList m_facePathArray;
    QList<qint64> m_faceIdArray;
    qint32 m_currentImageIndex = 0;
    QImage m_decodeFailedIcon;

    QPointer<QLineEdit> m_name;
    QPointer<QComboBox> m_relationship;
    QPointer<QLabel> m_faceImage;
    QPointer<QToolButton> m_prev;
    QPointer<QToolButton> m_next;
    QPointer<QLabel> m_count;
    QPointer<QLabel> m_total;
    QPointer<QLineEdit> m_year;
    QPointer<QLineEdit> m_month;
    QPointer<QLineEdit> m_day;
    QPointer<QToolButton> m_calendarButton;
    QPointer<QPushButton> m_ok;
    QPointer<QPushButton> m_cancel;
};
