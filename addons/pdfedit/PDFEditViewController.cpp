/*
 * Runs the editor: it owns the panes, the undo stack and the settings. Files come in through
 * addPage, which checks them before a FileAddCommand puts their pages in the list; adding,
 * removing, turning and moving pages pass through executeCommand, which makes them undoable.
 * savePages turns list entries into save items and runs the save dialog. m_changedFlag decides
 * whether leaving has to ask, and m_displayMode, 1 for thumbnails and 2 for the preview, decides
 * how the panes lie and what the slider's value means. Usage counts are written on a pool of one
 * thread.
 */
#include "addons/pdfedit/PDFEditViewController.h"

#include "addons/pdfedit/FileAddCommand.h"
#include "addons/pdfedit/PDFEditBottomViewController.h"
#include "addons/pdfedit/PDFEditBundle.h"
#include "addons/pdfedit/PDFEditControlViewController.h"
#include "addons/pdfedit/PDFEditDetailViewController.h"
#include "addons/pdfedit/PDFEditFileCheck.h"
#include "addons/pdfedit/PDFEditLiaisonExec.h"
#include "addons/pdfedit/PDFEditThumbnailViewController.h"
#include "addons/pdfedit/PDFEditThumbnailViewItemInfo.h"
#include "addons/pdfedit/PageMoveCommand.h"
#include "addons/pdfedit/PageRemoveCommand.h"
#include "addons/pdfedit/RotateCommand.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/counters/SurveyWrapper.h"
#include "common/image/CGImageUtility.h"
#include "common/settings/PreferenceSettings.h"
#include "common/ui/FileChooser.h"
#include "common/ui/MessageUtility.h"
#include "common/ui/UiText.h"
#include "common/util/FileUtility.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXHUDButton.h"
#include "pdfutility/capture/DRFCaptureUtility.h"
#include "pdfutility/reading/VWNWUtility.h"

#include "platform/core/SecureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

PDFEditViewController* g_shared = nullptr;
PDFEditViewController::OpenPanel g_openPanel;

constexpr const char* kCounterFile = "PDFEdit.srv";
constexpr int kBottomBarHeight = 44;
constexpr int kBottomMarginHeight = 8;

bool isPDFPath(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("pdf");
}

} // namespace

PDFEditViewController* PDFEditViewController::sharedController()
{
    if (!g_shared)
        g_shared = new PDFEditViewController;
    return g_shared;
}

void PDFEditViewController::sharedRelease()
{
    delete g_shared;
    // Set back to null so that the next sharedController call builds a fresh controller instead of
    // returning the deleted one.
    g_shared = nullptr;
}

bool PDFEditViewController::hasSharedController()
{
    return g_shared != nullptr;
}

void PDFEditViewController::setOpenPanelForTesting(OpenPanel panel)
{
    g_openPanel = std::move(panel);
}

