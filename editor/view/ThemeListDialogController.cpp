/*
 * Lets the user choose a theme, paper size, orientation and the importance of the people in the
 * photos, and on OK applies the choice to the project. Loading reads the project's current theme,
 * lists the installed ones and preselects one; every later choice changes the selection members
 * first, and refreshPopups then redraws the widgets from them. OK saves the cast groups, then
 * compares the selection with the values read at loading to decide whether the project is
 * replaced, laid out again or left alone. Replacing saves the project, moves it aside and copies
 * the theme in, with m_error carrying a failure from one step to the next.
 */
#include "editor/view/ThemeListDialogController.h"

#include "common/ui/MessageUtility.h"
#include "common/util/FileUtility.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/helper/EditPaperSize.h"
#include "editor/main/PrintMainBase.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/ProjectDataEvacuater.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/CastImageView.h"
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"

#include "common/counters/SurveyWrapper.h"
#include "common/util/GXCommonResourceProvider.h"

#include "platform/core/PropertyList.h"
#include "platform/imageio/PictureReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cerrno>

namespace {

// One check shared by every dialog of the process. It starts empty, which makes hasFreeSpace ask
// the real disk; being a function's static, it is built on first use.
ThemeListDialogController::FreeSpace& freeSpaceOverride()
{
    static ThemeListDialogController::FreeSpace check;
    return check;
}

bool hasFreeSpace(qint64 bytes)
{
    return freeSpaceOverride() ? freeSpaceOverride()(bytes) : FileUtility::isDiskFreeSizeAvailable(bytes);
}

} // namespace

ThemeListDialogController::ThemeListDialogController() = default;
ThemeListDialogController::~ThemeListDialogController() = default;

void ThemeListDialogController::setFreeSpaceForTesting(FreeSpace check)
{
    freeSpaceOverride() = std::move(check);
}

QString ThemeListDialogController::localized(const QString& key) const
{
    // The add-on's own resources are used when the file manager, its main object and a selector
    // are all there; if one of them is absent, the framework's strings serve instead.
    if (m_projectFileManager && m_projectFileManager->printMain())
        if (auto selector = m_projectFileManager->printMain()->resSelector())
            return selector->loadLocalizedString(key);
    return ResourceSelector::frameworkLocalizedString(key);
}

// The choice that stands for "no paper size picked yet". Code recognises it by its name,
// kUnsetPaperSize, while the localized text is only for display.
ThemeListDialogController::Choice ThemeListDialogController::unsetSize() const
{
    return { kUnsetPaperSize, localized(QStringLiteral("PaperSizePopupDefault")) };
}

ThemeListDialogController::Choice ThemeListDialogController::unsetOrientation()
{
    // The display text is two spaces, so the popup has a row that looks blank.
    return { kUnsetOrientation, QStringLiteral("  ") };
}

void ThemeListDialogController::showWindow()
{
    windowDidLoad();
    ModalWindowController::showWindow();
}

