/*
 * Owns the add-on area of the folder view and the add-on bar of the detail viewer, and carries out
 * what their buttons ask for. setActionButton builds both sets of buttons and has to run before
 * setButtonEnabled has anything to update. Add-on clicks end in runAction, which gives the host
 * the file list first and then starts the control: the folder bar passes the folder view's
 * selection, the detail bar the one photo on show. Printing and the person-settings mode bypass
 * runAction and go straight to the host and to the detail view frame.
 */
#include "app/splitview/AddOnViewController.h"

#include "app/addon/ExecType.h"
#include "app/common/HostBundle.h"
#include "app/controller/DiraVudeController.h"
#include "app/splitview/AddOnButtonView.h"
#include "app/splitview/FolderViewPlaceholder.h"

#include "common/contract/ActionControl.h"
#include "common/contract/IDetailViewFrame.h"
#include "common/contract/DetailViewSettings.h"
#include "common/util/GXHelper.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXActionButton.h"
#include "controls/hud/GXActionButtonView.h"
#include "controls/hud/GXHUDButton.h"

#include "platform/core/PropertyList.h"

#include <QMenu>
#include <QMetaObject>
#include <QResizeEvent>

namespace {

// The add-on area: the bar fills it but for the print button at its right end.
class AddOnArea : public QWidget {
public:
    AddOnArea(GXActionButtonView* bar, GXHUDButton* print)
        : m_bar(bar)
        , m_print(print)
    {
        // Reparenting makes the area the owner of both widgets, so deleting the area deletes them
        // too.
        bar->setParent(this);
        print->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int printWidth = 96;
        const int printHeight = 28;
        // In an area of 600 x 60 the print button gets x = 600 - 96 - 8 = 496 and y = (60 - 28) /
        // 2 = 16.
        m_print->setGeometry(width() - printWidth - 8, (height() - printHeight) / 2, printWidth, printHeight);
        // At a width of 600 the bar is 484 wide and ends at 488, 8 pixels before the print button.
        // Below a width of 116 the difference turns negative, and the max holds the bar at zero
        // width.
        m_bar->setGeometry(4, 4, std::max(0, width() - printWidth - 20), height() - 8);
    }

private:
    GXActionButtonView* m_bar;
    GXHUDButton* m_print;
};

QVariantList asObjects(const QStringList& paths)
{
    QVariantList objects;
    for (const QString& path : paths)
        objects.append(path);
    return objects;
}

} // namespace

// Host and folder view are kept by reference, so both must outlive this object. The buttons
// themselves are not made here but in setActionButton.
AddOnViewController::AddOnViewController(DiraVudeController& host, FolderViewPlaceholder& folderView)
    : m_host(host)
    , m_folderView(folderView)
{
    m_addOnButtonView = new GXActionButtonView;
    m_addOnButtonView->setObjectName(QStringLiteral("oAddOnButtonView"));
    m_printButton = new GXHUDButton;
    m_printButton->setObjectName(QStringLiteral("oPrintButton"));
    m_printButton->setPartsImage(GXPartsImage::libraryPartsImage(QStringLiteral("ActionButton_Print")));
    m_printButton->setBordered(false);
    m_printButton->setToolTip(HostBundle::text("FolderUnit_00054"));
    m_printButton->setAccessibleName(HostBundle::text("FolderUnit_00054"));
    connect(m_printButton, &QAbstractButton::clicked, this, [this] { buttonPrint(); });
    m_addOnView = new AddOnArea(m_addOnButtonView, m_printButton);
    m_addOnView->setObjectName(QStringLiteral("oAddOnView"));
    m_detailAddOnButtonView = new GXActionButtonView;
    m_detailAddOnButtonView->setObjectName(QStringLiteral("oDetailAddOnButtonView"));
    // The detail bar stands in the detail viewer's control strip: small buttons.
    m_detailAddOnButtonView->setActionButtonWidth(kDetailButtonWidth);
    m_detailAddOnButtonView->setActionButtonHeight(kDetailButtonHeight);
    m_detailAddOnButtonView->setActionButtonMargin(kDetailButtonMargin);
}

