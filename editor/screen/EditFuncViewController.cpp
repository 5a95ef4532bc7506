/*
 * Builds the editor's button bar and turns clicks into calls on the screen controller and the data
 * manager. A click first runs buttonAction, which ends text editing and the running operation, and
 * then the button's own action. Buttons that a mask can reach sit in m_buttons under their kind
 * bit; insert, previous, next and print have members of their own. State changes come the other
 * way: a mask or page index is carried to the main thread and applied to the widgets. Choosing an
 * insert item switches the page's tracker to drawing, and a click on another button switches it
 * back.
 */
#include "editor/screen/EditFuncViewController.h"

#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXActionButton.h"
#include "controls/hud/GXActionButtonView.h"
#include "controls/hud/GXColorWell.h"
#include "controls/hud/GXHUDButton.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/main/EditFuncView.h"
#include "editor/main/PrintMainBase.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/screen/EditTrackerOverlay.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PageScrollView.h"
#include "editor/screen/PageThumbnailListViewController.h"
#include "editor/screen/PageViewController.h"
#include "editor/view/AutoFlowMenu.h"
#include "editor/view/EditViewBase.h"
#include "editor/widgets/ActionPopUpButton.h"

#include "common/ui/MessageUtility.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/MainThread.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QMenu>

namespace {

// The insert menu: tag and title key, in menu order.
struct InsertItem {
    // Travels as the menu action's data and comes back to insertMenuDidSelect,
    // validateInsertMenuItem and the data manager's checks, so a changed value must change there
    // too.
    int tag;
    const char* key;
};
constexpr InsertItem kInsertItems[] = {
    { 1, "AddObjectButtonPopupImage" },      { 2, "AddObjectButtonPopupText" },
    { 4, "AddObjectButtonPopupHorizontal" }, { 8, "AddObjectButtonPopupVertical" },
    { 16, "AddObjectButtonPopupArch" },
};

} // namespace

