/*
 * Builds the event dialog, fills it for registering or editing, and writes the result to the
 * catalog on OK. The constructor only lays out and wires the widgets; awakeFromNib then loads the
 * category table and the data set by the caller. The chosen category or sub-category feeds the
 * name field's placeholder, which becomes the event name when the field is empty. The picture
 * shown is m_filePathArray at m_currentImageIndex, and registImageBtnChange redraws picture and
 * pager from those two and the check box. okButtonAction reads the same state to decide what is
 * written.
 */
#include "addons/calendar/dialogs/RegisterEventDialogController.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/model/CalendarEventCategory.h"
#include "addons/calendar/util/CalendarBundle.h"
#include "addons/calendar/util/CalendarDays.h"
#include "addons/calendar/util/CalendarUtility.h"
#include "addons/calendar/util/CalendarViewAlert.h"

#include "common/counters/SurveyWrapper.h"
#include "common/util/GXHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QSize kImageSize(160, 120);

// An invalid colour leaves the swatch transparent, so such an entry still carries an icon of the
// same 18 by 12 size.
QIcon colourIcon(const QColor& color)
{
    QPixmap swatch(18, 12);
    swatch.fill(Qt::transparent);
    if (color.isValid()) {
        QPainter painter(&swatch);
        painter.fillRect(swatch.rect(), color);
    }
    return QIcon(swatch);
}

} // namespace