// Builds all widgets, including the cast list and help button when m_isDisplayCast is off; those
// are merely hidden, so the cast data is still loaded and saved. Both m_isDisplayCast and
// m_isAutoLayout are read here and must be set before the first showing.
void ThemeListDialogController::buildWindow()
{
    auto dialog = std::make_unique<QDialog>(parentWindow());
    dialog->setObjectName(QStringLiteral("ThemeListDialog"));
    dialog->setWindowTitle(localized(m_isDisplayCast ? QStringLiteral("ThemeTitle") : QStringLiteral("ThemeTitleWithNoCast")));
    dialog->resize(m_isDisplayCast ? 760 : 810, 560);
    auto* column = new QVBoxLayout(dialog.get());
    m_guidance = new QLabel(localized(m_isDisplayCast ? QStringLiteral("ThemeGuidance") : QStringLiteral("ThemeGuidanceWithNoCast")));
    m_guidance->setWordWrap(true);
    column->addWidget(m_guidance);
    m_themeList = new QListWidget;
    m_themeList->setObjectName(QStringLiteral("themeList"));
    m_themeList->setAccessibleName(localized(QStringLiteral("ThemeListName")));
    m_themeList->setViewMode(QListView::IconMode);
    m_themeList->setIconSize(QSize(160, 120));
    m_themeList->setGridSize(QSize(180, 160));
    m_themeList->setResizeMode(QListView::Adjust);
    m_themeList->setMovement(QListView::Static);
    m_themeList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_themeList->setDragEnabled(false);
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_themeList, 1);
    m_castList = new QListWidget;
    m_castList->setObjectName(QStringLiteral("castList"));
    m_castList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_castList->setFixedWidth(230);
    auto* castColumn = new QVBoxLayout;
    auto* castTitle = new QLabel(localized(QStringLiteral("ThemeCastTitle")));
    castTitle->setVisible(m_isDisplayCast);
    m_castList->setAccessibleName(castTitle->text());
    castColumn->addWidget(castTitle);
    castColumn->addWidget(m_castList, 1);
    m_castList->setVisible(m_isDisplayCast);
    lists->addLayout(castColumn);
    column->addLayout(lists, 1);

    auto* grid = new QGridLayout;
    auto* paperTitle = new QLabel(localized(QStringLiteral("ThemePaperSize")));
    grid->addWidget(paperTitle, 0, 0);
    m_paperPopup = new QComboBox;
    m_paperPopup->setObjectName(QStringLiteral("paperSize"));
    paperTitle->setBuddy(m_paperPopup);
    grid->addWidget(m_paperPopup, 0, 1);
    auto* orientationTitle = new QLabel(localized(QStringLiteral("ThemePaperOrientation")));
    grid->addWidget(orientationTitle, 1, 0);
    m_orientationPopup = new QComboBox;
    m_orientationPopup->setObjectName(QStringLiteral("paperOrientation"));
    orientationTitle->setBuddy(m_orientationPopup);
    grid->addWidget(m_orientationPopup, 1, 1);
    grid->setColumnStretch(2, 1);
    column->addLayout(grid);
    m_autoLayout = new QCheckBox(localized(QStringLiteral("ThemeAutoLayout")));
    m_autoLayout->setChecked(m_isAutoLayout);
    column->addWidget(m_autoLayout);

    auto* buttons = new QHBoxLayout;
    m_helpButton = new QPushButton(QStringLiteral("?"));
    m_helpButton->setObjectName(QStringLiteral("help"));
    m_helpButton->setToolTip(localized(QStringLiteral("ToolTipHelpButton")));
    m_helpButton->setFixedWidth(32);
    m_helpButton->setVisible(m_isDisplayCast);
    QObject::connect(m_helpButton, &QPushButton::clicked, m_helpButton, [this] { helpButtonAction(); });
    buttons->addWidget(m_helpButton);
    buttons->addStretch(1);
    auto* cancel = new QPushButton(localized(QStringLiteral("ThemeCancel")));
    m_okButton = new QPushButton(localized(QStringLiteral("CommonEdit_00110")));
    m_okButton->setObjectName(QStringLiteral("ok"));
    m_okButton->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_okButton);
    column->addLayout(buttons);

    // setCurrentRow raises this signal too, so m_updating keeps a redraw by refreshPopups from
    // being taken for a choice of the user.
    QObject::connect(m_themeList, &QListWidget::currentRowChanged, m_themeList, [this](int row) {
        if (!m_updating)
            selectTheme(row);
    });
    // QComboBox raises activated only when the user picks a row, not on setCurrentIndex, so the
    // two popups need no m_updating check.
    QObject::connect(m_paperPopup, &QComboBox::activated, m_paperPopup, [this](int index) { selectPaperSize(index); });
    QObject::connect(m_orientationPopup, &QComboBox::activated, m_orientationPopup,
                     [this](int index) { selectPaperOrientation(index); });
    QObject::connect(m_okButton, &QPushButton::clicked, m_okButton, [this] { okButtonAction(); });
    QObject::connect(cancel, &QPushButton::clicked, cancel, [this] { cancelButtonAction(); });
    setWindow(std::move(dialog));
}