// No parent goes to QObject, so whoever creates this object must delete it. The controller may be
// null: the bar is still built, and the actions then do nothing on the project.
EditFuncViewController::EditFuncViewController(EditViewBaseController* controller)
    : m_controller(controller)
{
    auto* view = new EditFuncView;
    view->setObjectName(QStringLiteral("EditFunctionView"));
    m_view = view;
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(8);
    // The bar has the dark look of the page area it sits under.
    view->setAutoFillBackground(true);
    QPalette dark = view->palette();
    dark.setColor(QPalette::Window, QColor(46, 46, 50));
    view->setPalette(dark);
    m_row = new GXActionButtonView(view);
    m_row->setObjectName(QStringLiteral("oActionButtonView"));
    m_row->setActionButtonWidth(100);
    m_row->setActionButtonHeight(28);
    m_row->setFixedHeight(30);
    layout->addWidget(m_row, 1);

    const auto selector = ResourceSelector::resourceSelectorWithClass(QStringLiteral("EditDataManagerBase"));
    const auto text = [&](const char* key) { return selector->loadLocalizedString(QLatin1String(key)); };
    makeButton(kAddPhoto, text("ActionButtonAddPhoto"), text("ToolTipAddImageButton"), &EditFuncViewController::addImageAction);
    // Without a controller or an edit view the theme button gets the "NoCast" title and tool tip.
    // The choice is made once, here.
    const bool cast = controller && controller->editView() && controller->editView()->isDisplayCast();
    makeButton(kTheme, text(cast ? "ActionButtonTheme" : "ThemeButtonWithNoCast"),
               text(cast ? "ToolTipThemeButton" : "ToolTipThemeButtonWithNoCast"), &EditFuncViewController::themeSelectAction);
    makeButton(kBackground, text("ActionButtonBackground"), text("ToolTipBackgroundButton"),
               &EditFuncViewController::backgroundButtonAction);
    makeButton(kLayout, text("ActionButtonLayout"), text("ToolTipLayoutButton"), &EditFuncViewController::layoutAction);
    // Kept out of m_buttons, so no button mask enables or hides it; setHiddenActionButtons decides
    // on it from the data manager's edit settings.
    m_insert = new ActionPopUpButton(view);
    m_insert->setObjectName(QStringLiteral("oInsertPopupButton"));
    m_insert->setFocusPolicy(Qt::TabFocus);
    m_insert->setText(text("ActionButtonInsert"));
    m_insert->setAccessibleName(text("ActionButtonInsert"));
    m_insert->setToolTip(text("ToolTipAddObjectButton"));
    for (const InsertItem& item : kInsertItems)
        m_insert->addMenuItem(text(item.key), item.tag, [this](int tag) { insertMenuDidSelect(tag); });
    // The item states are worked out at each opening, because whether slots and texts can be
    // edited is asked of the data manager then. buttonAction gets the insert button itself as
    // sender and so leaves a running insert mode on.
    m_insert->setButtonAction([this](ActionPopUpButton* b) {
        buttonAction(b);
        for (QAction* a : b->menu()->actions())
            a->setEnabled(validateInsertMenuItem(a->data().toInt()));
        b->setChecked(true);
        b->showPopup();
    });
    makeButton(kAddPage, text("ActionButtonAddPage"), text("ToolTipAddPageButton"), &EditFuncViewController::addPageAction);
    makeButton(kDeletePage, text("ActionButtonDeletePage"), text("ToolTipDeletePageButton"),
               &EditFuncViewController::deletePageAction);
    makeButton(kAutoFlow, text("ActionButtonAutoFlow"), text("ToolTipAutoFlowButton"),
               &EditFuncViewController::autoFlowButtonAction);
    // Correction and filters must be made as GXActionButton, because applyHostActionControls casts
    // these two entries to that type without a check.
    makeButton(kCorrection, text("ActionButtonCorrect"), text("ToolTipCorrectEnhanceButton"),
               &EditFuncViewController::correctionAction, new GXActionButton(view));
    makeButton(kFilters, text("ActionButtonFilters"), text("ToolTipSpecialFiltersButton"),
               &EditFuncViewController::filtersAction, new GXActionButton(view));
    // Has to follow the two makeButton calls above, since it takes both buttons out of m_buttons.
    applyHostActionControls();
    makeButton(kDetailSettings, text("ActionButtonDetailSettings"), text("ToolTipDetailSettingsButton"),
               &EditFuncViewController::detailSettingAction);
    makeButton(kUndo, text("ActionButtonUndo"), text("ToolTipUndoButton"), &EditFuncViewController::undoAction);
    // Undo starts disabled and stays so until a call to setEnabledActionButtons has bit 0x400 in
    // its mask.
    m_buttons.value(kUndo)->setEnabled(false);

    // These three go straight into the outer layout, to the right of the stretching row, and not
    // into m_buttons. Hiding masks therefore never remove them.
    const auto pageButton = [&](const char* title, const char* tip, void (EditFuncViewController::*action)()) {
        auto* b = new GXHUDButton(view);
        b->setFocusPolicy(Qt::TabFocus);
        b->setText(text(title));
        b->setToolTip(text(tip));
        // The arrows and the printer are pictures: the tool tip names them.
        b->setAccessibleName(text(tip));
        connect(b, &QAbstractButton::clicked, this, [this, b, action] {
            buttonAction(b);
            (this->*action)();
        });
        layout->addWidget(b);
        return b;
    };
    m_prev = pageButton("ActionButtonPreviousPage", "ToolTipPreviousPageButton", &EditFuncViewController::prevPageAction);
    m_next = pageButton("ActionButtonNextPage", "ToolTipNextPageButton", &EditFuncViewController::nextPageAction);
    m_print = pageButton("ActionButtonPrint", "ToolTipPrintButton", &EditFuncViewController::printAction);
    m_print->setPartsImage(GXPartsImage::libraryPartsImage(QStringLiteral("ActionButton_Print")));
    // The text set by pageButton is cleared so that only the picture shows; the accessible name
    // taken from the tool tip stays.
    m_print->setText(QString());
    m_print->setBordered(false);
    m_print->setFixedWidth(48);
    // Mask 0 hides nothing and fills the row for the first time. It must come last, as it chains
    // the tab order through the previous, next and print buttons.
    setHiddenActionButtons(0);
}

EditFuncViewController::~EditFuncViewController()
{
    // Deleting the view takes its child buttons along. If a parent widget has already destroyed
    // it, the QPointer is null and the delete does nothing.
    delete m_view.data();
}

// The button starts hidden and shows once setHiddenActionButtons puts it in the row. A button
// passed in `made` must already have its parent. The kind must be a single unused bit: a second
// button under the same kind would replace the first in m_buttons and be missed by the masks.
GXHUDButton* EditFuncViewController::makeButton(quint32 kind, const QString& title, const QString& toolTip,
                                                void (EditFuncViewController::*action)(), GXHUDButton* made)
{
    GXHUDButton* b = made ? made : new GXHUDButton(m_view);
    // Tab reaches the buttons; a click leaves the keyboard where it was (a text being typed).
    b->setFocusPolicy(Qt::TabFocus);
    b->setText(title);
    b->setToolTip(toolTip);
    b->setAccessibleName(title);
    b->hide();
    // buttonAction runs before the action, so a text still being typed is in the project when the
    // action reads or changes it. A null action leaves just that first step.
    connect(b, &QAbstractButton::clicked, this, [this, b, action] {
        buttonAction(b);
        if (action)
            (this->*action)();
    });
    m_buttons.insert(kind, b);
    return b;
}