PDFEditViewController::PDFEditViewController()
    : m_settings(std::make_unique<PDFEditSettings>())
{
    setObjectName(QStringLiteral("PDFEditView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(48, 48, 48));
    setPalette(palette);
    m_thumbnailViewController = new PDFEditThumbnailViewController(this);
    m_thumbnailViewController->setParent(this);
    m_detailViewController = new PDFEditDetailViewController(this);
    m_detailViewController->setParent(this);
    m_detailViewController->hide();
    m_bottomViewController = new PDFEditBottomViewController(this);
    m_bottomViewController->setParent(this);
    m_controlViewController = new PDFEditControlViewController(this);
    m_thumbnailAreaBottomMarginView = new QWidget(this);
    m_thumbnailAreaBottomMarginView->setObjectName(QStringLiteral("thumbnailAreaBottomMarginView"));
    m_thumbnailAreaBottomMarginView->hide();
    buildMenu();

    m_survey = std::make_unique<SurveyWrapper>();
    // If the counters cannot be set up the pointer is dropped, and withSurvey then ignores counts
    // for the rest of the opening.
    if (m_survey->initialize())
        m_survey->initializeCounterInfo(kCounterFile, nullptr, 0);
    else
        m_survey.reset();
    // One thread, so that the counts keep their order; the file is written with a flush to the
    // disk, which on a busy disk holds for a good part of a second.
    m_surveyWriter.setMaxThreadCount(1);
    resize(900, 600);
}

PDFEditViewController::~PDFEditViewController()
{
    // The commands go while the list still exists: the panes are children of this widget, and Qt
    // deletes those after this body has run.
    m_undoCommands.clear();
    // Queued jobs hold a plain pointer to the survey object, so they must be finished before it is
    // terminated and freed.
    m_surveyWriter.waitForDone();
    if (m_survey)
        m_survey->terminate();
    // The control view goes to the host; it is ours to delete all the same.
    delete m_controlViewController;
}

void PDFEditViewController::buildMenu()
{
    // The host shows the menu's entries in its menu bar: one menu of the editor's commands.
    m_menu = new QMenu(localized("PDFEdit_Menu"), this);
    QMenu* commands = m_menu->addMenu(localized("PDFEdit_Menu"));
    QAction* remove = commands->addAction(localized("PDFEdit_MenuRemove"), this, [this] { removePage(); });
    remove->setData(101);
    commands->addAction(localized("PDFEdit_MenuSave"), this, [this] { saveAllPages(); });
    commands->addAction(localized("PDFEdit_MenuSelectAll"), this, [this] { selectAll(); });
    connect(commands, &QMenu::aboutToShow, this, [this, remove] {
        remove->setEnabled(collectionView()->layoutManager()->selectedItemCount() > 0);
    });
}

QString PDFEditViewController::localized(const char* key) const
{
    return PDFEditBundle::localizedString(QLatin1String(key));
}

GXCollectionView* PDFEditViewController::collectionView() const
{
    return m_thumbnailViewController->collectionView();
}

void PDFEditViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPanes();
}

// In a window of 900 by 600 the bottom bar starts at 556. In mode 2 the page strip ends at 548 and
// the margin view fills the 8 rows below it, with the preview to their right; in mode 1 the list
// takes the whole area. m_displayMode must already hold the new mode when this is called.
void PDFEditViewController::layoutPanes()
{
    const int w = width();
    const int h = height() - kBottomBarHeight;
    m_bottomViewController->setGeometry(0, h, w, kBottomBarHeight);
    if (m_displayMode == 2) {
        m_thumbnailViewController->setGeometry(0, 0, m_thumbnailFrameWidth, h - kBottomMarginHeight);
        m_thumbnailAreaBottomMarginView->setGeometry(0, h - kBottomMarginHeight, m_thumbnailFrameWidth, kBottomMarginHeight);
        m_detailViewController->setGeometry(m_thumbnailFrameWidth, 0, w - m_thumbnailFrameWidth, h);
    } else {
        m_thumbnailViewController->setGeometry(0, 0, w, h);
    }
}

// ---- Messages -------------------------------------------------------------------------------

int PDFEditViewController::showMessage(const QString& key, const QString& defaultButton, const QString& alternateButton,
                                       int iconType)
{
    // Over the editor's own window, never behind it.
    return MessageUtility::showMessage(PDFEditBundle::localizedString(key), defaultButton, alternateButton, QString(),
                                       iconType, window());
}

void PDFEditViewController::showErrorDialog(int type)
{
    static const char* const keys[] = { nullptr,
                                        "IDS_ZNVEX_MSG_105",
                                        "IDS_ZNVEX_MSG_106",
                                        "IDS_SAVEPDF_MSG_26",
                                        "IDS_ERROR9_MSG_1",
                                        "IDS_ERROR_ADD_THUMBNAIL",
                                        "IDS_ERROR_INVALID_IMAGES_ALL",
                                        "IDS_ERROR_DELETED_IMAGES" };
    // Entry 0 has no text, so types start at 1. A further message needs both its entry in the
    // table and a higher bound here.
    if (type < 1 || type > 7)
        return;
    showMessage(QLatin1String(keys[type]), localized("IDS_PDFEDIT_OK"), QString(), MessageUtility::kIconWarning);
}

// Joins up to two sentences: the general text if the key is not empty, and the locked names if
// there are some. An empty key with one name gives just the singular text about the locked PDF.
void PDFEditViewController::showRejectedMessage(const QString& key, const QStringList& lockedNames)
{
    // A PDF locked by its password is named with why: the general words would leave the user
    // guessing at a file that opens everywhere else with its password.
    QStringList parts;
    if (!key.isEmpty())
        parts.append(PDFEditBundle::localizedString(key));
    if (!lockedNames.isEmpty())
        parts.append(PDFEditBundle::localizedString(lockedNames.size() == 1 ? QStringLiteral("PDFEdit_LockedPDF")
                                                                            : QStringLiteral("PDFEdit_LockedPDFs"))
                         .arg(uitext::namedList(lockedNames)));
    MessageUtility::showMessage(parts.join(QLatin1Char(' ')), localized("IDS_PDFEDIT_OK"), QString(), QString(),
                                MessageUtility::kIconWarning, window());
}

bool PDFEditViewController::askDiscardChanges()
{
    // Leaving drops the pages; Return keeps the user on the screen.
    return MessageUtility::askWithSafeReturn(PDFEditBundle::localizedString(QStringLiteral("IDS_ZNVEX_MSG_16")),
                                             localized("IDS_ZNVEX_MSG_17"), localized("IDS_ZNVEX_MSG_18"),
                                             MessageUtility::kIconInformational, window())
           == 1;
}

void PDFEditViewController::withSurvey(std::function<void(SurveyWrapper*)> work)
{
    if (!m_survey)
        return;
    // The job runs on the pool's thread and is given the survey object alone, not this widget.
    // Whatever else the work refers to must stay valid until the job has run, so callers capture
    // by value.
    SurveyWrapper* survey = m_survey.get();
    m_surveyWriter.start([survey, work = std::move(work)] { work(survey); });
}

void PDFEditViewController::writeSurveyItem()
{
    withSurvey([](SurveyWrapper* survey) { survey->writeCounterInfo(kCounterFile); });
}

// The pointer is captured, not the text, so the counter's name must outlive the queued job; the
// callers pass string literals.
void PDFEditViewController::countAndWrite(const char* counter)
{
    withSurvey([counter](SurveyWrapper* survey) {
        survey->incrementCounterInfo(counter);
        survey->writeCounterInfo(kCounterFile);
    });
}

// ---- Validation and adding ------------------------------------------------------------------

bool PDFEditViewController::validateImageFiles(QStringList& paths, bool fromButton)
{
    // The list is narrowed in place: after true, paths holds just the files to add, and after
    // false nothing is to be added. An empty list also ends here, because none_of is true for it.
    // fromButton marks files picked in the open panel, for which a PDF that does not open is
    // treated more strictly.
    if (std::none_of(paths.begin(), paths.end(), [](const QString& path) { return FileUtility::fileExistsAtPath(path); })) {
        showErrorDialog(kErrorNoneExists);
        return false;
    }
    // The tests that only look at the folder run here; those that read the files run on a
    // worker while the window goes on drawing, and the answers below are the kept ones.
    const auto present = [](const QString& path) {
        return FileUtility::fileExistsAtPath(path) && !FileUtility::isHiddenFileAtPath(path)
            && FileUtility::hasReadablePermissionAtPath(path);
    };
    QStringList readable;
    for (const QString& path : paths)
        if (present(path))
            readable.append(path);
    if (!PDFEditFileCheck::inspectInBackground(readable, this))
        return false;
    QStringList accepted;
    QStringList locked;
    for (const QString& path : paths) {
        // Asked again because a file can vanish or change its permissions while the worker was
        // reading; files left out of the inspection are skipped here too.
        if (!present(path))
            continue;
        const PDFEditFileCheck::Facts facts = PDFEditFileCheck::factsOf(path);
        if (facts.pdf) {
            if (!facts.opens) {
                if (facts.locked)
                    locked.append(QFileInfo(path).fileName());
                // In a choice from the panel the first PDF that does not open ends the whole
                // addition, and a locked one is named. From elsewhere the file is skipped, and a
                // locked name is kept for the message after the loop.
                if (fromButton) {
                    if (locked.isEmpty())
                        showErrorDialog(kErrorPanelPDF);
                    else
                        showRejectedMessage(QString(), locked);
                    return false;
                }
                continue;
            }
            if (facts.pdfImage != 0)
                continue;
        } else if (!facts.decodes) {
            continue;
        }
        // The size facts are bits. A file over the limit refuses the whole addition, even the
        // files accepted so far, whereas an unreadable size drops this file alone.
        if (facts.size & DRFCaptureUtility::kSizeOverLimit) {
            showErrorDialog(kErrorTooLarge);
            return false;
        }
        if (facts.size & DRFCaptureUtility::kUnreadable)
            continue;
        accepted.append(path);
    }
    // A shorter list means that something was dropped. Of 5 files with 2 bad ones the user is told
    // and 3 go on; with none left the addition is refused.
    if (accepted.size() < paths.size()) {
        if (accepted.isEmpty()) {
            showRejectedMessage(QStringLiteral("IDS_ERROR_INVALID_IMAGES_ALL"), locked);
            return false;
        }
        showRejectedMessage(QStringLiteral("IDS_ERROR_ADD_THUMBNAIL"), locked);
        paths = accepted;
    }
    // The bound itself is already too many: with the shipped 1001, 990 pages in the list and 10
    // new ones make 1000 and pass, while 11 new ones make 1001 and are refused.
    if (pageCountOfFiles(paths) + collectionView()->count() < m_resources.maxFileCount())
        return true;
    showErrorDialog(kErrorTooManyPages);
    return false;
}

qint32 PDFEditViewController::pageCountOfFiles(const QStringList& paths) const
{
    qint32 count = 0;
    // A PDF counts with its pages and another file as one, so a PDF of 3 pages and two pictures
    // make 5. A negative page count is taken as 0, or it would lower the sum.
    for (const QString& path : paths)
        count += isPDFPath(path) ? std::max(0, PDFEditFileCheck::factsOf(path).pageCount) : 1;
    return count;
}

// Without a value for paths the user is asked; a given list is used as it stands, even an empty
// one, which the validation refuses. False means that the validation refused the files, and a
// cancelled panel gives true.
bool PDFEditViewController::addPage(const std::optional<QStringList>& paths, bool firstSelection)
{
    GXCollectionView* list = collectionView();
    const qint32 before = list->count();
    QStringList chosen;
    const bool fromPanel = !paths.has_value();
    if (fromPanel) {
        const auto last = before > 0 ? std::dynamic_pointer_cast<PDFEditThumbnailViewItemInfo>(list->objectAtIndex(before - 1))
                                     : nullptr;
        const QString folder = last ? QFileInfo(last->filePath()).absolutePath() : QDir::homePath();
        std::optional<QStringList> answer;
        if (g_openPanel) {
            answer = g_openPanel(folder, m_resources.openExtensions());
        } else {
            QStringList patterns;
            // Both spellings are listed, as name patterns can be case-sensitive: "pdf" gives
            // "*.pdf" and "*.PDF".
            for (const QString& type : m_resources.openExtensions())
                patterns << QStringLiteral("*.") + type << QStringLiteral("*.") + type.toUpper();
            const QStringList files = FileChooser::chooseFiles(
                this, localized("IDS_MSG_OPENPANEL_TITLE"), folder,
                QStringLiteral("%1 (%2)").arg(localized("IDS_MSG_OPENPANEL_TITLE"), patterns.join(QLatin1Char(' '))), true);
            if (!files.isEmpty())
                answer = files;
        }
        if (!answer)
            return true;
        chosen = *answer;
    } else {
        chosen = *paths;
    }
    if (!validateImageFiles(chosen, fromPanel))
        return false;
    executeCommand(std::make_unique<FileAddCommand>(chosen));
    // The list can still turn pages away through canAddObject, and without a page there is nothing
    // to select.
    if (list->count() == 0)
        return true;
    GXCollectionViewLayoutManager* layout = list->layoutManager();
    // The first files put selection and focus on page 0 and fill the preview at once. Later
    // additions select the focused page again, so the user's place in the list is kept.
    if (firstSelection || before == 0) {
        layout->selectAtIndex(0, false, false);
        layout->setFocusedIndex(0);
        activeItemChange(list);
    } else {
        const qint32 focus = layout->focusedIndex();
        if (focus >= 0)
            layout->selectAtIndex(focus, false, false);
    }
    return true;
}

// ---- Commands -------------------------------------------------------------------------------

void PDFEditViewController::executeCommand(std::unique_ptr<ICommand> command)
{
    if (!command)
        return;
    command->execute(collectionView());
    // With a bound of 20 and 20 steps held, the oldest is dropped before the new one goes in, so
    // the stack stays at 20 and that oldest step can no longer be undone. The test for an empty
    // stack keeps erase from being called without an element.
    if (!m_undoCommands.empty() && m_undoCommands.size() >= size_t(m_resources.maxUndoCount()))
        m_undoCommands.erase(m_undoCommands.begin());
    m_undoCommands.push_back(std::move(command));
    m_bottomViewController->undoButton()->setEnabled(true);
    setResettable(true);
    m_changedFlag = true;
}

void PDFEditViewController::clearUndoBuffer()
{
    m_undoCommands.clear();
    m_bottomViewController->undoButton()->setEnabled(false);
}

void PDFEditViewController::setResettable(bool resettable)
{
    m_resettable = resettable;
    m_bottomViewController->resetButton()->setEnabled(resettable);
}

void PDFEditViewController::undo()
{
    if (!m_undoCommands.empty()) {
        // The stack's last command is the latest change, so steps are undone in the reverse of
        // their order; it is removed once its undo has run.
        m_undoCommands.back()->undo();
        m_undoCommands.pop_back();
        m_detailViewController->updateControls(collectionView());
        // The list the user sees is no longer the one saved last.
        m_changedFlag = true;
    }
    // Also reached when there was nothing to undo, as the keyboard can call this at any time; the
    // button is then simply switched off again.
    if (m_undoCommands.empty())
        clearUndoBuffer();
    updateControls();
}

void PDFEditViewController::reset()
{
    GXCollectionView* list = collectionView();
    list->setHasAddFailedObject(false);
    list->removeAllItems();
    // The old commands describe changes to pages that have just been removed, so they go before
    // the files are added again.
    m_undoCommands.clear();
    addPage(m_resetFiles, true);
    // addPage went through executeCommand, which stored an undo step, enabled the reset button and
    // set the changed mark. These are taken back here to give the state of a fresh opening, so the
    // calls must follow addPage.
    clearUndoBuffer();
    setResettable(false);
    m_changedFlag = false;
    updateControls();
}

void PDFEditViewController::removePage()
{
    // Without a selection no command is made, as it would use up an undo step and set the changed
    // mark for nothing.
    if (collectionView()->layoutManager()->selectedItemCount() == 0)
        return;
    executeCommand(std::make_unique<PageRemoveCommand>());
    updateControls();
}

void PDFEditViewController::rotateRight()
{
    // The preview asks for its one page, the thumbnails for the whole selection. A single missing
    // source stops the turn before a command exists, so the selection is never turned in part and
    // the undo stack stays as it was.
    bool exists = true;
    if (m_displayMode == 2)
        exists = m_detailViewController->existSrcFileOfTarget();
    else if (m_displayMode == 1)
        exists = m_thumbnailViewController->existSrcFilesOfSelection();
    if (!exists) {
        showErrorDialog(kErrorAllRejected);
        if (m_displayMode == 2)
            m_detailViewController->setFaildImage();
        return;
    }
    executeCommand(std::make_unique<RotateCommand>(-90.0));
    m_detailViewController->updateImage(collectionView());
}

// The index is a place between pages, counted before the move: moveFirst passes 0 for the place in
// front of the first page and moveLast passes count() for the one behind the last.
void PDFEditViewController::moveAt(qint32 index)
{
    executeCommand(std::make_unique<PageMoveCommand>(index));
    countAndWrite("PDFEdit_MovePage");
    updateControls();
}

void PDFEditViewController::moveFirst()
{
    moveAt(0);
}

void PDFEditViewController::moveLeft()
{
    const GXIndexSet& selected = collectionView()->layoutManager()->selectedIndexes();
    // With indexes 4 and 6 selected the target is 3, the place in front of the page before the
    // first selected one.
    if (!selected.empty())
        moveAt(*selected.begin() - 1);
}

void PDFEditViewController::moveRight()
{
    const GXIndexSet& selected = collectionView()->layoutManager()->selectedIndexes();
    // With indexes 4 and 6 selected the target is 8: 7 is the place directly behind the last
    // selected page, so one more is needed to pass its neighbour.
    if (!selected.empty())
        moveAt(*selected.rbegin() + 2);
}

void PDFEditViewController::moveLast()
{
    moveAt(collectionView()->count());
}

void PDFEditViewController::selectAt(qint32 index)
{
    collectionView()->layoutManager()->selectAtIndex(index, false, false);
}

void PDFEditViewController::selectFirst()
{
    selectAt(0);
}

void PDFEditViewController::selectPrevious()
{
    collectionView()->layoutManager()->moveSelection(GXCollectionViewLayoutManager::Up, false);
}

void PDFEditViewController::selectNext()
{
    collectionView()->layoutManager()->moveSelection(GXCollectionViewLayoutManager::Down, false);
}

void PDFEditViewController::selectLast()
{
    // In an empty list the last index would come out as -1.
    if (collectionView()->count() > 0)
        selectAt(collectionView()->count() - 1);
}

void PDFEditViewController::selectAll()
{
    collectionView()->selectAllWithMoveFocus(true);
}

// ---- Display --------------------------------------------------------------------------------

void PDFEditViewController::changeMode(int mode)
{
    if (mode == m_displayMode) {
        m_controlViewController->changeMode(mode);
        return;
    }
    GXCollectionView* list = collectionView();
    if (mode == 2 && list->count() == 0)
        return;
    const char* counter = nullptr;
    if (mode == 1) {
        // Set ahead of the calls below, since layoutPanes and sliderDidChange branch on it: with
        // the old mode they would place the panes for the preview and take the thumbnail zoom for
        // a percentage.
        m_displayMode = 1;
        m_detailViewController->setImage(QImage());
        m_detailViewController->setShown(false);
        m_detailViewController->hide();
        m_thumbnailAreaBottomMarginView->hide();
        layoutPanes();
        m_thumbnailViewController->initThumbnailViewMargin(true);
        // The range comes before the value, because the preview's shipped range of 10 to 400 does
        // not contain a thumbnail zoom of 0 to 2. The buttons move by a tenth of the range, (2.0 -
        // 0.0) / 10 = 0.2 with the shipped values.
        m_controlViewController->setSliderRange(m_resources.thumbnailMinScale(), m_resources.thumbnailMaxScale());
        m_controlViewController->setSliderValue(m_thumbnailModeZoomSliderValue);
        m_controlViewController->setZoomInOutValue((m_resources.thumbnailMaxScale() - m_resources.thumbnailMinScale()) / 10);
        m_controlViewController->setEnabledZoomInOutButton();
        sliderDidChange(m_thumbnailModeZoomSliderValue);
        list->setColorType(2);
        list->layoutManager()->setAcceptsMoveHorizontalNewLine(true);
        m_controlViewController->updateControls(list);
        if (isVisible())
            list->setFocus();
        counter = "PDFEdit_ThumbnailMode";
    } else if (mode == 2) {
        // Read before the range changes: from here on the same slider counts in percent, and the
        // way back to mode 1 restores this value.
        m_thumbnailModeZoomSliderValue = m_controlViewController->sliderValue();
        m_displayMode = 2;
        list->layoutManager()->setScale(1.0);
        m_detailViewController->setShown(true);
        m_detailViewController->show();
        m_thumbnailAreaBottomMarginView->show();
        layoutPanes();
        m_thumbnailViewController->initThumbnailViewMargin(false);
        m_controlViewController->setSliderRange(m_resources.detailMinScale(), m_resources.detailMaxScale());
        list->setColorType(1);
        list->layoutManager()->setAcceptsMoveHorizontalNewLine(false);
        // Leaving the preview replaced its picture with an empty one, so a reload is asked for
        // even when the page is still the same.
        m_detailViewController->setNeedsReload();
        m_detailViewController->updateImage(list);
    } else {
        return;
    }
    if (mode == 2)
        counter = "PDFEdit_PreviewMode";
    GXCollectionViewLayoutManager* layout = list->layoutManager();
    // The active item is read before the focus is cleared and then gets the focus back, so the
    // page the user was on stays current in the new mode.
    const qint32 active = layout->activeItemIndex();
    layout->clearFocus();
    layout->setFocusedIndex(active, true);
    m_controlViewController->changeMode(mode);
    countAndWrite(counter);
    list->arrangeObjects();
}

// In the preview the value is a percentage: 150 gives a scale of 1.5, and fitting is switched off
// first because the user has now chosen a scale. For thumbnails it is an exponent: 0 gives a cell
// width of 100, 1 gives 172 and 2 gives 316. The settings take the slider's value in this mode
// alone, so a preview percentage does not end up as the stored thumbnail zoom.
void PDFEditViewController::sliderDidChange(double value)
{
    if (m_displayMode == 2) {
        m_detailViewController->setFit(false);
        m_detailViewController->setScale(value / 100.0);
    } else if (m_displayMode == 1) {
        collectionView()->layoutManager()->setScaleByWidth(std::pow(2.0, value) * 72.0 + 28.0);
        collectionView()->arrangeObjects();
        m_settings->setZoomSlider(m_controlViewController->sliderValue());
    }
}

void PDFEditViewController::setSliderValue(double value)
{
    m_controlViewController->setSliderValue(value);
    m_controlViewController->setEnabledZoomInOutButton();
}

void PDFEditViewController::fit()
{
    m_detailViewController->setFit(true);
}

void PDFEditViewController::updateControls()
{
    activeItemChange(collectionView());
    selectionDidChange(collectionView());
}

void PDFEditViewController::activeItemChange(GXCollectionView* list)
{
    m_detailViewController->updateControls(list);
}

void PDFEditViewController::selectionDidChange(GXCollectionView* list)
{
    m_bottomViewController->updateControls(list);
    m_controlViewController->updateControls(list);
}

// ---- Saving ---------------------------------------------------------------------------------

void PDFEditViewController::saveSelectedPages()
{
    savePages(collectionView()->objectsOfSelection());
}

void PDFEditViewController::saveAllPages()
{
    savePages(collectionView()->objects());
}

void PDFEditViewController::savePages(const GXObjectList& pages)
{
    if (pages.empty()) {
        showErrorDialog(kErrorNoPage);
        return;
    }
    QList<PDFSaveInfo> items;
    // The items follow the order of the list and carry the source path, the page within that
    // source and the angle; the turn so far exists just as this number, not in the source file.
    for (const auto& object : pages)
        if (const auto* page = dynamic_cast<const PDFEditThumbnailViewItemInfo*>(object.get()))
            items.append(PDFSaveInfo(page->filePath(), page->pdfPageNum(), page->angle()));
    const auto valid = PDFSaveWindowController::getValidItemArray(items, false);
    if (!valid || valid->isEmpty())
        return;
    // The object stays owned by m_settings while the dialog works with this pointer, so the save
    // settings must not be replaced until the dialog is done.
    PDFSaveSettings* saveSettings = m_settings->PDFSettings();
    if (!saveSettings) {
        // A stored file without save settings: the dialog starts from the first values.
        m_settings->setPDFSettings(PDFEditSettings::newDefaultSaveSettings());
        saveSettings = m_settings->PDFSettings();
    }
    PDFSaveWindowController dialog(*valid, saveSettings, m_baseDirectoryPath);
    auto* preferences = m_host ? m_host->queryInterface<IDiraVudePreferences>(QStringLiteral("IDiraVudePreferences")) : nullptr;
    std::unique_ptr<PreferenceSettings> prefs;
    if (preferences && preferences->getPreferences(&prefs) == kStatusOK && prefs)
        dialog.setCacheDirPath(QDir(prefs->addOnTempDataRoot()).filePath(QStringLiteral("PDFEdit")));
    dialog.setDelegate(this);
    // Of the tags used here 3 and 5 remain. A single item loses 5 as well and starts on 3, two or
    // more start on 5.
    for (int tag : { 6, 4, 2, 1, 0 })
        dialog.deleteFileKindPopUpItem(tag);
    if (valid->size() <= 1) {
        dialog.deleteFileKindPopUpItem(5);
        dialog.selectFileKindPopUpItem(3);
    } else {
        dialog.selectFileKindPopUpItem(5);
    }
    dialog.setParentWindow(window());
    dialog.setCentering(true);
    dialog.showWindow();
    // With another result the changed mark, the saved paths and the base folder stay as they were.
    if (dialog.resultCode() != 1)
        return;
    QStringList kept;
    for (const QString& path : dialog.savedPathArray())
        if (QFileInfo::exists(path))
            kept.append(path);
    addSavedPDFPaths(kept);
    m_baseDirectoryPath = dialog.baseDirectoryPath();
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance(); catalog && catalog->isCatalogOpen() && !kept.isEmpty()) {
        // Background registering is held while the entries change. A file saved over an earlier
        // one may already be in the catalogue, so its path is taken out before it is registered
        // afresh.
        catalog->stopBackgroundRegistering();
        catalog->unregisterFileObjectsFromPaths(kept);
        OptionalCorvexObjectList files;
        catalog->registerFileObjectsFromPaths(kept, &files);
        catalog->startBackgroundRegistering();
    }
    // The saved file is opened for its password type with the counts, off the window's thread.
    withSurvey([saved = dialog.saveFileName(), compMode = dialog.compMode(), option = dialog.exopenOption()](SurveyWrapper* survey) {
        // The name and options were copied into the job, because the dialog may be gone when it
        // runs. The option is a set of bits: 5 is 4 + 1 and counts PDFEdit_CorrectOrientation and
        // PDFEdit_Serchable, but not PDFEdit_CorrectSlant.
        survey->incrementCounterInfo(VWNWUtility::pdfPasswordType(saved) > 0 ? "PDFEdit_SaveWithPassword"
                                                                            : "PDFEdit_SaveWithoutPassword");
        if (compMode == 2)
            survey->incrementCounterInfo("PDFEdit_HighCompress");
        if (option & 4)
            survey->incrementCounterInfo("PDFEdit_CorrectOrientation");
        if (option & 2)
            survey->incrementCounterInfo("PDFEdit_CorrectSlant");
        if (option & 1)
            survey->incrementCounterInfo("PDFEdit_Serchable");
    });
    // This also brings the counts of the job above to the disk: that job raises them without
    // writing, and the single thread runs it first.
    countAndWrite("PDFEdit_Save");
    m_changedFlag = false;
}

