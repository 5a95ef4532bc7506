/*
 * Answers a right-click on a text box in two steps: wantsContextMenu() settles the selection and
 * whether a menu opens, and setupMenuItems() then filters the given actions by the integer tag in
 * their data.
 */
#include "editor/objects/TextBoxViewController.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/page/EditPageManagerBase.h"

#include <QAction>

namespace {

// The edit menu's tags a text box offers: cut, copy, paste, delete, the order and align submenus.
constexpr int kAlignMenuTag = 300;
bool isTextBoxItem(int tag)
{
    return (tag >= 100 && tag <= 103) || tag == 200 || tag == kAlignMenuTag;
}

} // namespace

bool TextBoxViewController::wantsContextMenu(bool commandKey)
{
    EditPageManagerBase* page = editPageManager();
    if (!page)
        return false;
    // This comes before the test for editing, so a box that may not be edited still gets the hover
    // frame and has the information panel cleared.
    page->setHoverFrame(controlView());
    if (EditDataManagerBase* data = page->dataManager())
        if (IEditViewBaseController* screen = data->editViewBaseController(); screen && screen->editView())
            CommonEditHelper::displayInformationData(QString(), screen->editView());
    if (isEditable()) {
        page->selectObject(this, false);
        return true;
    }
    if (!commandKey)
        page->unselectAllObjects();
    return false;
}

void TextBoxViewController::setupMenuItems(const QList<QAction*>& items) const
{
    const EditPageManagerBase* page = editPageManager();
    const bool textEditing = page && page->dataManager() && page->dataManager()->textEditEnabled();
    for (QAction* item : items) {
        if (!item)
            continue;
        // An action without data gives tag 0, which isTextBoxItem() rejects, so it is hidden.
        const int tag = item->data().toInt();
        item->setVisible(textEditing && isTextBoxItem(tag));
        if (tag == kAlignMenuTag)
            item->setEnabled(!isCircular());
    }
}
