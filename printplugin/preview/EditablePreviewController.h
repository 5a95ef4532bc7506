// The preview of the image dialog that shows one editable image slot: the single preview for
// one file, the multiple preview (with page buttons, one page per image) for several files
// whose copies are the same for all. A press anywhere in the dialog outside the slot's editing
// panel (and outside a text field being edited) ends edit mode.
#pragma once

#include "printplugin/base/PrintDialog.h"
#include "printplugin/preview/PreviewControllerBase.h"

#include <QList>

class EditablePreviewItemController;
class ImagePrintDialogController;

class EditablePreviewController : public PreviewControllerBase, public PrintDialogSendEventDelegate {
    Q_OBJECT
public:
    EditablePreviewController(ImagePrintDialogController* dialog, bool showsPageButtons, QObject* parent = nullptr);
    ~EditablePreviewController() override;

    EditablePreviewItemController* itemController() const { return m_item; }

    void arrangePreviewArea() override;
    void updatePreview() override;
    void updateMonochromeSetting() override;
    void updatePreviewDate();
    void resetCopies() override;
    void saveState() override;
    void loadState() override;
    bool stopLoading() override;
    void printDialogWillMouseDown(QWidget* target, QMouseEvent* event) override;
    QList<QWidget*> panelDispObjects() const;

protected:
    QWidget* makeView() override;
    ImagePrintDialogController* dialog() const { return m_dialog; }

private:
    ImagePrintDialogController* m_dialog;
    bool m_showsPageButtons;
    EditablePreviewItemController* m_item = nullptr;
};