// Runs once per controller. The project's current theme and the last used one must be known before
// the default is chosen, and the items must be loaded before a theme can be selected by its id.
void ThemeListDialogController::windowDidLoad()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_error = 0;
    buildWindow();
    getCurrentThemeInfo();
    if (m_projectFileManager) {
        // The id written by writeAddOnSettingsFile after an earlier choice. It matters only when
        // the project has no theme of its own.
        const auto settings = platform::PropertyList::readDictionaryFile(m_projectFileManager->pathAddOnXPrintWorkAddOnSetting());
        if (settings)
            m_lastThemeId = settings->value(QStringLiteral("LastThemeID")).toString();
    }
    loadThemeItems();
    m_updating = true;
    for (const ThemeItem& item : m_items) {
        auto* cell = new QListWidgetItem(QIcon(QPixmap::fromImage(item.image)), item.name, m_themeList);
        cell->setTextAlignment(Qt::AlignHCenter);
    }
    m_updating = false;
    // The project's own theme comes first, with its paper; next the last used theme, whose paper
    // the user has to pick again.
    if (m_items.isEmpty())
        setDefaultValue({}, {}, {});
    else if (!m_currentThemeId.isEmpty())
        setDefaultValue(m_currentThemeId, m_currentPaperSize, m_currentPaperOrientation);
    else if (!m_lastThemeId.isEmpty())
        setDefaultValue(m_lastThemeId, kUnsetPaperSize, kUnsetOrientation);
    // setDefaultValue selects nothing when the wanted theme is not in the list, for instance
    // because it was removed. The first theme is taken then, as it is when neither id is known.
    if (!m_items.isEmpty() && m_selectedThemeID.isEmpty())
        selectTheme(0);
    m_okButton->setEnabled(!m_items.isEmpty());
    // Draws the popups for the empty list as well, where setDefaultValue only sets the members.
    refreshPopups();
    loadCastList();
}

void ThemeListDialogController::getCurrentThemeInfo()
{
    if (!m_dataManager || !m_projectFileManager)
        return;
    const QString project = m_projectFileManager->pathAddOnXPrintWorkXPrintLmq();
    ThemeUtility themes;
    const auto theme = themes.getThemeFromDirectory(project, m_dataManager->language());
    // The current id stays empty here, and isChangedTheme counts an empty id as a change, so OK
    // applies whichever theme is selected.
    if (!theme)
        return;
    m_currentThemeId = theme->value(QStringLiteral("themeExInfo")).toMap().value(QStringLiteral("ID")).toString();
    if (const auto paper = ThemeUtility::getPaperSizeAndOrientation(project)) {
        m_currentPaperSize = paper->value(QStringLiteral("paperSize")).toString();
        m_currentPaperOrientation = paper->value(QStringLiteral("paperOrientation")).toString();
    }
}

