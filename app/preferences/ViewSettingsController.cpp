/*
 * Edits one ViewSettings object: the managed folders, the two analysis switches and the precision
 * of person grouping. setViewItemElements fills the controls and viewItemElements builds a new
 * object from them, so edits to these settings stay in the pane until they are collected. The two
 * maintenance commands are different: once confirmed, they act on the catalog at once through a
 * modal progress window that calls back into messageWindowDoWork. Face detection depends on
 * analysis, and the slider depends on both.
 */
#include "app/preferences/ViewSettingsController.h"

#include "app/common/HostBundle.h"
#include "app/welcome/AnalyzeFolderInfo.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/DBManager.h"
#include "common/settings/ViewSettings.h"
#include "common/ui/MessageWindowController.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <typeinfo>

namespace {

// A row's text is a display form of the path, so the real path is stored under this role, and
// rowFolders reads it from there.
constexpr int kFolderPathRole = Qt::UserRole;

} // namespace

ViewSettingsController::ViewSettingsController(DiraVudeController& host, QWidget* parent)
    : SettingsBaseController(host, parent)
{
    setObjectName(QStringLiteral("ViewSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    auto* foldersLabel = new QLabel(HostBundle::text("Preference_ManagedFolders"), this);
    layout->addWidget(foldersLabel);
    m_folderList = new QListWidget(this);
    m_folderList->setObjectName(QStringLiteral("oFolderListTableView"));
    // A screen reader reads the list by what its label says it holds.
    m_folderList->setAccessibleName(foldersLabel->text().remove(QLatin1Char(':')).trimmed());
    m_folderList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_folderList->setTextElideMode(Qt::ElideMiddle);
    layout->addWidget(m_folderList, 1);
    auto* listButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("+"), this);
    add->setObjectName(QStringLiteral("addButton"));
    add->setFixedWidth(36);
    // Read by what they do, not as "plus" and "minus".
    add->setAccessibleName(HostBundle::text("WelcomeWindowAddToolTip"));
    m_deleteButton = new QPushButton(QStringLiteral("\u2212"), this);
    m_deleteButton->setObjectName(QStringLiteral("oDeleteButton"));
    m_deleteButton->setFixedWidth(36);
    m_deleteButton->setAccessibleName(HostBundle::text("WelcomeWindowRemoveToolTip"));
    listButtons->addWidget(add);
    listButtons->addWidget(m_deleteButton);
    listButtons->addStretch(1);
    layout->addLayout(listButtons);

    m_registerAnalysis = new QCheckBox(HostBundle::text("Preference_RegisterAnalysis"), this);
    m_registerAnalysis->setObjectName(QStringLiteral("oRegisterAnalysisInformationToDB"));
    m_useFaceDetection = new QCheckBox(HostBundle::text("Preference_UseFaceDetection"), this);
    m_useFaceDetection->setObjectName(QStringLiteral("oUseFaceDetection"));
    layout->addWidget(m_registerAnalysis);
    auto* face = new QHBoxLayout;
    // This indent and the 20 pixel first column of the slider grid set both apart as dependents of
    // the analysis check box.
    face->addSpacing(20);
    face->addWidget(m_useFaceDetection);
    layout->addLayout(face);

    auto* slider = new QGridLayout;
    m_groupingPrecisionText = new QLabel(HostBundle::text("Preference_GroupingPrecision"), this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("oGroupingPrecisionSlider"));
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(kSliderSteps);
    m_slider->setAccessibleName(m_groupingPrecisionText->text().remove(QLatin1Char(':')).trimmed());
    m_precisionLooseText = new QLabel(HostBundle::text("Preference_PrecisionLoose"), this);
    m_precisionStrictText = new QLabel(HostBundle::text("Preference_PrecisionStrict"), this);
    slider->setColumnMinimumWidth(0, 20);
    slider->addWidget(m_groupingPrecisionText, 0, 1, 1, 3);
    slider->addWidget(m_precisionLooseText, 1, 1);
    slider->addWidget(m_slider, 1, 2);
    slider->addWidget(m_precisionStrictText, 1, 3);
    layout->addLayout(slider);

    auto* commands = new QHBoxLayout;
    auto* optimize = new QPushButton(HostBundle::text("Preference_OptimizeDatabase"), this);
    optimize->setObjectName(QStringLiteral("optimizeButton"));
    auto* deleteAnalysis = new QPushButton(HostBundle::text("Preference_DeleteAnalysis"), this);
    deleteAnalysis->setObjectName(QStringLiteral("deleteAnalysisButton"));
    auto* defaults = new QPushButton(HostBundle::text("Preference_Defaults"), this);
    defaults->setObjectName(QStringLiteral("defaultsButton"));
    commands->addWidget(optimize);
    commands->addWidget(deleteAnalysis);
    commands->addStretch(1);
    commands->addWidget(defaults);
    layout->addSpacing(8);
    layout->addLayout(commands);

    QObject::connect(add, &QPushButton::clicked, this, [this] { addButtonClick(); });
    QObject::connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteButtonClick(); });
    QObject::connect(defaults, &QPushButton::clicked, this, [this] { defaultsButtonClick(); });
    QObject::connect(optimize, &QPushButton::clicked, this, [this] { executeOptimizationButtonClick(); });
    QObject::connect(deleteAnalysis, &QPushButton::clicked, this, [this] { deleteAnalysisInformationButtonClick(); });
    // The check boxes use clicked, which setChecked does not emit, so filling the pane from
    // settings does not run these handlers.
    QObject::connect(m_registerAnalysis, &QCheckBox::clicked, this, [this] { registerAnalysisInformationToDBButtonClick(); });
    QObject::connect(m_useFaceDetection, &QCheckBox::clicked, this, [this] { useFaceDetectionButtonClick(); });
    QObject::connect(m_folderList, &QListWidget::itemSelectionChanged, this, [this] { tableViewSelectionDidChange(); });
    // No row is selected yet, so this starts the delete button off disabled.
    tableViewSelectionDidChange();
}

