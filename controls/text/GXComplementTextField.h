// A text field for names of things that already exist. While the user types, the candidates
// whose name equals the text exactly (same characters, same case) drop down in a list with
// their pictures, so that two things of one name can be told apart; arrow keys and Return or
// a click pick one. Escape closes the list, and a second Escape puts back the text from the
// start of the edit.
#pragma once

#include "controls/text/GXComplementItem.h"
#include "controls/text/GXComplementTextFieldDelegate.h"
#include "controls/text/GXTextField.h"

#include <QList>

#include <memory>

class GXComplementPopUpViewController;
class GXComplementPopUpWindow;

class GXComplementTextField : public GXTextField {
    Q_OBJECT
public:
    // The list is this high whatever the number of candidates.
    static constexpr int kPopupHeight = 76;

    explicit GXComplementTextField(QWidget* parent = nullptr);
    ~GXComplementTextField() override;

    void setDelegate(GXComplementTextFieldDelegate* delegate) { m_delegate = delegate; }
    GXComplementTextFieldDelegate* delegate() const { return m_delegate; }
    QList<std::shared_ptr<GXComplementItem>> complementItems() const { return m_complementItems; }
    void setComplementItems(const QList<std::shared_ptr<GXComplementItem>>& items) { m_complementItems = items; }
    QList<std::shared_ptr<GXComplementItem>> displayItems() const { return m_displayItems; }
    QString backupText() const { return m_backupText; }
    void setBackupText(const QString& text) { m_backupText = text; }
    bool acceptsEmptyValue() const { return m_acceptsEmptyValue; }
    void setAcceptsEmptyValue(bool accepts) { m_acceptsEmptyValue = accepts; }
    bool tableViewSelected() const { return m_tableViewSelected; }

    GXComplementPopUpWindow* popUp() const { return m_popUp; }
    GXComplementPopUpViewController* controller() const { return m_controller.get(); }
    bool isPopupVisible() const;
    void openPopup();
    void closePopup();
    // The list's action: pick the selected row, or end editing without one.
    void tableViewDidChange();
    // Escape: closes the list, or puts back the text from the start of the edit.
    void cancelOperation();

    // The list's data source.
    int numberOfRowsInTableView() const { return int(m_displayItems.size()); }
    QVariant tableViewObjectValue(const QString& columnIdentifier, int row) const;

    bool textViewObserverWillEndEditing(QEvent* event) override;
    void textViewObserverDidEndEditing(QEvent* event) override;
    bool mainWindowWillEndEditing() override;
    void mainWindowDidEndEditing() override;

protected:
    bool becomeFirstResponder() override;
    void textDidChange() override;
    void textDidEndEditing() override;
    bool doCommandBySelector(Command command) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isPartOfEditor(const QWidget* widget) const override;

private:
    void moveSelection(int step);

    // The lists come first: the pop-up's table counts its rows while it is being made.
    QList<std::shared_ptr<GXComplementItem>> m_complementItems;
    QList<std::shared_ptr<GXComplementItem>> m_displayItems;
    GXComplementPopUpWindow* m_popUp;
    std::unique_ptr<GXComplementPopUpViewController> m_controller;
    GXComplementTextFieldDelegate* m_delegate = nullptr;
    bool m_tableViewSelected = false;
    QString m_backupText;
    bool m_acceptsEmptyValue = false;
    bool m_filtering = false;
};