// Turns each installed theme into an item with its name, picture and paper choices. m_items keeps
// its order afterwards, since rows of the theme list are used as indexes into it.
void ThemeListDialogController::loadThemeItems()
{
    if (!m_projectFileManager)
        return;
    ThemeUtility themes;
    const auto list = themes.getThemeList({ m_projectFileManager->pathUnitFolder(), m_projectFileManager->pathAddOnXPrint() });
    if (!list)
        return;
    QList<ThemeItem> premium, others;
    for (const QVariantMap& theme : *list) {
        ThemeItem item;
        item.themeInfo = theme;
        const QVariantMap ex = theme.value(QStringLiteral("themeExInfo")).toMap();
        item.themeId = ex.value(QStringLiteral("ID")).toString();
        item.name = ex.value(QStringLiteral("themeName")).toString();
        const QString thumbnail = theme.value(QStringLiteral("thumbnail")).toString();
        // The thumbnail name comes from the theme's data and is joined to a path, so it is loaded
        // only if it is a plain name; otherwise the item keeps an empty picture.
        if (!thumbnail.isEmpty() && ProjectFileManager::isPlainName(thumbnail))
            item.image.load(theme.value(QStringLiteral("path")).toString() + QStringLiteral("/template/") + thumbnail);
        // Every theme begins with the unset size, so the first row of the paper popup means that
        // nothing has been chosen.
        item.paperSizeList.append(PaperChoice { unsetSize(), { unsetOrientation() } });
        for (const QVariant& entry : theme.value(QStringLiteral("paperInfoList")).toList()) {
            const QVariantMap paper = entry.toMap();
            const QString size = paper.value(QStringLiteral("paperSize")).toString();
            const QString orientation = paper.value(QStringLiteral("paperOrientation")).toString();
            // Collects the orientations of one size in one entry. Papers (A4, portrait), (A4,
            // landscape), (A5, portrait) give three entries: the unset one, A4 with two
            // orientations and A5 with one.
            auto it = std::find_if(item.paperSizeList.begin(), item.paperSizeList.end(),
                                   [&](const PaperChoice& c) { return c.size.name == size; });
            if (it == item.paperSizeList.end()) {
                // A size the editor does not know is shown under its raw name; setDefaultValue
                // will not preselect it.
                const auto known = CommonEditHelper::paperSizeForPaperName(size);
                item.paperSizeList.append(PaperChoice { { size, known ? known->displayName() : size }, {} });
                // Appending can move the list's storage, so the iterator is taken anew before it
                // is used below.
                it = item.paperSizeList.end() - 1;
            }
            if (!orientation.isEmpty())
                it->orientations.append(Choice { orientation, localized(orientation) });
        }
        // Themes whose contents type is DXR, in whatever case, are listed before the others.
        // Within both groups the order of getThemeList is kept.
        const bool dxr = theme.value(QStringLiteral("type")).toMap().value(QStringLiteral("contents")).toString().compare(
                             QStringLiteral("DXR"), Qt::CaseInsensitive)
            == 0;
        (dxr ? premium : others).append(item);
    }
    m_items = premium + others;
}

// Preselects a theme and, if possible, its paper. An empty id clears the selection, and an id not
// in the list changes nothing.
void ThemeListDialogController::setDefaultValue(const QString& themeId, const QString& paperSize,
                                                const QString& orientation)
{
    if (themeId.isEmpty()) {
        // One entry with empty names gives the paper popup a single blank row; the orientation
        // popup gets none and is disabled.
        m_paperSizes = { PaperChoice { Choice {}, { Choice {} } } };
        m_selectedPaperSize = {};
        m_selectedPaperOrientation = {};
        m_selectedPaperOrientationBool = false;
        m_orientations = {};
        return;
    }
    const auto found = std::find_if(m_items.cbegin(), m_items.cend(), [&](const ThemeItem& i) { return i.themeId == themeId; });
    if (found == m_items.cend())
        return;
    // Selecting a different theme resets the paper to unset, so each return below leaves the theme
    // selected with the paper still to be picked. The iterator stays valid because selectTheme
    // does not alter m_items.
    selectTheme(int(found - m_items.cbegin()));
    if (paperSize.isEmpty() || orientation.isEmpty() || paperSize == kUnsetPaperSize)
        return;
    const auto entry = std::find_if(found->paperSizeList.cbegin(), found->paperSizeList.cend(),
                                    [&](const PaperChoice& c) { return c.size.name == paperSize; });
    if (entry == found->paperSizeList.cend() || entry->orientations.isEmpty())
        return;
    // A stored orientation that the theme does not offer for this size falls back to the first one
    // in the theme's own order, since the sorting happens only in paperSizeDidChange.
    Choice chosen = entry->orientations.front();
    for (const Choice& o : entry->orientations)
        if (o.name == orientation)
            chosen = o;
    if (!CommonEditHelper::paperSizeForPaperName(paperSize))
        return;
    m_selectedPaperSize = entry->size;
    m_selectedPaperOrientation = chosen;
    paperSizeDidChange();
}

void ThemeListDialogController::selectTheme(int index)
{
    // Picking the selected theme again does nothing, which preserves the paper the user has
    // already chosen for it.
    if (index < 0 || index >= m_items.size() || m_items[index].themeId == m_selectedThemeID)
        return;
    m_selectedThemeID = m_items[index].themeId;
    m_paperSizes = m_items[index].paperSizeList;
    // Sizes differ between themes, so the paper goes back to unset. paperSizeDidChange then
    // rebuilds the orientations from the new m_paperSizes, which must be in place by now.
    m_selectedPaperSize = unsetSize();
    m_selectedPaperOrientation = unsetOrientation();
    paperSizeDidChange();
}