void EditFuncViewController::applyHostActionControls()
{
    EditViewBase* view = m_controller ? m_controller->editView() : nullptr;
    // An empty optional means there is no edit view, no print main or no list from it; both
    // buttons then keep the titles given in the constructor.
    const auto controls = view && view->printMain() ? view->printMain()->hostActionControls() : std::nullopt;
    if (!controls)
        return;
    // The correction add-on's own caption, icons and tool tip; without its control the button
    // keeps the editor's.
    for (const auto& [kind, type] : { std::pair { kCorrection, "Mendra" }, std::pair { kFilters, "Effect" } }) {
        auto* button = static_cast<GXActionButton*>(m_buttons.value(kind));
        button->applyActionControl(GXActionButton::findActionControl(*controls, QLatin1String(type)));
        // The bar switches these buttons itself: a click never asks the control.
        button->setUseCanExecute(false);
    }
}

EditDataManagerBase* EditFuncViewController::dataManager() const
{
    // Asked of the controller at each use and not stored, so callers get the current one and must
    // check for null.
    return m_controller ? m_controller->dataManager() : nullptr;
}

QList<QWidget*> EditFuncViewController::shownButtons() const
{
    return m_row->actionButtons();
}

bool EditFuncViewController::isInsertMode() const
{
    // The mode is a dynamic property of the button. Before the first choice it is unset, which
    // reads as false.
    return m_insert->property("insertMode").toBool();
}

// Also called directly by the insert button, which does not go through makeButton. The sender
// matters just for telling the insert button from the others.
void EditFuncViewController::buttonAction(QObject* sender)
{
    if (m_controller)
        m_controller->hideBackgroundToolTipImmediately();
    // A click takes no focus, so a text being typed is handed in here, before the button acts
    // on the project.
    if (m_controller) {
        m_controller->endTextBoxEditing();
        m_controller->finishOperation();
    }
    // Another button ends a pending insertion. The insert button is left out, so opening its menu
    // again does not drop the mode.
    if (sender != m_insert)
        setOffStateToInsertButton();
    GXColorWell::closeSharedColorDialog();
}

void EditFuncViewController::makePageThumbnailToFirstResponder()
{
    if (m_controller)
        m_controller->makePageThumbnailToFirstResponder();
}

// ---- Button states ---------------------------------------------------------------------------

void EditFuncViewController::isEnabledChangeActionButtons(bool enabled, quint32 buttonKinds)
{
    // The mask is stored signed and cast back to unsigned where it is read, which keeps its bits.
    // The struct is captured by value, so it outlives the caller's frame.
    const ActionButtonSettingInfo info { enabled, qint32(buttonKinds) };
    platform::MainThread::run([this, info] { setEnabledActionButtons(info); }, true);
}

// Buttons outside the mask keep their state. Example: enabled with kind 0x430 (undo, add page,
// delete page) on a premium project turns undo on and both page buttons off; on another project
// all three go on. The theme is looked up just when the mask holds a page button.
void EditFuncViewController::setEnabledActionButtons(const ActionButtonSettingInfo& info)
{
    const bool premium = (quint32(info.kind) & (kAddPage | kDeletePage)) && isDXRContents();
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (!(quint32(info.kind) & it.key()))
            continue;
        const bool pageButton = it.key() == kAddPage || it.key() == kDeletePage;
        it.value()->setEnabled(info.enabled && !(pageButton && premium));
    }
}

