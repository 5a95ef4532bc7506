/*
 * Connects one editable picture slot to the image dialog's list of orders. The page number picks
 * an order, the slot shows it, and the copies field is bound to the first order whichever page is
 * on view. The controller also registers itself with the dialog window to hear of mouse presses,
 * which is how edit mode ends. The slot is created along with the view, so methods that need it
 * either ask for the view first or test the pointer.
 */
#include "printplugin/preview/EditablePreviewController.h"

#include "printplugin/image/ImagePrintDialogController.h"
#include "printplugin/image/ImagePrintOrder.h"
#include "printplugin/image/ImagePrintSource.h"
#include "printplugin/preview/EditablePreviewItemController.h"
#include "printplugin/preview/PreviewPictureLoader.h"

#include "controls/hud/GXHUDButton.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "controls/text/GXNumberField.h"

#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

EditablePreviewController::EditablePreviewController(ImagePrintDialogController* dialog, bool showsPageButtons,
                                                     QObject* parent)
    : PreviewControllerBase(parent)
    , m_dialog(dialog)
    , m_showsPageButtons(showsPageButtons)
{
    setCurrentPageNumber(1);
    setTotalPageNumber(1);
}

EditablePreviewController::~EditablePreviewController()
{
    // Another preview may have registered itself in the meantime; its registration must be left
    // alone.
    if (m_dialog && m_dialog->printDialog() && m_dialog->printDialog()->sendEventDelegate() == this)
        m_dialog->printDialog()->setSendEventDelegate(nullptr);
}

QWidget* EditablePreviewController::makeView()
{
    auto* view = new QWidget;
    view->setObjectName(m_showsPageButtons ? QStringLiteral("MultiplePreviewImageView")
                                           : QStringLiteral("SinglePreviewImageView"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_item = new EditablePreviewItemController(view, this);
    column->addWidget(m_item->view());
    if (m_showsPageButtons)
        column->addWidget(makePageBar(view, false));
    return view;
}

QList<QWidget*> EditablePreviewController::panelDispObjects() const
{
    QList<QWidget*> objects = m_item ? m_item->panelDispObjects() : QList<QWidget*>();
    objects << firstPageButton() << previousPageButton() << nextPageButton() << lastPageButton();
    return objects;
}

void EditablePreviewController::arrangePreviewArea()
{
    // Called for its effect: m_item is null until makeView() has run, and the lines below use it
    // without a test.
    view();
    ImagePrintSource* source = m_dialog->printSource();
    // The copies field shows the first order's copies; the source spreads them to all.
    if (source && source->orderAt(0)) {
        ImagePrintOrder* first = source->orderAt(0);
        // Both functions hold the bare order pointer, so the binding is good for as long as that
        // order lives. Calling this method again binds the field to the current first order.
        m_item->bindCopies([first] { return first->copies(); }, [first](int copies) { first->setCopies(copies); });
    }
    if (m_dialog->printDialog())
        m_dialog->printDialog()->setSendEventDelegate(this);
    if (m_showsPageButtons) {
        setTotalPageNumber(source ? unsigned(source->orderCount()) : 0);
        // The current page is kept while it still exists: page 5 goes back to 1 when three orders
        // remain, but page 2 stays. With no orders the total is 0 and the page is 1.
        if (currentPageNumber() < 1 || currentPageNumber() > totalPageNumber())
            setCurrentPageNumber(1);
        setPageNumber();
        setEnabledPageButton();
    }
    m_item->numCopiesText()->setFocus();
}

void EditablePreviewController::updatePreview()
{
    view();
    ImagePrintSource* source = m_dialog->printSource();
    // Without a source the slot gets a null order and shows its broken-picture placeholder.
    m_item->updatePreviewWithOrder(source ? source->printOrderAtPage(currentPageNumber(), false) : nullptr);
    m_item->refreshCopies();
}

void EditablePreviewController::updateMonochromeSetting()
{
    if (m_item)
        m_item->updateMonochromeSetting();
}

void EditablePreviewController::updatePreviewDate()
{
    if (m_item)
        m_item->updatePreviewDate();
}

void EditablePreviewController::resetCopies()
{
    // The orders are reset before the field is refreshed, because the field reads its number from
    // the first order.
    if (m_dialog->printSource())
        m_dialog->printSource()->resetCopies();
    if (m_item)
        m_item->refreshCopies();
}

void EditablePreviewController::saveState()
{
    if (m_item)
        m_item->saveState();
}

void EditablePreviewController::loadState()
{
    if (m_item)
        m_item->loadState();
}

// True means that a load was under way and has been given up; false means that there was nothing
// to stop.
bool EditablePreviewController::stopLoading()
{
    if (!m_item || !m_item->isLoading())
        return false;
    m_item->loader()->supersede();
    return true;
}

void EditablePreviewController::printDialogWillMouseDown(QWidget* target, QMouseEvent*)
{
    if (!m_item || !m_item->isEditing())
        return;
    QList<QWidget*> panel = panelDispObjects();
    // The date view lies over the visible picture; presses go through it to the picture.
    panel << m_item->centeringView()->viewport();
    // Climbs from the pressed widget through its parents, so a press on something inside a listed
    // widget counts as a press on that widget.
    for (QWidget* w = target; w; w = w->parentWidget())
        if (panel.contains(w))
            return;
    if (qobject_cast<QLineEdit*>(target) || qobject_cast<QTextEdit*>(target))
        return;
    m_item->setIsEditing(false);
}