void ThemeListDialogController::selectPaperSize(int index)
{
    if (index < 0 || index >= m_paperSizes.size())
        return;
    // The orientation is not reset here: paperSizeDidChange keeps it if the new size offers it
    // too.
    m_selectedPaperSize = m_paperSizes[index].size;
    paperSizeDidChange();
}

void ThemeListDialogController::selectPaperOrientation(int index)
{
    if (index >= 0 && index < m_orientations.size())
        m_selectedPaperOrientation = m_orientations[index];
    refreshPopups();
}

// Brings the orientations in line with the selected size. With A4 offering portrait and landscape,
// sorting puts landscape first; a selected portrait is kept, while the unset orientation is
// replaced by landscape.
void ThemeListDialogController::paperSizeDidChange()
{
    m_orientations = {};
    for (const PaperChoice& choice : m_paperSizes)
        if (choice.size.name == m_selectedPaperSize.name && !choice.orientations.isEmpty()) {
            m_orientations = choice.orientations;
            // Sorts by the stored name rather than the localized text, so the order is the same in
            // every language. Only the copy is sorted, not the theme item's own list.
            std::stable_sort(m_orientations.begin(), m_orientations.end(),
                             [](const Choice& a, const Choice& b) { return a.name < b.name; });
            const bool listed = std::any_of(m_orientations.cbegin(), m_orientations.cend(),
                                            [&](const Choice& o) { return o.name == m_selectedPaperOrientation.name; });
            if (!listed)
                m_selectedPaperOrientation = m_orientations.front();
            break;
        }
    // With the unset size the orientation popup is disabled, as its only row is the blank one.
    m_selectedPaperOrientationBool = m_selectedPaperSize.name != kUnsetPaperSize;
    refreshPopups();
}

// Redraws the theme row and both popups from the selection members and never the other way round.
// Popup rows follow m_paperSizes and m_orientations, so the index a popup reports can be used on
// those lists directly.
void ThemeListDialogController::refreshPopups()
{
    // The selection methods may be called before the window is built; the members are then set and
    // there is nothing to draw.
    if (!m_paperPopup)
        return;
    m_updating = true;
    const auto item = std::find_if(m_items.cbegin(), m_items.cend(), [&](const ThemeItem& i) { return i.themeId == m_selectedThemeID; });
    if (item != m_items.cend())
        m_themeList->setCurrentRow(int(item - m_items.cbegin()));
    m_paperPopup->clear();
    for (const PaperChoice& choice : m_paperSizes) {
        m_paperPopup->addItem(choice.size.display);
        // The row just added is the last one, so its index is count() - 1.
        if (choice.size.name == m_selectedPaperSize.name)
            m_paperPopup->setCurrentIndex(m_paperPopup->count() - 1);
    }
    m_orientationPopup->clear();
    for (const Choice& o : m_orientations) {
        m_orientationPopup->addItem(o.display);
        if (o.name == m_selectedPaperOrientation.name)
            m_orientationPopup->setCurrentIndex(m_orientationPopup->count() - 1);
    }
    m_orientationPopup->setEnabled(m_selectedPaperOrientationBool);
    m_updating = false;
}

// True when the project has to be given a theme: it has none yet, or the theme, size or
// orientation differs from what getCurrentThemeInfo read. The names are compared, not the
// displayed texts.
bool ThemeListDialogController::isChangedTheme() const
{
    return m_currentThemeId.isEmpty() || m_currentThemeId != m_selectedThemeID
        || m_currentPaperSize != m_selectedPaperSize.name || m_currentPaperOrientation != m_selectedPaperOrientation.name;
}