void PDFEditViewController::addSavedPDFPaths(const QStringList& paths)
{
    m_savedPDFPathArray.append(paths);
}

void PDFEditViewController::saveWindowControllerProcessStart()
{
    // Paired with saveWindowControllerProcessEnd, which starts the registering again once the save
    // process is over.
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance())
        catalog->stopBackgroundRegistering();
}

void PDFEditViewController::saveWindowControllerProcessEnd()
{
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance())
        catalog->startBackgroundRegistering();
}

// ---- Settings -------------------------------------------------------------------------------

QString PDFEditViewController::propertyFileDirectory() const
{
    // An empty result means that there is no place to store anything: no host, no preferences or
    // no data root. Callers must test for it before they build a path.
    auto* preferences = m_host ? m_host->queryInterface<IDiraVudePreferences>(QStringLiteral("IDiraVudePreferences")) : nullptr;
    std::unique_ptr<PreferenceSettings> prefs;
    if (!preferences || preferences->getPreferences(&prefs) != kStatusOK || !prefs || prefs->addOnDataRoot().isEmpty())
        return QString();
    return QDir(prefs->addOnDataRoot()).filePath(QStringLiteral("PDFEdit"));
}

QString PDFEditViewController::propertyFilePath() const
{
    const QString folder = propertyFileDirectory();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("PDFEditSettings.plist"));
}

