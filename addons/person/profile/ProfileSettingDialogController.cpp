/*
 * Lets the user edit one registered person's profile in a modal dialog. The constructor builds the
 * window, showWindow fills it through loadPerson, and okButtonAction checks the name, settles a
 * clash with another person and writes the profile. The faces are kept as two parallel lists,
 * paths and ids, with m_currentImageIndex pointing into both. The three birthday fields are the
 * only store of the birthday, and the minute of the resulting date tells a real day from none. The
 * person id, name limit and survey must be set before the dialog is shown.
 */
#include "addons/person/profile/ProfileSettingDialogController.h"

#include "addons/person/data/PersonNaming.h"
#include "addons/person/data/PersonRecords.h"
#include "addons/person/data/PersonViewDataManager.h"
#include "addons/person/support/PersonBundle.h"
#include "addons/person/support/PersonViewAlert.h"

#include "common/image/NSImageUtility.h"
#include "common/util/GXHelper.h"
#include "shared/viewsupport/GXDateUtility.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Side in pixels of the face label, of the substitute picture and of the thumbnail asked for, so
// the three fit each other.
constexpr int kFacePixel = 120;

QString text(const char* key)
{
    return PersonBundle::localizedString(key);
}

// The validator still lets unfinished input stand while typing, such as 0 in the month field, so
// the range is enforced again in setBirthdayAtYear. The digit count also picks the width: 56
// pixels for the four-digit year, 36 for month and day.
QLineEdit* numberField(QWidget* parent, int digits, int minimum, int maximum)
{
    auto* field = new QLineEdit(parent);
    field->setMaxLength(digits);
    field->setValidator(new QIntValidator(minimum, maximum, field));
    field->setFixedWidth(digits == 4 ? 56 : 36);
    field->setAlignment(Qt::AlignRight);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    return field;
}

// The picture shown for a face whose thumbnail cannot be read.
QImage decodeFailedIcon()
{
    QImage icon(kFacePixel, kFacePixel, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor(60, 60, 60));
    QPainter painter(&icon);
    painter.setPen(QPen(QColor(140, 140, 140), 2));
    // The frame and the diagonals share their corners: 120 - 8 - 9 leaves a width of 103, so the
    // right edge is drawn at 8 + 103 = 111, which is also kFacePixel - 9.
    painter.drawRect(icon.rect().adjusted(8, 8, -9, -9));
    painter.drawLine(QPoint(8, 8), QPoint(kFacePixel - 9, kFacePixel - 9));
    painter.drawLine(QPoint(kFacePixel - 9, 8), QPoint(8, kFacePixel - 9));
    return icon;
}

} // namespace

ProfileSettingDialogController::ProfileSettingDialogController()
    : m_relationshipList(PersonRegisterRelationship::loadRelationships())
    , m_decodeFailedIcon(decodeFailedIcon())
{
    // Comes after the member initialisers because the relationship menu is filled from
    // m_relationshipList.
    buildWindow();
}

ProfileSettingDialogController::~ProfileSettingDialogController() = default;