// Returns false, with the dialog still open, when there is no theme or no paper size. Otherwise it
// ends the modal run, and m_isChanged tells whether the pages have to be rebuilt.
bool ThemeListDialogController::okButtonAction()
{
    if (m_items.isEmpty())
        return false;
    // The empty name is what setDefaultValue leaves after clearing the selection; both forms mean
    // that no size is chosen.
    if (m_selectedPaperSize.name == kUnsetPaperSize || m_selectedPaperSize.name.isEmpty()) {
        MessageUtility::showMessage(localized(QStringLiteral("UnselectPaperSizeMessage")),
                                    localized(QStringLiteral("CommonEdit_00110")), QString(), QString(),
                                    MessageUtility::kIconWarning, window());
        return false;
    }
    // The groups are written in all three cases below. Saving leaves oldGroupIndex alone, so
    // isChangedCastGroup can still see the change afterwards.
    saveCastList();
    m_isAutoLayout = m_autoLayout && m_autoLayout->isChecked();
    if (isChangedTheme()) {
        m_isChanged = true;
        apply();
    } else if (isChangedCastGroup()) {
        // Only the people changed: the shown page is laid out again at once, or the dialog
        // simply ends; the caller rebuilds nothing either way.
        m_isChanged = false;
        if (m_isAutoLayout && m_dataManager) {
            m_dataManager->executeAutoflow(0, true);
            // This is the same code that cancelling gives, although by now the groups are saved
            // and the page has been laid out again.
            stopModalWithCode(0);
            return true;
        }
        if (m_dataManager)
            m_dataManager->updateSelectedPageObjectInfos(false);
    } else {
        // The same theme again rebuilds the pages only to place the photos anew.
        m_isChanged = m_isAutoLayout;
        if (m_isAutoLayout)
            apply();
        else if (m_dataManager)
            m_dataManager->updateSelectedPageObjectInfos(false);
    }
    // apply() returns nothing and reports through m_error, so the run ends with 1 even if applying
    // failed.
    stopModalWithCode(1);
    return true;
}

void ThemeListDialogController::cancelButtonAction()
{
    stopModalWithCode(0);
}

// Replaces the project's theme in a fixed order: save the open project, move its data aside,
// record the choice, copy the theme. Each step needs the one before it, and the data moved aside
// is what a failed copy is undone from.
void ThemeListDialogController::apply()
{
    if (!hasFreeSpace(kMinimumFreeBytes)) {
        m_error = ProjectDataEvacuater::kErrorNoSpace;
        MessageUtility::showMessageWithSysErrno(ENOSPC, nullptr);
    }
    if (m_dataManager) {
        // The shown page's edits must reach the data manager before saving, or the saved project
        // would lack them.
        m_dataManager->updateSelectedPageObjectInfos(false);
        if (!m_dataManager->saveProjectData()) {
            m_error = ProjectDataEvacuater::kErrorNoSpace;
            return;
        }
        // Still zero only if there was enough free space. Otherwise the project is saved but not
        // moved aside, and the return below ends the work before the theme is touched.
        if (m_error == 0) {
            int result = 0;
            // The evacuater is held in a member because the rollback at the end needs it, after
            // this block has been left.
            m_evacuater = ProjectDataEvacuater::evacuateProject(m_dataManager, &result);
            m_error = quint32(result);
            if (result != 0)
                MessageUtility::showMessageWithSysErrno(result, nullptr);
        }
    }
    if (m_error != 0 || !m_projectFileManager)
        return;
    writeAddOnSettingsFile();
    // Writing the settings can itself set m_error. The copy is skipped then, but the rollback
    // below still runs.
    if (m_error == 0) {
        const auto item = std::find_if(m_items.cbegin(), m_items.cend(), [&](const ThemeItem& i) { return i.themeId == m_selectedThemeID; });
        ThemeUtility themes;
        quint32 error = 0;
        // copyTheme may fail without giving a code, and a theme id that matches no item gives none
        // either; both are reported as a permission error so that m_error does not stay zero.
        if (item == m_items.cend() || !themes.copyTheme(&item->themeInfo, m_projectFileManager->pathAddOnXPrintWorkXPrintLmq(), &error))
            m_error = error != 0 ? error : quint32(ProjectDataEvacuater::kErrorPermission);
        if (m_error != 0)
            MessageUtility::showMessageWithSysErrno(int(m_error), nullptr);
    }
    // A project moved aside but not given the new theme gets its own data back: otherwise it
    // would be left without pages.
    if (m_error != 0 && m_evacuater)
        m_evacuater->rollBack();
}