// The slider holds whole steps above m_minimum, with kSliderSteps of them to one unit of
// precision. If there were 10 steps and a minimum of 1, position 5 would read as 1.5.
double ViewSettingsController::sliderValue() const
{
    return m_minimum + double(m_slider->value()) / kSliderSteps;
}

void ViewSettingsController::setSliderValue(double precision)
{
    // Rounds to the nearest step, since plain truncation could drop a step when the product falls
    // just under a whole number. A precision between two steps therefore reads back as the nearer
    // step, not as the exact value given.
    m_slider->setValue(int(std::lround((precision - m_minimum) * kSliderSteps)));
}

void ViewSettingsController::setRows(const QStringList& folders)
{
    m_folderList->clear();
    for (const QString& folder : folders) {
        // Passing the list as parent appends the row and gives the list ownership of it.
        auto* row = new QListWidgetItem(AnalyzeFolderInfo::makeDisplayPath(folder), m_folderList);
        row->setData(kFolderPathRole, folder);
        row->setToolTip(folder);
    }
    // Called directly so that the delete button is right after the refill without relying on a
    // selection signal from clear.
    tableViewSelectionDidChange();
}

QStringList ViewSettingsController::rowFolders() const
{
    QStringList folders;
    for (int i = 0; i < m_folderList->count(); ++i)
        folders.append(m_folderList->item(i)->data(kFolderPathRole).toString());
    return folders;
}

void ViewSettingsController::setSliderEnabled(bool enabled)
{
    m_slider->setEnabled(enabled);
    for (QLabel* label : { m_groupingPrecisionText, m_precisionLooseText, m_precisionStrictText })
        label->setEnabled(enabled);
}

void ViewSettingsController::setViewItemElements(const std::shared_ptr<platform::Object>& object)
{
    const auto settings = std::dynamic_pointer_cast<ViewSettings>(object);
    // Only an exact ViewSettings is shown; null, another type or a derived class leaves the
    // controls untouched.
    if (!settings || typeid(*settings) != typeid(ViewSettings))
        return;
    // The minimum and the range must be in place before setSliderValue below, which counts steps
    // from m_minimum and whose result QSlider clamps to its current range.
    m_minimum = settings->personGroupingPrecisionMin();
    // A maximum below the minimum is raised to it, which gives a slider with the single position 0
    // instead of a negative range.
    m_maximum = std::max(m_minimum, settings->personGroupingPrecisionMax());
    m_slider->setRange(0, int(std::lround((m_maximum - m_minimum) * kSliderSteps)));
    const bool analysis = settings->registerAnalysisInformationToDB();
    m_registerAnalysis->setChecked(analysis);
    m_useFaceDetection->setChecked(settings->useFaceDetection());
    m_useFaceDetection->setEnabled(analysis);
    // The slider needs both switches on. The face detection box still shows its stored state when
    // analysis is off, but cannot be clicked.
    setSliderEnabled(analysis && settings->useFaceDetection());
    setSliderValue(settings->personGroupingPrecision());
    // No control shows this value; it is kept so that viewItemElements can return it unchanged.
    m_personGroupingPrecisionV1 = settings->personGroupingPrecisionV1();
    QStringList folders = settings->managedFolderArray();
    // Sorts a copy without regard to case, so alpha comes before Beta. The settings object passed
    // in keeps its order, but viewItemElements returns the order of the rows.
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    setRows(folders);
}

std::shared_ptr<platform::Object> ViewSettingsController::viewItemElements()
{
    // Starts from a fresh object, so whatever is not set below keeps the value a new ViewSettings
    // has.
    auto settings = std::make_shared<ViewSettings>();
    settings->setRegisterAnalysisInformationToDB(m_registerAnalysis->isChecked());
    settings->setUseFaceDetection(m_useFaceDetection->isChecked());
    settings->setPersonGroupingPrecision(sliderValue());
    settings->setPersonGroupingPrecisionV1(m_personGroupingPrecisionV1);
    settings->setManagedFolderArray(rowFolders());
    return settings;
}