// The local pointer owns the dialog until setWindow takes it over at the end. The controls are its
// children, and the members are QPointers, which turn null once the dialog is destroyed.
void ProfileSettingDialogController::buildWindow()
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setObjectName(QStringLiteral("ProfileSettingDialog"));
    dialog->setWindowTitle(text("Person_00011"));
    dialog->setStyleSheet(QStringLiteral("QDialog { background: rgb(48,48,48); } QLabel { color: rgb(220,220,220); }"));
    auto* layout = new QHBoxLayout(dialog.get());

    auto* faces = new QVBoxLayout;
    m_faceImage = new QLabel(dialog.get());
    m_faceImage->setFixedSize(kFacePixel, kFacePixel);
    m_faceImage->setAlignment(Qt::AlignCenter);
    faces->addWidget(m_faceImage);
    auto* chooser = new QHBoxLayout;
    m_prev = new QToolButton(dialog.get());
    m_prev->setArrowType(Qt::LeftArrow);
    m_next = new QToolButton(dialog.get());
    m_next->setArrowType(Qt::RightArrow);
    m_count = new QLabel(dialog.get());
    m_total = new QLabel(dialog.get());
    chooser->addWidget(m_prev);
    chooser->addWidget(m_count);
    chooser->addWidget(new QLabel(QStringLiteral("/"), dialog.get()));
    chooser->addWidget(m_total);
    chooser->addWidget(m_next);
    faces->addLayout(chooser);
    faces->addStretch(1);
    layout->addLayout(faces);

    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    m_name = new QLineEdit(dialog.get());
    m_name->setMinimumWidth(220);
    form->addRow(text("Person_00043"), m_name);
    m_relationship = new QComboBox(dialog.get());
    form->addRow(text("Person_00044"), m_relationship);
    auto* birthday = new QHBoxLayout;
    m_year = numberField(dialog.get(), 4, 1, 9999);
    m_month = numberField(dialog.get(), 2, 1, 12);
    m_day = numberField(dialog.get(), 2, 1, 31);
    m_calendarButton = new QToolButton(dialog.get());
    m_calendarButton->setText(QStringLiteral("…"));
    birthday->addWidget(m_year);
    birthday->addWidget(new QLabel(QStringLiteral("/"), dialog.get()));
    birthday->addWidget(m_month);
    birthday->addWidget(new QLabel(QStringLiteral("/"), dialog.get()));
    birthday->addWidget(m_day);
    birthday->addWidget(m_calendarButton);
    birthday->addStretch(1);
    form->addRow(text("Person_00045"), birthday);
    right->addLayout(form);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(text("Person_00096"), dialog.get());
    m_ok = new QPushButton(text("Person_00093"), dialog.get());
    m_ok->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    right->addLayout(buttons);
    layout->addLayout(right);

    // The category id travels as item data; loadPerson finds the entry by it and okButtonAction
    // writes it back, so the position in the menu has no meaning.
    for (const PersonRegisterRelationship& choice : m_relationshipList)
        m_relationship->addItem(choice.name(), choice.categoryId());
    // If several choices are marked as default, the last one wins; with none marked, the combo box
    // stays on its first entry.
    for (qint32 i = 0; i < m_relationshipList.size(); ++i) {
        if (m_relationshipList[i].isDefault())
            m_relationship->setCurrentIndex(i);
    }

    // Names for the tests and for screen readers; the picture-only buttons say theirs as tips.
    const auto named = [](QWidget* widget, const char* objectName, const QString& name) {
        widget->setObjectName(QLatin1String(objectName));
        widget->setAccessibleName(name);
    };
    named(m_name, "oName", text("Person_00043"));
    named(m_relationship, "oRelationship", text("Person_00044"));
    named(m_faceImage, "oFaceImage", text("Person_ProfileFace"));
    named(m_prev, "oPrevBtn", text("Person_ProfilePreviousFace"));
    named(m_next, "oNextBtn", text("Person_ProfileNextFace"));
    named(m_count, "oCount", text("Person_ProfileFaceNumber"));
    named(m_total, "oTotalCount", text("Person_ProfileFaceCount"));
    named(m_year, "oBirthYear", text("Person_ProfileBirthYear"));
    named(m_month, "oBirthMonth", text("Person_ProfileBirthMonth"));
    named(m_day, "oBirthDay", text("Person_ProfileBirthDay"));
    named(m_calendarButton, "oCalBtn", text("Person_ProfileBirthdayCalendar"));
    named(m_ok, "oOKBtn", m_ok->text());
    named(m_cancel, "oCancelBtn", m_cancel->text());
    for (QToolButton* button : {m_prev.data(), m_next.data(), m_calendarButton.data()})
        button->setToolTip(button->accessibleName());

    // The dialog is the context object of these connections, so they end with it and cannot run on
    // destroyed controls.
    QObject::connect(m_prev, &QToolButton::clicked, dialog.get(), [this] { primaryImageChanege(1); });
    QObject::connect(m_next, &QToolButton::clicked, dialog.get(), [this] { primaryImageChanege(2); });
    QObject::connect(m_name, &QLineEdit::textChanged, dialog.get(), [this] { updateOKButton(); });
    for (QLineEdit* field : {m_year.data(), m_month.data(), m_day.data()}) {
        // Typing updates just the OK button; clamping waits for the end of editing, otherwise a
        // half-typed number would be rewritten under the user's hands.
        QObject::connect(field, &QLineEdit::textChanged, dialog.get(), [this] { updateOKButton(); });
        QObject::connect(field, &QLineEdit::editingFinished, dialog.get(), [this] { birthdayFieldEdited(); });
    }
    QObject::connect(m_calendarButton, &QToolButton::clicked, dialog.get(), [this] {
        QDialog panel(window());
        auto* calendar = new QCalendarWidget(&panel);
        calendar->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
        const QDateTime typed = dateOfBirthday();
        // Minute 0 means that no birthday is typed, and the calendar then opens on today's date
        // instead of the year 1.
        calendar->setSelectedDate(typed.time().minute() != 0 ? typed.date() : QDate::currentDate());
        auto* box = new QVBoxLayout(&panel);
        box->addWidget(calendar);
        // A double click or Enter on a date takes it over and closes the panel; a single click
        // merely selects.
        QObject::connect(calendar, &QCalendarWidget::activated, &panel, [this, &panel](QDate date) {
            setBirthday(QDateTime(date, QTime(23, 59, 59)));
            panel.accept();
        });
        panel.move(m_calendarButton->mapToGlobal(QPoint(0, m_calendarButton->height())));
        panel.exec();
    });
    QObject::connect(m_ok, &QPushButton::clicked, dialog.get(), [this] { okButtonAction(); });
    QObject::connect(m_cancel, &QPushButton::clicked, dialog.get(), [this] { cancelButtonAction(); });
    setWindow(std::move(dialog));
}