void ThemeListDialogController::writeAddOnSettingsFile()
{
    const QString path = m_projectFileManager->pathAddOnXPrintWorkAddOnSetting();
    if (path.isEmpty())
        return;
    // The present settings are read first, so other keys in the file survive; a file that is
    // missing or unreadable starts as an empty dictionary. The caller has already checked
    // m_projectFileManager.
    QVariantMap settings = platform::PropertyList::readDictionaryFile(path).value_or(QVariantMap());
    settings.insert(QStringLiteral("LastThemeID"), m_selectedThemeID);
    settings.insert(QStringLiteral("LastPaperSize"), m_selectedPaperSize.name);
    settings.insert(QStringLiteral("LastPaperOrientation"), m_selectedPaperOrientation.name);
    // A failed write is treated as lack of space, and the error set here makes apply() skip the
    // copy.
    if (!platform::PropertyList::writeFile(path, settings)) {
        m_error = ProjectDataEvacuater::kErrorNoSpace;
        MessageUtility::showMessage(localized(QStringLiteral("InsufficientDiskSpace")),
                                    localized(QStringLiteral("CommonEdit_00110")), QString(), QString(),
                                    MessageUtility::kIconCritical, nullptr);
    }
}

// ---- The cast list ---------------------------------------------------------------------------

void ThemeListDialogController::loadCastList()
{
    // The order has to match kMain, kSub and kNone, because the row picked in a person's popup is
    // stored directly as the group index.
    m_personGroups = { localized(QStringLiteral("PersonGroupsMain")), localized(QStringLiteral("PersonGroupsSub")),
                       localized(QStringLiteral("PersonGroupsNone")) };
    m_castItems.clear();
    if (m_castList)
        m_castList->clear();
    if (!m_projectFileManager)
        return;
    const QString project = m_projectFileManager->pathAddOnXPrintWorkXPrintLmq();
    QList<QVariantMap> persons;
    // When the persons cannot be read the cast stays empty, and saveCastList then takes its branch
    // for a project without persons.
    if (!TemplateUtility::getPersonList(m_imageFilePaths, project, &persons))
        return;
    for (const QVariantMap& person : persons) {
        CastViewItemInfo item;
        item.groups = m_personGroups;
        item.personId = person.value(QStringLiteral("personId")).toString();
        item.name = person.value(QStringLiteral("personName")).toString();
        const QString group = person.value(QStringLiteral("personGroup")).toString();
        // Text other than group1 or group2, including an empty one, counts as no group.
        item.selectedGroupIndex = group == QLatin1String("group1") ? CastViewItemInfo::kMain
            : group == QLatin1String("group2")                     ? CastViewItemInfo::kSub
                                                                   : CastViewItemInfo::kNone;
        // The starting point for isChangedCastGroup: a person moved to another group and back
        // again counts as unchanged.
        item.oldGroupIndex = item.selectedGroupIndex;
        // Face pictures live below the project's work folder only.
        const QString face = person.value(QStringLiteral("faceThumbPath")).toString();
        const QString path = QDir::cleanPath(project + QStringLiteral("/work/") + face);
        // cleanPath resolves ".." first, so "a/../b.jpg" becomes work/b.jpg and is read, while
        // "../b.jpg" ends up beside the work folder and is not. The closing slash in the prefix
        // also keeps out a sibling such as "work2". The person is listed without a picture in that
        // case.
        if (!face.isEmpty() && path.startsWith(QDir::cleanPath(project + QStringLiteral("/work")) + QLatin1Char('/')))
            item.image = platform::PictureReader::readImage(path);
        m_castItems.append(item);
    }
    if (!m_castList)
        return;
    for (int i = 0; i < m_castItems.size(); ++i) {
        const CastViewItemInfo& item = m_castItems[i];
        auto* cell = new QWidget;
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(3, 1, 3, 1);
        auto* face = new CastImageView;
        face->setImage(item.image);
        auto* name = new QLabel(item.name);
        auto* priority = new QComboBox;
        // The index in the name lets setCastGroup find this popup again.
        priority->setObjectName(QStringLiteral("castPriority%1").arg(i));
        priority->addItems(item.groups);
        priority->setCurrentIndex(item.selectedGroupIndex);
        face->setPopupBtn(priority);
        auto* text = new QVBoxLayout;
        text->addWidget(name);
        text->addWidget(priority);
        row->addWidget(face);
        row->addLayout(text, 1);
        // The captured index stays right because m_castItems and the rows are always cleared and
        // rebuilt together.
        QObject::connect(priority, &QComboBox::activated, priority, [this, i](int group) { setCastGroup(i, group); });
        auto* listItem = new QListWidgetItem(m_castList);
        // A list widget does not take a row's size from the widget placed in it, so without this
        // hint the rows would be too low for the face and popup.
        listItem->setSizeHint(cell->sizeHint());
        m_castList->setItemWidget(listItem, cell);
    }
    if (!m_castItems.isEmpty())
        m_castList->setCurrentRow(0);
}