AddOnViewController::~AddOnViewController()
{
    // The pop-up buttons hold this object as their delegate.
    for (AddOnButtonView* bar : { m_addOnButtonViewFolder.get(), m_addOnButtonViewDetail.get() }) {
        // Both builders are null until setActionButton has run.
        if (!bar)
            continue;
        for (QWidget* button : bar->addOnButtonArray()) {
            if (auto* popup = qobject_cast<GXActionPopupButton*>(button))
                popup->setDelegate(nullptr);
        }
    }
    // Takes the folder bar and the print button with it as children. The detail bar is not a child
    // of the area and needs its own delete.
    delete m_addOnView.data();
    delete m_detailAddOnButtonView.data();
}

QVariantMap AddOnViewController::actionButtonInfo() const
{
    return m_folderView.defaultSettingsActionButtonInfo();
}

// Each bar gets buttons of its own, because a widget can stand in one parent at a time. Calling
// this again replaces both builders and hands the bars new lists.
void AddOnViewController::setActionButton()
{
    m_addOnButtonViewFolder = std::make_unique<AddOnButtonView>();
    m_addOnButtonViewFolder->setFuncButton(false, this);
    m_addOnButtonView->setActionButtonList(m_addOnButtonViewFolder->addOnButtonArray());
    m_addOnButtonViewDetail = std::make_unique<AddOnButtonView>();
    m_addOnButtonViewDetail->setFuncButton(true, this);
    if (m_detailAddOnButtonView)
        m_detailAddOnButtonView->setActionButtonList(m_addOnButtonViewDetail->addOnButtonArray());
}

// Brings one bar up to date with the current selection. Before setActionButton has run there is no
// builder and the call does nothing.
void AddOnViewController::setButtonEnabled(bool detail)
{
    AddOnButtonView* bar = detail ? m_addOnButtonViewDetail.get() : m_addOnButtonViewFolder.get();
    if (!bar)
        return;
    const QVariantList paths = asObjects(m_folderView.selectingImagePathArray());
    const bool unsupported = m_folderView.holdsKeptUnsupportedFile(detail);
    for (QWidget* widget : bar->addOnButtonArray()) {
        if (auto* button = qobject_cast<GXActionButton*>(widget)) {
            // The person-settings toggle has no action control to give the paths to; its state is
            // set from the frame after the loop.
            if (button != bar->personSettingsButton()) {
                button->setSelectedObjects(paths);
                // Comes after setSelectedObjects so that the block has the last word on the
                // button's state.
                if (unsupported && FolderViewPlaceholder::readsFileContent(button->actionControl().get()))
                    button->setEnabled(false);
            }
        } else if (auto* popup = qobject_cast<GXActionPopupButton*>(widget)) {
            popup->setSelectedObjects(paths);
            if (QMenu* menu = popup->menu()) {
                const auto controls = popup->actionControlArray();
                for (QAction* item : menu->actions()) {
                    const int tag = GXActionPopupButton::tagOf(item);
                    // The tag serves as an index into the pop-up's controls. With three controls,
                    // a tag of -1 or 3 is out of range: the item counts as not reading file
                    // content, and validateMenuItem alone decides.
                    const bool content = tag >= 0 && tag < controls.size()
                                         && FolderViewPlaceholder::readsFileContent(controls.at(tag).get());
                    item->setEnabled(!(unsupported && content) && popup->validateMenuItem(item));
                }
            }
            // The pop-up itself stays enabled even when its items are all disabled, so the menu
            // can still be opened.
            popup->setEnabled(true);
        }
    }
    if (GXActionButton* person = bar->personSettingsButton()) {
        IDetailViewFrame* frame = m_folderView.detailViewFrame();
        // The check mark follows the frame's actual mode. When the mode cannot be changed the
        // toggle is disabled and its check mark is left as it was.
        if (frame && frame->canChangeModePersonRegist()) {
            person->setEnabled(true);
            person->setChecked(frame->isPersonRegistMode());
        } else {
            person->setEnabled(false);
        }
    }
}