bool ProfileSettingDialogController::loadPerson()
{
    PersonViewDataManager manager;
    manager.personObjects();
    const PersonViewDataItemPtr item = manager.personById(m_personId);
    if (m_personNameMaxLength > 0)
        m_name->setMaxLength(m_personNameMaxLength);
    // Cleared before the person is looked up, so faces of an earlier person cannot remain when
    // this one is not found.
    m_facePathArray.clear();
    m_faceIdArray.clear();
    m_currentImageIndex = 0;
    if (!item) {
        updateOKButton();
        return false;
    }
    // Kept so that okButtonAction can tell a rename from an unchanged name, and can put the old
    // name back.
    m_loadedName = item->name();
    m_name->setText(m_loadedName);
    const QString primary = item->primaryFaceData() ? item->primaryFaceData()->thumbnailFilePath() : QString();
    for (const PersonViewFaceDataPtr& face : item->faceList()) {
        // The primary face is recognised by its thumbnail path. The index is the list's size
        // before the append, so a match on the third face gives 2; without a match it stays 0, the
        // first face.
        if (!primary.isEmpty() && face->thumbnailFilePath() == primary)
            m_currentImageIndex = qint32(m_faceIdArray.size());
        // Both lists grow together in this loop; okButtonAction relies on one index meaning the
        // same face in each.
        m_facePathArray.append(face->thumbnailFilePath());
        m_faceIdArray.append(PersonRecords::faceIdOf(face->faceObject()));
    }
    const int relationship = item->relationship().toInt();
    const int index = m_relationship->findData(relationship);
    // A stored value that is not on the menu leaves the current choice as it is.
    if (index >= 0)
        m_relationship->setCurrentIndex(index);
    // Direction 0 moves nowhere but draws the face and sets the arrows and the number.
    primaryImageChanege(0);
    m_total->setText(QStringLiteral("%1").arg(m_faceIdArray.size()));
    const QDateTime birthday = item->birthday();
    // A stored birthday at minute 0 is the "none" value.
    if (birthday.isValid() && birthday.time().minute() != 0) {
        setBirthday(birthday);
    } else {
        m_year->clear();
        m_month->clear();
        m_day->clear();
    }
    // Called directly because a field whose text does not change sends no textChanged.
    updateOKButton();
    return true;
}

void ProfileSettingDialogController::showWindow()
{
    // The fields are filled on each showing, which replaces the name and birthday typed earlier if
    // the person is found.
    loadPerson();
    ModalWindowController::showWindow();
}

void ProfileSettingDialogController::primaryImageChanege(int direction)
{
    if (direction == 1)
        --m_currentImageIndex;
    else if (direction == 2)
        ++m_currentImageIndex;
    // The step is taken first and then brought back into range. With three faces, going forward
    // from index 2 gives 3, which is cut to last = 2, and the forward arrow is disabled. Without
    // faces last is -1, the index ends at 0 and both arrows are disabled.
    const qint32 last = qint32(m_faceIdArray.size()) - 1;
    m_next->setEnabled(true);
    if (m_currentImageIndex >= last) {
        m_next->setEnabled(false);
        m_currentImageIndex = std::max(last, 0);
    }
    m_prev->setEnabled(true);
    if (m_currentImageIndex <= 0) {
        m_prev->setEnabled(false);
        m_currentImageIndex = 0;
    }
    if (m_faceIdArray.isEmpty()) {
        m_faceImage->setPixmap(QPixmap::fromImage(m_decodeFailedIcon));
        m_count->setText(QStringLiteral("0"));
        return;
    }
    showPrimaryImage(m_facePathArray.value(m_currentImageIndex));
    // The index counts from 0, the number shown from 1.
    m_count->setText(QStringLiteral("%1").arg(m_currentImageIndex + 1));
}

bool ProfileSettingDialogController::isAvailableFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    const QString name = info.fileName();
    // Files whose name starts with a dot are treated as unavailable, even if they could be read.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('.')))
        return false;
    return info.isReadable();
}

void ProfileSettingDialogController::showPrimaryImage(const QString& path)
{
    QImage image;
    if (isAvailableFile(path))
        image = NSImageUtility::newNSImageAtPath(path, kFacePixel);
    // One test covers both cases: a file that was not available and one that gave no image.
    m_faceImage->setPixmap(QPixmap::fromImage(image.isNull() ? m_decodeFailedIcon : image));
}

