// The text field of the input box in which a text box's text is typed: plain text only, at
// most 2000 UTF-16 units (typing, pasting and input-method commits are cut at the limit,
// never inside a surrogate pair), no tabs, no context menu. For a box that writes vertically
// the field shows the text in the box's own columns (the caret across the column, the keys and
// the mouse moving along them) while the hidden text document keeps doing the editing.
#pragma once

#include <QSizeF>
#include <QTextEdit>

#include "editor/objects/TextView.h"

class TextBoxOperatorController;

// What the field needs to show vertical text as the box will: the box's view, its size in page
// points and the page's scale on the screen. No view: the text is horizontal.
struct VerticalTextField {
    const TextView* view = nullptr;
    QSizeF boxSize;
    double scale = 1;
};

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

    bool isVertical() const { return vertical().view; }
    // The text shown (the composition at the cursor included) and the layout of its columns.
    QString shownText() const;
    TextView::VerticalLayout shownLayout() const;
    // The caret's line across its column, in the field's pixels; empty for horizontal text.
    QRectF verticalCaretRect() const;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    VerticalTextField vertical() const;
    // The text position nearest to a point of the field, by column first.
    int verticalIndexAt(const QPointF& point) const;
    bool moveVertically(QKeyEvent* event);
    // The column's span across (page points) where glyphs and the caret stand.
    static std::pair<float, float> columnSpan(const TextView::VerticalLayout& layout, int column);

    TextBoxOperatorController* m_controller = nullptr;
    QString m_preedit;
    bool m_selectingByMouse = false;
};