quint32 AddOnViewController::runAction(const std::shared_ptr<ActionControl>& control, const QStringList& paths,
                                       int focusIndex)
{
    // The list has to be with the host before the add-on starts, since loadAndExecAddOn is not
    // given the paths. The returned status is the host's; detailViewAddOnButtonAction takes 0 as
    // success.
    m_host.setSelectedFileList(paths, focusIndex);
    return m_host.loadAndExecAddOn(QString(), control, kExecTypeAction, nullptr);
}

void AddOnViewController::addOnButtonAction(GXActionButton* sender)
{
    if (!sender)
        return;
    runAction(sender->actionControl(), m_folderView.selectingImagePathArray(),
              m_folderView.activeItemIndexOfSelectedIndexes());
}

void AddOnViewController::actionPopupButtonMenuDidSelect(GXActionPopupButton* button)
{
    if (!button)
        return;
    // A pop-up stands for several actions, so the control comes from the menu choice and not from
    // the button as a whole.
    runAction(button->selectedAcionControl(), m_folderView.selectingImagePathArray(),
              m_folderView.activeItemIndexOfSelectedIndexes());
}

void AddOnViewController::detailViewAddOnButtonAction(GXActionButton* sender)
{
    if (!sender)
        return;
    IDetailViewFrame* frame = m_folderView.detailViewFrame();
    QStringList shown;
    if (frame && frame->detailViewSettings()) {
        const QStringList list = frame->detailViewSettings()->pathList();
        const int index = frame->getSelectedIndex();
        // The list ends up with one path or none: with five paths, an index of -1 or 5 leaves it
        // empty, and the action is still run. That is why the focus index passed below is 0.
        if (index >= 0 && index < list.size())
            shown.append(list.at(index));
    }
    // The local shared pointer keeps the control alive through the run, so its attributes can be
    // read afterwards without touching the sender again.
    const std::shared_ptr<ActionControl> control = sender->actionControl();
    if (runAction(control, shown, 0) != 0)
        return;
    // Reached only after a successful start; a failed one leaves the detail view open.
    QVariantMap attributes;
    if (!control || control->attributes(&attributes) != kStatusOK)
        return;
    const QString interface = attributes.value(QLatin1String(ActionControl::kActionInterface)).toString();
    if (GXHelper::conformsToAddOnInterface(interface, QStringLiteral("IAddOnView"))) {
        // After this click has been handled: the add-on's view takes the pane.
        FolderViewPlaceholder* folder = &m_folderView;
        // Queued, so the detail view is not ended from inside the button's own clicked signal.
        // With this object as context, the call is dropped if the controller is destroyed first.
        QMetaObject::invokeMethod(this, [folder] { folder->endProcessDetailView(); }, Qt::QueuedConnection);
    }
}

void AddOnViewController::personSettingsButtonAction(GXActionButton* sender)
{
    IDetailViewFrame* frame = m_folderView.detailViewFrame();
    if (!frame || !sender)
        return;
    // The click has already flipped the toggle, so isChecked is the mode the user asks for and not
    // the one in force.
    frame->changeModePersonRegist(sender->isChecked());
    // The mode may have been refused (a photo the catalog does not hold, said why).
    sender->setChecked(frame->isPersonRegistMode());
}

void AddOnViewController::buttonPrint()
{
    // Selection and focus are read before the collection view is paused, so the print dialog works
    // from the state at the click.
    const QStringList paths = m_folderView.selectingImagePathArray();
    const int focus = m_folderView.activeItemIndexOfSelectedIndexes();
    m_folderView.pauseCollectionView();
    // The max is needed before the cast to unsigned: a focus of -1 would otherwise become
    // 4294967295, and instead becomes 0, the first path.
    m_host.filePrintDialog(paths, quint32(std::max(0, focus)));
    m_folderView.resumeCollectionView();
}
