// The text field of the input box in which a text box's text is typed: plain text only, at
// most 2000 UTF-16 units (typing, pasting and input-method commits are cut at the limit,
// never inside a surrogate pair), no tabs, no context menu.
#pragma once

#include <QTextEdit>

class TextBoxOperatorController;

class TextInputView : public QTextEdit {
public:
    static constexpr int kMaxLength = 2000;

    explicit TextInputView(QWidget* parent = nullptr);

    TextBoxOperatorController* operatorController() const { return m_controller; }
    void setOperatorController(TextBoxOperatorController* controller) { m_controller = controller; }

    // The part of `inserted` that fits when `replaced` units of a text of `currentLength`
    // units are replaced by it.
    static QString limitedInsertion(const QString& inserted, int currentLength, int replaced);
    // Inserts at the cursor (replacing the selection) within the limit.
    void insertText(const QString& text);
    // Commits an unfinished input-method composition as typed text.
    void unmarkText();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TextBoxOperatorController* m_controller = nullptr;
    QString m_preedit;
};