void PDFEditViewController::loadUserSettings()
{
    // An opening starts with the thumbnails; the mode in the stored file is not taken over.
    m_settings->setDisplayMode(1);
    if (auto stored = PDFEditSettings::readFromFile(propertyFilePath())) {
        m_thumbnailModeZoomSliderValue = stored->zoomSlider();
        m_settings->setZoomSlider(stored->zoomSlider());
        // The save settings change owner here and may be null; savePages then puts in the default
        // ones.
        m_settings->setPDFSettings(stored->takePDFSettings());
        setSliderValue(m_settings->zoomSlider());
    } else {
        m_thumbnailModeZoomSliderValue = m_resources.thumbnailMinScale();
        setSliderValue(m_thumbnailModeZoomSliderValue);
    }
    m_controlViewController->setEnabledZoomInOutButton();
    sliderDidChange(m_thumbnailModeZoomSliderValue);
}

void PDFEditViewController::saveUserSettings()
{
    const QString folder = propertyFileDirectory();
    if (folder.isEmpty())
        return;
    // The folder is made when settings are first saved; if that fails, nothing is written.
    if (!QFileInfo(folder).isDir() && !platform::SecureFile::makeFolders(folder))
        return;
    m_settings->writeToFile(propertyFilePath());
}

bool PDFEditViewController::makeSaveDirectory()
{
    const QString folder = propertyFileDirectory();
    if (folder.isEmpty())
        return true;
    // Only our own folder, never one reached through a link.
    const QFileInfo info(folder);
    if (info.exists() && !info.isSymLink() && info.isDir() && info.fileName() == QLatin1String("PDFEdit"))
        QDir(folder).removeRecursively();
    platform::SecureFile::makeFolders(folder);
    return true;
}

// ---- Closing --------------------------------------------------------------------------------

void PDFEditViewController::close()
{
    auto* viewController = m_host ? m_host->queryInterface<IDiraVudeViewController>(QStringLiteral("IDiraVudeViewController"))
                                  : nullptr;
    if (m_changedFlag && !askDiscardChanges())
        return;
    // Cleared before the host is asked to destroy the view, because canDestroyView would put the
    // same question again while the mark is set.
    m_changedFlag = false;
    if (m_pdfEditLiaisonExec) {
        if (viewController)
            viewController->showLeftView();
        // The result is handed over before the end is announced, so that the paths are in place
        // when the other side hears of it.
        m_pdfEditLiaisonExec->setResultParam(m_savedPDFPathArray);
        m_pdfEditLiaisonExec->notifyEnd();
    }
    // Kept as the last step, since taking the view down can lead to sharedRelease, which deletes
    // this object.
    if (viewController)
        viewController->requestDestroyAddOnView(m_addOnView);
}