void ProfileSettingDialogController::setBirthdayAtYear(int year, int month, int day)
{
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    // The last day depends on year and month, so those are clamped first: 31 February 2023 becomes
    // the 28th, and in 2024 the 29th.
    day = std::clamp(day, 1, int(GXDateUtility::lastDayAtYear(quint32(year), quint32(month))));
    m_year->setText(QString::number(year));
    m_month->setText(QString::number(month));
    m_day->setText(QString::number(day));
    updateOKButton();
}

void ProfileSettingDialogController::setBirthday(const QDateTime& date)
{
    const QDate day = date.date();
    setBirthdayAtYear(day.year(), day.month(), day.day());
}

void ProfileSettingDialogController::birthdayFieldEdited()
{
    // A date still being filled in is left alone, so the user can move from field to field.
    if (m_year->text().isEmpty() || m_month->text().isEmpty() || m_day->text().isEmpty())
        return;
    setBirthdayAtYear(m_year->text().toInt(), m_month->text().toInt(), m_day->text().toInt());
}

QDateTime ProfileSettingDialogController::dateOfBirthday() const
{
    // Midnight sets this date apart from a typed 1 January of year 1, which carries 23:59:59;
    // loadPerson and the calendar button test the minute for that.
    if (m_year->text().isEmpty() && m_month->text().isEmpty() && m_day->text().isEmpty())
        return GXDateUtility::makeNSDateWithYear(1, 1, 1, 0, 0, 0);
    return GXDateUtility::makeNSDateWithYear(quint32(m_year->text().toInt()), quint32(m_month->text().toInt()),
                                             quint32(m_day->text().toInt()), 23, 59, 59);
}

void ProfileSettingDialogController::updateOKButton()
{
    const int filled = int(!m_year->text().isEmpty()) + int(!m_month->text().isEmpty()) + int(!m_day->text().isEmpty());
    // A birthday is either absent or complete: one or two filled fields disable OK, which keeps a
    // partial date from being written. The name counts after correction, so one that is corrected
    // to nothing is not enough.
    m_ok->setEnabled(!GXHelper::correctPersonName(m_name->text()).isEmpty() && (filled == 0 || filled == 3));
}

bool ProfileSettingDialogController::okButtonAction()
{
    PersonViewDataManager manager;
    manager.setSurvey(m_survey);
    // Any result but 0 ends the attempt with an alert, before a name is compared or anything is
    // written.
    if (manager.personObjects() != 0) {
        PersonViewAlert::showAlertDialog(6);
        return false;
    }
    const QString name = GXHelper::correctPersonName(m_name->text());
    if (name.isEmpty())
        return false;
    // An unchanged name skips the clash check. The comparison uses the corrected name, not the raw
    // text of the field.
    if (name != m_loadedName) {
        // Another person's name: merged, this person and its profile go into that one; kept,
        // the dialog stays open with the old name for the rest to be saved.
        QString into;
        switch (PersonNaming::resolveNameClash(m_personId, name, window(), &into)) {
        case PersonNaming::Clash::Merged:
            // Closes with the same code as a saved profile, but updateProfile is not reached: the
            // relationship, birthday and face chosen here are not written.
            stopModalWithCode(1);
            return true;
        case PersonNaming::Clash::Kept:
            m_name->setText(m_loadedName);
            m_name->setFocus(Qt::OtherFocusReason);
            return false;
        case PersonNaming::Clash::Failed:
            return false;
        case PersonNaming::Clash::Proceed:
            break;
        }
    }
    // Repeated here because a field whose text its validator does not accept may not have reported
    // the end of editing: a day of 0 becomes 1 before the date is read below.
    birthdayFieldEdited();
    m_name->setText(name);
    // Stays unset when the person has no faces, since the index is then 0 and the list's size is 0
    // as well.
    std::optional<qint64> face;
    if (m_currentImageIndex >= 0 && m_currentImageIndex < m_faceIdArray.size())
        face = m_faceIdArray[m_currentImageIndex];
    // With an empty menu there is no current entry, and 0 is written as the relationship.
    const QVariant relationship = m_relationship->currentIndex() >= 0 ? m_relationship->currentData() : QVariant(0);
    if (!manager.updateProfile(m_personId, relationship, name, dateOfBirthday(), face)) {
        // The catalog refused: say so, and keep what was typed.
        PersonViewAlert::showAlertDialog(6);
        return false;
    }
    stopModalWithCode(1);
    return true;
}

void ProfileSettingDialogController::cancelButtonAction()
{
    // Code 0 tells the caller of a cancel, while both successful ways out of okButtonAction end
    // with 1.
    stopModalWithCode(0);
}