void ViewSettingsController::showChangeMessage()
{
    if (m_isDisplayChangeMessage)
        return;
    // Set before the message appears, so a change made while it is open cannot raise a second one.
    // Further folder changes stay silent while the flag is set.
    m_isDisplayChangeMessage = true;
    showMessageWithID(kChangeMessage);
}

void ViewSettingsController::registerAnalysisInformationToDBButtonClick()
{
    if (m_registerAnalysis->isChecked()) {
        m_useFaceDetection->setEnabled(true);
        setSliderEnabled(m_useFaceDetection->isChecked());
    } else {
        // Switching analysis off also clears face detection. Switching it on again enables the box
        // but does not restore the tick, so the slider stays disabled until the user ticks it.
        m_useFaceDetection->setChecked(false);
        m_useFaceDetection->setEnabled(false);
        setSliderEnabled(false);
    }
}

void ViewSettingsController::useFaceDetectionButtonClick()
{
    setSliderEnabled(m_useFaceDetection->isChecked());
}

void ViewSettingsController::tableViewSelectionDidChange()
{
    m_deleteButton->setEnabled(!m_folderList->selectedItems().isEmpty());
}

void ViewSettingsController::addFolder(const QString& path)
{
    // Compares the stored paths exactly, case included. An empty path or one already listed adds
    // no row and shows no message.
    if (path.isEmpty() || rowFolders().contains(path))
        return;
    // The row goes to the end of the list; sorting happens only when settings are shown through
    // setViewItemElements.
    auto* row = new QListWidgetItem(AnalyzeFolderInfo::makeDisplayPath(path), m_folderList);
    row->setData(kFolderPathRole, path);
    row->setToolTip(path);
    showChangeMessage();
}

void ViewSettingsController::addButtonClick()
{
    addFolder(AnalyzeFolderInfo::browseFolder(preferenceDialogWindowHandle()));
}

void ViewSettingsController::deleteButtonClick()
{
    const QList<QListWidgetItem*> selected = m_folderList->selectedItems();
    if (selected.isEmpty())
        return;
    // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is needed.
    // The selection was copied above, so the loop does not walk a changing list.
    qDeleteAll(selected);
    tableViewSelectionDidChange();
    showChangeMessage();
}

void ViewSettingsController::defaultsButtonClick()
{
    if (!m_defaultSettings)
        return;
    // Reverting overwrites this value with the one from the defaults, so it is saved here and put
    // back afterwards; the Defaults button leaves it alone.
    const double v1 = m_personGroupingPrecisionV1;
    // Two scratch objects carry only the folder lists before and after, so that ViewSettings' own
    // comparison decides whether the folders changed. Other changed defaults do not bring up the
    // message.
    auto before = std::make_shared<ViewSettings>();
    before->setManagedFolderArray(rowFolders());
    revertDefaultSettings(m_defaultSettings);
    m_personGroupingPrecisionV1 = v1;
    auto after = std::make_shared<ViewSettings>();
    after->setManagedFolderArray(rowFolders());
    if (!before->isEqualToManagedFolderArray(*after))
        showChangeMessage();
}

void ViewSettingsController::runMaintenance(const char* command)
{
    MessageWindowController progress;
    progress.setTitle(QString(), HostBundle::text("DiraVude_00170"), QString());
    progress.showIndicator(false);
    progress.showCancelButton(false);
    progress.setParentWindow(preferenceDialogWindowHandle());
    progress.setCentering(true);
    // The command travels as a QString inside the std::any. messageWindowDoWork asks for exactly
    // that type, so storing the plain char pointer would make its cast fail and nothing would run.
    progress.runModalWithDelegate(this, std::any(QString::fromLatin1(command)));
}

void ViewSettingsController::executeOptimizationButtonClick()
{
    // Any answer other than 1 leaves the catalog untouched.
    if (showMessageWithID(kOptimizeQuestion) == 1)
        runMaintenance("executeOptimizationButtonClick");
}

void ViewSettingsController::deleteAnalysisInformationButtonClick()
{
    if (showMessageWithID(kDeleteAnalysisQuestion) == 1)
        runMaintenance("deleteAnalysisInformationButtonClick");
}

void ViewSettingsController::messageWindowDoWork(MessageWindowController*, MessageWindowWorkerArgument* args)
{
    // The pointer form of any_cast yields null for another type instead of throwing, and the check
    // below covers that as well as a missing catalog.
    const QString* command = std::any_cast<QString>(&args->argument());
    CORVEXHelper* catalog = DBManager::instance()->corvexHelper();
    if (!command || !catalog)
        return;
    // These names must match the strings given to runMaintenance letter for letter; an unknown
    // command falls through and does nothing.
    if (*command == QLatin1String("executeOptimizationButtonClick"))
        catalog->databaseOptimization();
    else if (*command == QLatin1String("deleteAnalysisInformationButtonClick"))
        catalog->deleteAnalyzedInfo();
}