void EditFuncViewController::setHiddenActionButtons(quint32 mask)
{
    // Widgets may be touched on the main thread alone, so a call from elsewhere is handed over
    // whole and ends here.
    if (!platform::MainThread::isCurrent()) {
        platform::MainThread::run([this, mask] { setHiddenActionButtons(mask); }, true);
        return;
    }
    // The two lists fix the order in the row, with insert between them; m_buttons is a hash and
    // has no order to rely on. Example: mask 0x180 leaves out correction and filters, and detail
    // settings follows automatic flow. A new kind must be added to one of the lists, or it never
    // shows.
    static constexpr quint32 kBefore[] = { kAddPhoto, kTheme, kBackground, kLayout };
    static constexpr quint32 kAfter[] = { kAddPage, kDeletePage, kAutoFlow, kCorrection, kFilters, kDetailSettings, kUndo };
    QList<QWidget*> shown;
    for (quint32 kind : kBefore)
        if (!(mask & kind))
            shown.append(m_buttons.value(kind));
    EditDataManagerBase* data = dataManager();
    if (data && (data->textEditEnabled() || data->slotEditEnabled())) {
        shown.append(m_insert);
        for (QAction* a : m_insert->menu()->actions())
            a->setVisible(!data->hideInsertMenuItem(a->data().toInt()));
    } else {
        // Done separately because the hiding loop below walks m_buttons, which does not hold the
        // insert button. This is also the way taken with no data manager.
        m_insert->hide();
    }
    for (quint32 kind : kAfter)
        if (!(mask & kind))
            shown.append(m_buttons.value(kind));
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        if (!shown.contains(it.value()))
            it.value()->hide();
    m_row->setActionButtonList(shown);
    // After the row, the page buttons and the printer.
    if (!shown.isEmpty())
        QWidget::setTabOrder(shown.back(), m_prev);
    QWidget::setTabOrder(m_prev, m_next);
    QWidget::setTabOrder(m_next, m_print);
}

// The index counts from 0. Example: with 3 pages, index 2 gives previous (2 > 0) but not next (3 <
// 3 fails), and delete is on. With one page or none, just the add button is set here.
void EditFuncViewController::setCanPagedownButton(quint32 pageIndex)
{
    EditDataManagerBase* data = dataManager();
    const quint32 n = data ? data->previewCount() : 0;
    PreviewNextButtonSettingInfo info;
    info.bAddButton = true;
    if (n > 1) {
        info.bDeleteButton = true;
        info.bPreviewPageButton = pageIndex > 0;
        info.bNextPageButton = pageIndex + 1 < n;
    }
    platform::MainThread::run([this, info] { setEnabledPreviewNextButton(info); }, true);
}

void EditFuncViewController::setEnabledPreviewNextButton(const PreviewNextButtonSettingInfo& info)
{
    // The same premium rule as in setEnabledActionButtons, repeated so that a page change cannot
    // turn these two buttons back on.
    const bool premium = isDXRContents();
    m_next->setEnabled(info.bNextPageButton);
    m_prev->setEnabled(info.bPreviewPageButton);
    m_buttons.value(kDeletePage)->setEnabled(info.bDeleteButton && !premium);
    m_buttons.value(kAddPage)->setEnabled(info.bAddButton && !premium);
}

// False without a project or theme. A missing "type" or "contents" entry reads as an empty string
// and also gives false; "dxr" in lower case counts as premium.
bool EditFuncViewController::isDXRContents() const
{
    EditDataManagerBase* data = dataManager();
    const auto theme = data ? data->projectTheme() : std::nullopt;
    return theme
        && theme->value(QStringLiteral("type")).toMap().value(QStringLiteral("contents")).toString().compare(
               QLatin1String("DXR"), Qt::CaseInsensitive)
        == 0;
}

// ---- Actions ---------------------------------------------------------------------------------

void EditFuncViewController::addImageAction()
{
    if (m_controller)
        m_controller->addPhotoFromOpenPanel();
}

void EditFuncViewController::themeSelectAction()
{
    if (EditDataManagerBase* data = dataManager())
        data->showSelectThemeDialog();
}

void EditFuncViewController::addPageAction()
{
    EditDataManagerBase* data = dataManager();
    if (!data || !m_controller)
        return;
    // Reaching the limit is enough to refuse, since one more page would exceed it. The limit
    // itself is put into the message text.
    if (data->previewCount() >= quint32(EditDataManagerBase::kMaxPageCount)) {
        const auto selector = ResourceSelector::resourceSelectorWithClass(QStringLiteral("EditDataManagerBase"));
        MessageUtility::showMessage(selector->loadLocalizedString(QStringLiteral("PageNumberOverLimitMessage"))
                                        .arg(EditDataManagerBase::kMaxPageCount),
                                    selector->loadLocalizedString(QStringLiteral("CommonEdit_00110")), QString(),
                                    QString(), MessageUtility::kIconWarning, nullptr);
        return;
    }
    m_controller->addPageThumbnail();
    makePageThumbnailToFirstResponder();
}

void EditFuncViewController::deletePageAction()
{
    if (!m_controller)
        return;
    m_controller->deletePageThumbnail();
    makePageThumbnailToFirstResponder();
}