// The widgets have the dialog as parent and are deleted with it. Menus, title and picture stay
// empty until awakeFromNib runs.
RegisterEventDialogController::RegisterEventDialogController(CalendarViewController* controller, QWidget* parent)
    : QDialog(parent)
    , m_controller(controller)
    , m_title(new QLabel(this))
    , m_name(new QLineEdit(this))
    , m_category(new QComboBox(this))
    , m_subCategory(new QComboBox(this))
    , m_image(new QLabel(this))
    , m_prev(new QPushButton(QStringLiteral("<"), this))
    , m_next(new QPushButton(QStringLiteral(">"), this))
    , m_count(new QLabel(this))
    , m_totalCount(new QLabel(this))
    , m_registImage(new QCheckBox(this))
    , m_ok(new QPushButton(CalendarBundle::localizedString(QStringLiteral("Calendar_00126")), this))
    , m_cancel(new QPushButton(CalendarBundle::localizedString(QStringLiteral("Calendar_00129")), this))
{
    setObjectName(QStringLiteral("RegisterEventDialog"));
    m_name->setObjectName(QStringLiteral("oEventName"));
    m_next->setObjectName(QStringLiteral("oNextBtn"));
    m_prev->setObjectName(QStringLiteral("oPrevBtn"));
    m_ok->setObjectName(QStringLiteral("oOKBtn"));
    m_cancel->setObjectName(QStringLiteral("oCancelBtn"));
    m_count->setObjectName(QStringLiteral("oCount"));
    m_totalCount->setObjectName(QStringLiteral("oTotalCount"));
    m_registImage->setObjectName(QStringLiteral("oRegistImageBtn"));
    m_category->setObjectName(QStringLiteral("oEventCategory"));
    m_subCategory->setObjectName(QStringLiteral("oEventSubCategory"));
    m_image->setObjectName(QStringLiteral("oPrimaryImage"));
    const auto named = [](QWidget* widget, const char* key, const char* fallback) {
        widget->setAccessibleName(CalendarBundle::localizedString(QLatin1String(key), QLatin1String(fallback)));
    };
    named(m_name, "Calendar_EventNameField", "Event name");
    named(m_category, "Calendar_EventCategoryMenu", "Kind of event");
    named(m_subCategory, "Calendar_EventSubCategoryMenu", "Occasion");
    named(m_registImage, "Calendar_EventPictureCheck", "Use a photo for the event");
    named(m_prev, "Calendar_EventPicturePrevious", "Previous photo");
    named(m_next, "Calendar_EventPictureNext", "Next photo");
    named(m_image, "Calendar_EventPicture", "The event's photo");
    named(m_count, "Calendar_EventPictureNumber", "Photo number");
    named(m_totalCount, "Calendar_EventPictureCount", "Number of photos");
    // Text and tool tips are read back from the accessible names, so the calls of named above have
    // to come first.
    m_registImage->setText(m_registImage->accessibleName());
    m_prev->setToolTip(m_prev->accessibleName());
    m_next->setToolTip(m_next->accessibleName());
    m_count->setAlignment(Qt::AlignCenter);
    m_totalCount->setAlignment(Qt::AlignCenter);
    setModal(true);
    m_image->setFixedSize(kImageSize);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    layout->addWidget(m_title);
    auto* form = new QGridLayout;
    form->addWidget(m_category, 0, 0);
    form->addWidget(m_subCategory, 0, 1);
    form->addWidget(m_name, 1, 0, 1, 2);
    layout->addLayout(form);
    // The picture with the check box that shows it; under it the pager reads "< 1 / 3 >" on one line.
    auto* images = new QHBoxLayout;
    images->addWidget(m_registImage, 0, Qt::AlignTop);
    images->addStretch();
    images->addWidget(m_image);
    images->addStretch();
    layout->addLayout(images);
    auto* pager = new QHBoxLayout;
    auto* slash = new QLabel(QStringLiteral("/"), this);
    slash->setAccessibleName(CalendarBundle::localizedString(QStringLiteral("Calendar_PagerOf"), QStringLiteral("of")));
    pager->addStretch();
    pager->addWidget(m_prev);
    pager->addWidget(m_count);
    pager->addWidget(slash);
    pager->addWidget(m_totalCount);
    pager->addWidget(m_next);
    pager->addStretch();
    layout->addLayout(pager);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    m_ok->setDefault(true);

    // activated fires on a user's choice but not on setCurrentIndex, so awakeFromNib can preset
    // the menus without these handlers running; it refills the sub-menu itself.
    connect(m_category, &QComboBox::activated, this, [this] { categoryMenuAction(); });
    connect(m_subCategory, &QComboBox::activated, this, [this] { subCategoryMenuAction(); });
    connect(m_registImage, &QCheckBox::toggled, this, [this] { registImageBtnChange(); });
    connect(m_prev, &QPushButton::clicked, this, [this] { primaryImageChanege(1); });
    connect(m_next, &QPushButton::clicked, this, [this] { primaryImageChanege(2); });
    connect(m_ok, &QPushButton::clicked, this, [this] { okButtonAction(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelButtonAction(); });
    connect(m_name, &QLineEdit::textEdited, this, [this] { nameEdited(); });
    // Return or leaving the field turns OK on again even when the field is empty, because
    // okButtonAction then falls back to the placeholder.
    connect(m_name, &QLineEdit::editingFinished, this, [this] { m_ok->setEnabled(true); });
}

void RegisterEventDialogController::awakeFromNib()
{
    if (m_controller && m_controller->resources() && m_controller->resources()->eventNameMaxLength() > 0)
        m_name->setMaxLength(m_controller->resources()->eventNameMaxLength());
    m_categories = CalendarEventCategories::categories();
    initCategoryPopupMenu();
    m_currentImageIndex = 0;
    if (m_mode == kModeEdit && m_eventMasterObj) {
        m_filePathArray = CalendarDBManager::getEventFilePathArray(m_eventMasterObj->eventMasterId());
        // indexOf gives -1 for a primary path that is not among the files; qMax turns that into 0,
        // the first picture. A primary at index 2 of 3 files opens the pager at "3 / 3".
        m_currentImageIndex = qMax<qsizetype>(0, m_filePathArray.indexOf(m_eventMasterObj->eventPrimaryFilePath()));
        const int index = m_category->findData(int(m_eventMasterObj->eventType()));
        // A type missing from the table leaves the default category selected. For a known one the
        // sub-menu must be refilled before the event's sub-type can be looked up in it.
        if (index >= 0) {
            m_category->setCurrentIndex(index);
            const CalendarEventCategoryPtr category = selectedCategory(m_category);
            setSubCategoryPopupMenu(category ? category->subCategories() : QList<CalendarEventCategoryPtr>());
            const int sub = m_subCategory->findData(int(m_eventMasterObj->eventSubType()));
            if (sub >= 0)
                m_subCategory->setCurrentIndex(sub);
        }
        m_name->setText(m_eventMasterObj->eventName());
        // Hidden, but still set below and read by okButtonAction: an edited event with files gets
        // the picture shown as its primary.
        m_registImage->hide();
        m_title->setText(CalendarBundle::localizedString(QStringLiteral("Calendar_00147")));
    } else {
        m_title->setText(CalendarBundle::localizedString(QStringLiteral("Calendar_00026")));
    }
    setWindowTitle(m_title->text());
    const bool files = !m_filePathArray.isEmpty();
    m_registImage->setChecked(files);
    m_registImage->setEnabled(files);
    // Called directly because setChecked emits toggled only on a change: with no files the box was
    // already off, and the pager would stay blank instead of showing "0 / 0".
    registImageBtnChange();
    if (files)
        primaryImageChanege(0);
}

// Stores each category's id as item data, which selectedCategory reads back. If several categories
// are marked default, the last one wins; with none, the sub-menu is emptied and disabled.
void RegisterEventDialogController::initCategoryPopupMenu()
{
    m_category->clear();
    CalendarEventCategoryPtr chosen;
    int chosenIndex = -1;
    for (const CalendarEventCategoryPtr& category : m_categories->objects()) {
        m_category->addItem(colourIcon(category->color()), category->name(), int(category->categoryId()));
        if (category->isDefault()) {
            // Set first, so that a default sub-category, handled by setSubCategoryPopupMenu below,
            // can replace it with its own name.
            setDefaultEventName(category->defaultName());
            chosen = category;
            chosenIndex = m_category->count() - 1;
        }
    }
    if (chosen) {
        m_category->setCurrentIndex(chosenIndex);
        setSubCategoryPopupMenu(chosen->subCategories());
    } else {
        m_subCategory->clear();
        m_subCategory->setEnabled(false);
    }
}

// An empty list disables the menu and leaves its currentIndex at -1, so selectedCategory returns
// null for it. A default entry also puts its name into the placeholder.
void RegisterEventDialogController::setSubCategoryPopupMenu(const QList<CalendarEventCategoryPtr>& categories)
{
    m_subCategory->clear();
    m_subCategory->setEnabled(!categories.isEmpty());
    int chosen = -1;
    for (const CalendarEventCategoryPtr& category : categories) {
        m_subCategory->addItem(category->name(), int(category->categoryId()));
        if (category->isDefault()) {
            setDefaultEventName(category->defaultName());
            chosen = m_subCategory->count() - 1;
        }
    }
    if (chosen >= 0)
        m_subCategory->setCurrentIndex(chosen);
}

// The placeholder doubles as the stored default that okButtonAction reads back. An empty one turns
// OK off, as there is then no name to fall back on.
void RegisterEventDialogController::setDefaultEventName(const QString& name)
{
    m_name->setPlaceholderText(name);
    m_ok->setEnabled(!name.isEmpty());
}

// Finds the category through the id kept as item data. A sub-category is looked up inside the
// selected main category, so the method calls itself once for m_category. Without a selected item,
// a table or a parent the result is null.
CalendarEventCategoryPtr RegisterEventDialogController::selectedCategory(QComboBox* menu) const
{
    if (!m_categories || menu->currentIndex() < 0)
        return nullptr;
    const qint32 id = menu->currentData().toInt();
    if (menu == m_category)
        return m_categories->categoryWithId(id);
    const CalendarEventCategoryPtr parent = selectedCategory(m_category);
    return parent ? parent->subCategoryWithId(id) : nullptr;
}

void RegisterEventDialogController::categoryMenuAction()
{
    const CalendarEventCategoryPtr category = selectedCategory(m_category);
    const QList<CalendarEventCategoryPtr> subs = category ? category->subCategories() : QList<CalendarEventCategoryPtr>();
    setSubCategoryPopupMenu(subs);
    // Where there are sub-categories, the name comes from the default one inside
    // setSubCategoryPopupMenu instead.
    if (category && subs.isEmpty())
        setDefaultEventName(category->defaultName());
}

void RegisterEventDialogController::subCategoryMenuAction()
{
    if (const CalendarEventCategoryPtr sub = selectedCategory(m_subCategory))
        setDefaultEventName(sub->defaultName());
}

void RegisterEventDialogController::nameEdited()
{
    // Tests the corrected text, the form okButtonAction writes, so input that correctEventName
    // reduces to nothing counts as empty.
    m_ok->setEnabled(!GXHelper::correctEventName(m_name->text()).isEmpty());
}

// With 3 files and index 0 this shows "1 / 3", with next on (1 < 3) and previous off; at index 2
// next goes off, since 3 < 3 fails. Unchecking clears the view but leaves m_currentImageIndex
// alone, so checking the box again returns to the same picture.
void RegisterEventDialogController::registImageBtnChange()
{
    const int files = int(m_filePathArray.size());
    if (m_registImage->isChecked() && files > 0) {
        m_next->setEnabled(m_currentImageIndex + 1 < files);
        m_prev->setEnabled(m_currentImageIndex > 0);
        m_totalCount->setText(QString::number(files));
        m_count->setText(QString::number(m_currentImageIndex + 1));
        showPrimaryImage(m_filePathArray.value(m_currentImageIndex));
    } else {
        m_image->clear();
        m_prev->setEnabled(false);
        m_next->setEnabled(false);
        m_count->setText(QStringLiteral("0"));
        m_totalCount->setText(QStringLiteral("0"));
    }
}

void RegisterEventDialogController::primaryImageChanege(int step)
{
    const int files = int(m_filePathArray.size());
    // The clamp below needs an upper limit of at least 0, and files - 1 would be -1 for an empty
    // list.
    if (files == 0)
        return;
    if (step == 1)
        --m_currentImageIndex;
    else if (step == 2)
        ++m_currentImageIndex;
    // Stepping past an end stays there: previous at 0 gives -1, brought back to 0; with 3 files,
    // next at 2 gives 3, brought back to 2.
    m_currentImageIndex = qBound(0, m_currentImageIndex, files - 1);
    registImageBtnChange();
}

void RegisterEventDialogController::showPrimaryImage(const QString& path)
{
    QImage picture;
    if (CalendarUtility::isAvailableFile(path))
        picture = CalendarUtility::resizeCenteringNSImageAtPath(path, kImageSize);
    // Covers both an unavailable file and one that gave no picture.
    if (picture.isNull())
        picture = CalendarUtility::decodeFailedIcon();
    m_image->setPixmap(QPixmap::fromImage(picture));
}

void RegisterEventDialogController::reportFailure(quint32 status)
{
    // An OK raises at most one alert: for a new event the icon write runs only after registerEvent
    // has succeeded.
    if (status != kStatusOK)
        CalendarViewAlert::showCriticalAlertPanelWithId(CalendarViewAlert::kCatalogWriteFailed);
}

void RegisterEventDialogController::okButtonAction()
{
    QString name = GXHelper::correctEventName(m_name->text());
    if (name.isEmpty())
        name = m_name->placeholderText();
    m_name->setText(name);
    const CalendarEventCategoryPtr category = selectedCategory(m_category);
    const CalendarEventCategoryPtr sub = selectedCategory(m_subCategory);
    const quint32 type = category ? quint32(category->categoryId()) : 0;
    const quint32 subType = sub ? quint32(sub->categoryId()) : 0;
    const QColor color = category ? category->color() : QColor();
    // An empty primary stands for no picture; for a new event it also keeps the whole file list
    // from being registered.
    const QString primary = m_registImage->isChecked() && !m_filePathArray.isEmpty()
        ? m_filePathArray.value(m_currentImageIndex)
        : QString();

    if (m_mode == kModeEdit && m_eventMasterObj) {
        const quint32 id = m_eventMasterObj->eventMasterId();
        QString icon = m_eventMasterObj->eventNodeIconPath();
        // A new icon only for a new picture; an event left without one keeps the icon it has.
        if (!primary.isEmpty() && primary != m_eventMasterObj->eventPrimaryFilePath())
            icon = CalendarUtility::saveNodeIcon(primary, id);
        reportFailure(CalendarDBManager::setEventMasterProperties(id, type, subType, name, color, primary, icon));
        m_writtenId = id;
    } else if (m_mode == kModeRegister) {
        const QVariantList ranges = CalendarDays::dateRanges(m_selectedDates);
        quint32 id = 0;
        // The icon path is passed empty because saveNodeIcon needs the event's id, known only once
        // registerEvent has filled it in. The second write below adds the path and repeats the
        // other properties unchanged.
        const quint32 status = CalendarDBManager::registerEvent(type, subType, name, color, primary, QString(), ranges,
                                                                primary.isEmpty() ? QStringList() : m_filePathArray, &id);
        reportFailure(status);
        m_writtenId = id;
        // id starts at 0, so a success that delivers no id makes no icon and is not counted.
        if (status == kStatusOK && id != 0) {
            if (!primary.isEmpty()) {
                const QString icon = CalendarUtility::saveNodeIcon(primary, id);
                reportFailure(CalendarDBManager::setEventMasterProperties(id, type, subType, name, color, primary, icon));
            }
            if (m_controller && m_controller->survey()) {
                m_controller->survey()->incrementCounterInfo("RegistEV");
                m_controller->writeSurveyItem();
            }
        }
    }
    // Also reached in mode 0 or in an edit without an event master, where nothing is written.
    done(1);
}

void RegisterEventDialogController::cancelButtonAction()
{
    done(0);
}
