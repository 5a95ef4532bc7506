// The add-on area of the folder view frame: the folder bar with the print button, and the
// detail bar that the folder view hands to the detail viewer in detail mode. It builds both
// bars once, follows the selection with their enabling, and turns a click into a run of the
// add-on action on the selected files.
#pragma once

#include "controls/hud/GXActionButtonView.h"
#include "controls/hud/GXActionPopupButton.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class AddOnButtonView;
class DiraVudeController;
class FolderViewPlaceholder;
class GXActionButton;
class GXHUDButton;
class QWidget;

class AddOnViewController : public QObject, public GXActionPopupButtonDelegate {
public:
    static constexpr int kAreaHeight = 78;
    // The detail bar's buttons, which fit the detail viewer's control strip.
    static constexpr int kDetailButtonWidth = 40;
    static constexpr int kDetailButtonHeight = 34;
    static constexpr int kDetailButtonMargin = 4;

    AddOnViewController(DiraVudeController& host, FolderViewPlaceholder& folderView);
    ~AddOnViewController() override;

    DiraVudeController& host() const { return m_host; }
    // "ActionButtonInfo" of the shipped defaults.
    QVariantMap actionButtonInfo() const;

    // Builds both bars.
    void setActionButton();
    // Enables the buttons of the detail bar (true) or the folder bar (false) for the current
    // selection.
    void setButtonEnabled(bool detail);

    void addOnButtonAction(GXActionButton* sender);
    void detailViewAddOnButtonAction(GXActionButton* sender);
    void personSettingsButtonAction(GXActionButton* sender);
    void actionPopupButtonMenuDidSelect(GXActionPopupButton* button) override;
    void buttonPrint();

    // The area the folder view frame shows: the folder bar and the print button.
    QWidget* addOnView() const { return m_addOnView; }
    GXActionButtonView* addOnButtonView() const { return m_addOnButtonView; }
    GXActionButtonView* detailAddOnButtonView() const { return m_detailAddOnButtonView; }
    GXHUDButton* printButton() const { return m_printButton; }
    AddOnButtonView* addOnButtonViewFolder() const { return m_addOnButtonViewFolder.get(); }
    AddOnButtonView* addOnButtonViewDetail() const { return m_addOnButtonViewDetail.get(); }

private:
    // Hands the selection to the host and runs the control's action (exec type 0).
    quint32 runAction(const std::shared_ptr<ActionControl>& control, const QStringList& paths, int focusIndex);

    DiraVudeController& m_host;
    FolderViewPlaceholder& m_folderView;
    QPointer<QWidget> m_addOnView;
    GXActionButtonView* m_addOnButtonView = nullptr;
    QPointer<GXActionButtonView> m_detailAddOnButtonView;
    GXHUDButton* m_printButton = nullptr;
    std::unique_ptr<AddOnButtonView> m_addOnButtonViewFolder;
    std::unique_ptr<AddOnButtonView> m_addOnButtonViewDetail;
};