// Serves both the popups and direct calls. Setting the popup's index does not raise activated, so
// the call does not come back here.
void ThemeListDialogController::setCastGroup(int index, int group)
{
    if (index < 0 || index >= m_castItems.size() || group < 0 || group > CastViewItemInfo::kNone)
        return;
    m_castItems[index].selectedGroupIndex = group;
    if (m_castList)
        if (auto* box = m_castList->findChild<QComboBox*>(QStringLiteral("castPriority%1").arg(index)))
            box->setCurrentIndex(group);
}

bool ThemeListDialogController::isChangedCastGroup() const
{
    return std::any_of(m_castItems.cbegin(), m_castItems.cend(),
                       [](const CastViewItemInfo& item) { return item.selectedGroupIndex != item.oldGroupIndex; });
}

// Writes each person's group to the project's layout information and counts whether priorities
// were used. It runs on every OK that has a paper size, before the theme is compared.
void ThemeListDialogController::saveCastList()
{
    if (!m_projectFileManager)
        return;
    const QString project = m_projectFileManager->pathAddOnXPrintWorkXPrintLmq();
    // With no persons there are no groups to update, so the layout information is created instead.
    if (m_castItems.isEmpty()) {
        TemplateUtility::createLayoutInfo(project);
        return;
    }
    QHash<qint64, QString> groups;
    bool anyChosen = false;
    for (const CastViewItemInfo& item : std::as_const(m_castItems)) {
        const int index = item.selectedGroupIndex;
        // The reverse of the mapping in loadCastList: a person without a group is written as
        // "default", which reads back as kNone.
        groups.insert(item.personId.toLongLong(), index == CastViewItemInfo::kMain ? QStringLiteral("group1")
                                                      : index == CastViewItemInfo::kSub ? QStringLiteral("group2")
                                                                                        : QStringLiteral("default"));
        // Main and sub lie below kNone, so a single person in either is enough. Groups none, sub,
        // none give true and count WSHMPriority1; none throughout counts WSHMPriority2.
        anyChosen = anyChosen || index < CastViewItemInfo::kNone;
    }
    SurveyWrapper counters;
    // The counters are optional: if they cannot be initialized, the groups are still saved below.
    if (counters.initialize()) {
        counters.initializeCounterInfo("ThemeSelect.srv", nullptr, 0);
        counters.incrementCounterInfo(anyChosen ? "WSHMPriority1" : "WSHMPriority2");
        counters.writeCounterInfo("ThemeSelect.srv");
        counters.terminate();
    }
    TemplateUtility::updateLayoutInfo(groups, project);
}

void ThemeListDialogController::helpButtonAction()
{
    QDesktopServices::openUrl(QUrl(GXCommonResourceProvider::currentWebManualRedirectURLStringSelectThemeAndMainPeople()));
}