void EditFuncViewController::detailSettingAction()
{
    // Keyboard focus goes to the thumbnails only if the dialog call returns true, but the check
    // for invalid images below runs either way. The background and layout actions follow the same
    // pattern.
    if (EditDataManagerBase* data = dataManager(); data && data->showDetailSettingsDialog())
        makePageThumbnailToFirstResponder();
    CommonEditHelper::showInvalidImageMessageIfNeeded(m_view ? m_view->window() : nullptr);
}

void EditFuncViewController::backgroundButtonAction()
{
    if (m_controller && m_controller->backgroundAction())
        makePageThumbnailToFirstResponder();
    CommonEditHelper::showInvalidImageMessageIfNeeded(m_view ? m_view->window() : nullptr);
}

void EditFuncViewController::layoutAction()
{
    if (m_controller && m_controller->layoutAction())
        makePageThumbnailToFirstResponder();
    CommonEditHelper::showInvalidImageMessageIfNeeded(m_view ? m_view->window() : nullptr);
}

void EditFuncViewController::autoFlowButtonAction()
{
    GXHUDButton* button = m_buttons.value(kAutoFlow);
    AutoFlowMenu* flow = m_controller ? m_controller->autoFlowMenu() : nullptr;
    // The menu opens at the button's lower left corner, in screen coordinates.
    if (flow && flow->menu() && button)
        flow->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void EditFuncViewController::undoAction()
{
    if (EditDataManagerBase* data = dataManager())
        data->executeUndo();
    // The page may have been made anew: the palette follows.
    if (m_controller && m_controller->pageViewController())
        m_controller->pageViewController()->tracker()->selectionChanged();
}

void EditFuncViewController::printAction()
{
    if (m_controller)
        m_controller->executeWorkshopPrint();
}

void EditFuncViewController::nextPageAction()
{
    EditDataManagerBase* data = dataManager();
    const auto page = data ? data->currentEditPageManager() : nullptr;
    // Page numbers count from 0: on page 2 of 3 pages, 2 + 1 >= 3 stops here. A page found also
    // proves that m_controller is set, as the data manager came from it.
    if (!page || page->pageNumber() + 1 >= data->previewCount())
        return;
    // The selection state is updated and the project saved before the other page is shown, while
    // the page being left is still the current one.
    data->updateSelectedPageObjectInfos(false);
    data->saveProjectData();
    m_controller->showPreview(page->pageNumber() + 1);
}

void EditFuncViewController::prevPageAction()
{
    EditDataManagerBase* data = dataManager();
    const auto page = data ? data->currentEditPageManager() : nullptr;
    if (!page || page->pageNumber() == 0)
        return;
    data->updateSelectedPageObjectInfos(false);
    data->saveProjectData();
    m_controller->showPreview(page->pageNumber() - 1);
}

// Decides whether an item can be chosen; setHiddenActionButtons decides separately whether it is
// visible. Tag 1 depends on slot editing, tags 2 to 16 on text editing, and a tag not in the menu
// is accepted if there is a data manager.
bool EditFuncViewController::validateInsertMenuItem(int tag) const
{
    EditDataManagerBase* data = dataManager();
    if (!data)
        return false;
    if (tag == kInsertImageSlot)
        return data->slotEditEnabled();
    if (tag == 2 || tag == 4 || tag == 8 || tag == 16)
        // Text boxes need their object class, which may not be part of this build.
        return data->textEditEnabled() && platform::ClassRegistry::isKindOf(QStringLiteral("TextBoxViewController"),
                                                                              QStringLiteral("PageObjectControllerBase"));
    return true;
}

// If the data manager refuses another object of this kind, nothing changes. The tag stays in
// m_selectedTag after the mode ends, so isInsertMode, not the tag, tells whether an insertion is
// pending.
void EditFuncViewController::insertMenuDidSelect(int tag)
{
    EditDataManagerBase* data = dataManager();
    if (!data || !data->checkNumberOfPageObject(tag, {}))
        return;
    m_insert->setProperty("insertMode", true);
    m_insert->setChecked(true);
    data->updateSelectedPageObjectInfos(true);
    m_selectedTag = tag;
    // A drag on the page now draws the new object.
    if (m_controller && m_controller->pageViewController())
        m_controller->pageViewController()->tracker()->setTrackerViewMode(1);
}

void EditFuncViewController::setOffStateToInsertButton()
{
    // Read before the property is cleared. The tracker is reset just when the mode was on, so
    // ordinary clicks, which all pass through here, leave it alone.
    const bool wasOn = isInsertMode();
    m_insert->setProperty("insertMode", false);
    m_insert->setChecked(false);
    if (wasOn && m_controller && m_controller->pageViewController())
        m_controller->pageViewController()->tracker()->setTrackerViewMode(0);
}
