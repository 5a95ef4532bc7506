// The edit screen's bar of action buttons: theme, the insert menu, add and delete page,
// automatic flow, correction and filters, detail settings and undo in a row, then print and the previous and next page buttons. It is
// the one place that switches the buttons: the data model, the page manager and the add-ons
// enable, disable or hide groups of them by a mask of button kinds, from any thread.
// Premium-content projects never get the add and delete page buttons.
#pragma once

#include "editor/main/ActionButtonSettingInfo.h"
#include "editor/main/PreviewNextButtonSettingInfo.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class ActionPopUpButton;
class EditDataManagerBase;
class EditViewBaseController;
class GXActionButtonView;
class GXHUDButton;
class QWidget;

class EditFuncViewController : public QObject {
    Q_OBJECT
public:
    // Button kinds.
    static constexpr quint32 kTheme = 0x002;
    static constexpr quint32 kBackground = 0x004;
    static constexpr quint32 kLayout = 0x008;
    static constexpr quint32 kAddPage = 0x010;
    static constexpr quint32 kDeletePage = 0x020;
    static constexpr quint32 kAutoFlow = 0x040;
    static constexpr quint32 kCorrection = 0x080;
    static constexpr quint32 kFilters = 0x100;
    static constexpr quint32 kDetailSettings = 0x200;
    static constexpr quint32 kUndo = 0x400;
    static constexpr quint32 kAddPhoto = 0x800;
    // Insert-menu tags.
    static constexpr int kInsertImageSlot = 1;

    explicit EditFuncViewController(EditViewBaseController* controller);
    ~EditFuncViewController() override;

    QWidget* view() const { return m_view; }
    // The button of one kind; null for an unknown kind.
    GXHUDButton* button(quint32 kind) const { return m_buttons.value(kind); }
    ActionPopUpButton* insertButton() const { return m_insert; }
    GXHUDButton* printButton() const { return m_print; }
    GXHUDButton* nextPageButton() const { return m_next; }
    GXHUDButton* prevPageButton() const { return m_prev; }
    // The buttons in the row, in order.
    QList<QWidget*> shownButtons() const;
    // The insert-menu kind last chosen.
    int selectedTag() const { return m_selectedTag; }
    bool isInsertMode() const;

    // ---- Button states (any thread) ------------------------------------------------------------
    void isEnabledChangeActionButtons(bool enabled, quint32 buttonKinds);
    void setEnabledActionButtons(const ActionButtonSettingInfo& info);
    void setHiddenActionButtons(quint32 mask);
    // The page buttons for the page shown: previous and next where there is a page, delete
    // with more than one page.
    void setCanPagedownButton(quint32 pageIndex);
    void setEnabledPreviewNextButton(const PreviewNextButtonSettingInfo& info);
    // The project's theme is premium content.
    bool isDXRContents() const;

    // ---- Actions -------------------------------------------------------------------------------
    // The open panel for photos (several at once).
    void addImageAction();
    void themeSelectAction();
    void addPageAction();
    void deletePageAction();
    void detailSettingAction();
    void backgroundButtonAction();
    void layoutAction();
    void autoFlowButtonAction();
    // The photo of the last selected image slot or photo background into the correction (0)
    // or effects (1) add-on, as the slot's own menu sends it; nothing for other objects.
    void callMendra(int kind);
    void correctionAction() { callMendra(0); }
    void filtersAction() { callMendra(1); }
    void undoAction();
    void printAction();
    void nextPageAction();
    void prevPageAction();
    void insertMenuDidSelect(int tag);
    bool validateInsertMenuItem(int tag) const;
    void setOffStateToInsertButton();

private:
    EditDataManagerBase* dataManager() const;
    // `made`: a button of a subclass to use; a plain one without.
    GXHUDButton* makeButton(quint32 kind, const QString& title, const QString& toolTip, void (EditFuncViewController::*action)(),
                            GXHUDButton* made = nullptr);
    // Correction and filters show the correction add-on's action controls, as the host lists them.
    void applyHostActionControls();
    // Every click first ends what runs on the page.
    void buttonAction(QObject* sender);
    void makePageThumbnailToFirstResponder();

    EditViewBaseController* m_controller;
    QPointer<QWidget> m_view;
    GXActionButtonView* m_row = nullptr;
    QHash<quint32, GXHUDButton*> m_buttons;
    ActionPopUpButton* m_insert = nullptr;
    GXHUDButton* m_print = nullptr;
    GXHUDButton* m_next = nullptr;
    GXHUDButton* m_prev = nullptr;
    int m_selectedTag = 0;
};
