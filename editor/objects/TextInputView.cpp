/*
 * Edits the text of a box as plain text in a QTextEdit, and takes over that widget's painting,
 * mouse handling and caret keys when the box is vertical. The document holds the committed text
 * while m_preedit keeps the running composition beside it; shownText() joins the two and
 * shownLayout() lays the result out in columns. Caret indexes of that layout therefore count
 * composition units and document positions do not, so the code converts between them. Typing,
 * pasting and committed compositions pass through limitedInsertion(), which holds the text to
 * kMaxLength.
 */
#include "editor/objects/TextInputView.h"

#include "editor/objects/TextBoxOperatorController.h"
#include "editor/objects/TextBoxViewController.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>

#include <cmath>

TextInputView::TextInputView(QWidget* parent)
    : QTextEdit(parent)
{
    // The style belongs to the box and not to the document, so formatted input is refused.
    setAcceptRichText(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setTabChangesFocus(false);
    setUndoRedoEnabled(true);
    setFrameStyle(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    // Vertical text is drawn whole at each change: the document only marks what it touched.
    const auto redraw = [this] {
        if (isVertical())
            viewport()->update();
    };
    connect(this, &QTextEdit::textChanged, this, redraw);
    connect(this, &QTextEdit::cursorPositionChanged, this, redraw);
    connect(this, &QTextEdit::selectionChanged, this, redraw);
}

// A null `view` in the result means that the text is not vertical; it is also the answer while
// there is no controller.
VerticalTextField TextInputView::vertical() const
{
    return m_controller ? m_controller->verticalTextField() : VerticalTextField {};
}

QString TextInputView::shownText() const
{
    QString text = toPlainText();
    // The composition is shown at the cursor: "abcd" with the cursor at 2 and "xy" being composed
    // gives "abxycd".
    if (!m_preedit.isEmpty())
        text.insert(std::clamp(textCursor().position(), 0, int(text.size())), m_preedit);
    return text;
}

TextView::VerticalLayout TextInputView::shownLayout() const
{
    const VerticalTextField v = vertical();
    return v.view ? v.view->verticalLayout(v.boxSize, shownText()) : TextView::VerticalLayout {};
}

// The left and right edges of the band that the glyphs fill, in box units before scaling. With a
// column edge at 100, an ascent of 12 and a descent of 3, it runs from 81 to 96.
std::pair<float, float> TextInputView::columnSpan(const TextView::VerticalLayout& layout, int column)
{
    // The glyphs' baseline lies the ascent and 4 points in from the column's right edge.
    const float right = layout.columnRight(column) - 4;
    return { right - layout.maxAscent - layout.maxDescent, right };
}

QRectF TextInputView::verticalCaretRect() const
{
    const VerticalTextField v = vertical();
    if (!v.view)
        return {};
    const TextView::VerticalLayout layout = shownLayout();
    // The caret stands after the composition: cursor position 3 with 2 composed units takes caret
    // 5 of the layout.
    const int index = textCursor().position() + int(m_preedit.size());
    if (index < 0 || index >= layout.carets.size())
        return {};
    const TextView::VerticalCaret caret = layout.carets.at(index);
    const auto [left, right] = columnSpan(layout, caret.column);
    const double s = v.scale;
    // In a column the caret is a flat bar across the band. Its place is scaled but its height
    // stays 2 pixels, centred on the caret's y: 50 at scale 2 gives 99 to 101.
    return QRectF(left * s, caret.y * s - 1, (right - left) * s, 2);
}

QVariant TextInputView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Input methods place their candidate window by this rectangle, and QTextEdit would answer
    // with the caret of its own horizontal layout.
    if (query == Qt::ImCursorRectangle && isVertical())
        return verticalCaretRect().toAlignedRect();
    return QTextEdit::inputMethodQuery(query);
}

void TextInputView::paintEvent(QPaintEvent* event)
{
    const VerticalTextField v = vertical();
    if (!v.view) {
        QTextEdit::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QString text = shownText();
    const TextView::VerticalLayout layout = v.view->verticalLayout(v.boxSize, text);
    painter.save();
    painter.scale(v.scale, v.scale);
    // The selection: each chosen character's cell in its column.
    const QTextCursor cursor = textCursor();
    const int preeditAt = cursor.position(), preeditLength = int(m_preedit.size());
    // Turns a document index into an index of the shown text: with the cursor at 3 and 2 composed
    // units, 2 stays 2 and 4 becomes 6.
    const auto shownIndex = [&](int i) { return i >= preeditAt ? i + preeditLength : i; };
    QColor highlight = palette().color(QPalette::Highlight);
    highlight.setAlphaF(0.45f);
    for (int i = cursor.selectionStart(); i < cursor.selectionEnd(); ++i) {
        const int at = shownIndex(i);
        if (at + 1 >= layout.carets.size())
            break;
        const TextView::VerticalCaret from = layout.carets.at(at), to = layout.carets.at(at + 1);
        if (from.column != to.column || to.y <= from.y)
            continue;
        const auto [left, right] = columnSpan(layout, from.column);
        painter.fillRect(QRectF(left, from.y, right - left, to.y - from.y), highlight);
    }
    v.view->drawVertical(painter, v.boxSize, text);
    // The composition is marked beside its column, as an underline marks it in a line.
    if (preeditLength > 0) {
        // The painter is still scaled, so the width is divided by the scale to come out one pixel
        // wide: 0.5 at scale 2.
        painter.setPen(QPen(palette().color(QPalette::Text), 1 / v.scale));
        for (int at = preeditAt; at < preeditAt + preeditLength && at + 1 < layout.carets.size(); ++at) {
            const TextView::VerticalCaret from = layout.carets.at(at), to = layout.carets.at(at + 1);
            if (from.column == to.column)
                painter.drawLine(QPointF(columnSpan(layout, from.column).first, from.y),
                                 QPointF(columnSpan(layout, from.column).first, to.y));
        }
    }
    painter.restore();
    // verticalCaretRect() already includes the scale, so the caret is painted after restore() has
    // taken the scale off the painter.
    if (hasFocus() && !cursor.hasSelection()) {
        const QRectF caret = verticalCaretRect();
        QColor colour = v.view->textBox() ? v.view->textBox()->fontColor() : palette().color(QPalette::Text);
        painter.fillRect(caret, colour);
    }
}

void TextInputView::scrollContentsBy(int dx, int dy)
{
    // Vertical text is not scrolled with the hidden document: it stands where the box shows it.
    if (isVertical()) {
        viewport()->update();
        return;
    }
    QTextEdit::scrollContentsBy(dx, dy);
}

// Finds the document position whose caret is nearest to a viewport point: the nearest column
// decides first, the distance down the column second. Without a view, carets or a positive scale
// it returns the present cursor position.
int TextInputView::verticalIndexAt(const QPointF& point) const
{
    const VerticalTextField v = vertical();
    const TextView::VerticalLayout layout = shownLayout();
    if (!v.view || layout.carets.isEmpty() || v.scale <= 0)
        return textCursor().position();
    const QPointF p = point / v.scale;
    // Composition units are no positions of the document: they are skipped.
    const int preeditAt = textCursor().position(), preeditLength = int(m_preedit.size());
    int best = 0;
    double bestColumn = 1e30, bestDown = 1e30;
    for (int i = 0; i < layout.carets.size(); ++i) {
        if (i > preeditAt && i <= preeditAt + preeditLength)
            continue;
        const TextView::VerticalCaret c = layout.carets.at(i);
        const auto [left, right] = columnSpan(layout, c.column);
        const double across = std::abs(p.x() - (left + right) / 2);
        const double down = std::abs(p.y() - c.y);
        // Column distances within half a unit count as the same column, so that the distance down
        // decides between its carets. At equal distance the earlier caret stays.
        if (across < bestColumn - 0.5 || (std::abs(across - bestColumn) <= 0.5 && down < bestDown)) {
            bestColumn = across;
            bestDown = down;
            best = i;
        }
    }
    // A caret past the composition gives up the composition's length: with the cursor at 3 and 2
    // composed units, carets 4 and 5 were skipped and caret 6 becomes position 4.
    return best > preeditAt ? best - preeditLength : best;
}

// Up and down step by one character, left and right change the column, and Home and End stay
// within it. A false result leaves the key to QTextEdit, as happens with a modifier other than
// Shift.
bool TextInputView::moveVertically(QKeyEvent* event)
{
    // The keypad flag is dropped so that arrows carrying it are not turned away as modified keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods & ~Qt::ShiftModifier)
        return false;
    const QTextCursor::MoveMode mode = mods & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    QTextCursor cursor = textCursor();
    const TextView::VerticalLayout layout = shownLayout();
    const int position = cursor.position();
    if (position < 0 || position >= layout.carets.size())
        return false;
    const TextView::VerticalCaret here = layout.carets.at(position);
    const int last = int(layout.carets.size()) - 1;
    // The first and last position of the column the caret is in, or of another one.
    const auto nearestIn = [&](int column) {
        int best = -1;
        float distance = 0;
        for (int i = 0; i <= last; ++i) {
            if (layout.carets.at(i).column != column)
                continue;
            const float d = std::abs(layout.carets.at(i).y - here.y);
            if (best < 0 || d < distance) {
                best = i;
                distance = d;
            }
        }
        return best;
    };
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        cursor.movePosition(QTextCursor::PreviousCharacter, mode);
        setTextCursor(cursor);
        return true;
    case Qt::Key_Down:
        cursor.movePosition(QTextCursor::NextCharacter, mode);
        setTextCursor(cursor);
        return true;
    case Qt::Key_Left: // the next column lies to the left
        // Left of the last column there is nothing to enter, so the caret goes to the end of the
        // text; right of the first column it goes to the start.
        target = nearestIn(here.column + 1);
        if (target < 0)
            target = last;
        break;
    case Qt::Key_Right:
        target = here.column > 0 ? nearestIn(here.column - 1) : 0;
        if (target < 0)
            target = 0;
        break;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool home = event->key() == Qt::Key_Home;
        // Home keeps the first match and End overwrites it up to the last: with carets 4 to 9 in
        // the column, Home gives 4 and End gives 9.
        for (int i = 0; i <= last; ++i)
            if (layout.carets.at(i).column == here.column && (target < 0 || !home))
                target = i;
        break;
    }
    default:
        return false;
    }
    if (target < 0)
        return false;
    // The layout can include composition units that the document lacks, so the target is held
    // within the document's length.
    cursor.setPosition(std::clamp(target, 0, int(toPlainText().size())), mode);
    setTextCursor(cursor);
    return true;
}

void TextInputView::mousePressEvent(QMouseEvent* event)
{
    if (!isVertical() || event->button() != Qt::LeftButton) {
        QTextEdit::mousePressEvent(event);
        return;
    }
    // The composition is committed before the cursor is copied and the point measured, because the
    // commit changes the text that both depend on.
    unmarkText();
    setFocus(Qt::MouseFocusReason);
    QTextCursor cursor = textCursor();
    const int at = verticalIndexAt(event->position());
    cursor.setPosition(at, event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    m_selectingByMouse = true;
    event->accept();
}

void TextInputView::mouseMoveEvent(QMouseEvent* event)
{
    if (!isVertical()) {
        QTextEdit::mouseMoveEvent(event);
        return;
    }
    // Only a drag that began with a press in vertical text extends the selection; the anchor stays
    // where it is.
    if (m_selectingByMouse && (event->buttons() & Qt::LeftButton)) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(verticalIndexAt(event->position()), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    event->accept();
}

void TextInputView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isVertical()) {
        QTextEdit::mouseReleaseEvent(event);
        return;
    }
    m_selectingByMouse = false;
    event->accept();
}

void TextInputView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!isVertical()) {
        QTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(verticalIndexAt(event->position()));
    cursor.select(QTextCursor::WordUnderCursor);
    setTextCursor(cursor);
    event->accept();
}

// Cuts an insertion to the room left, in UTF-16 units, counting the replaced text as free. With
// room for 3 units and 5 inserted, the excess is 2 and 3 are kept, or 2 if the third is the first
// half of a surrogate pair.
QString TextInputView::limitedInsertion(const QString& inserted, int currentLength, int replaced)
{
    const int excess = currentLength + int(inserted.size()) - replaced - kMaxLength;
    if (excess <= 0)
        return inserted;
    int keep = int(inserted.size()) - excess;
    if (keep <= 0)
        return {};
    // Never half a surrogate pair.
    if (inserted.at(keep - 1).isHighSurrogate())
        --keep;
    return inserted.left(keep);
}

void TextInputView::insertText(const QString& text)
{
    QTextCursor cursor = textCursor();
    const int replaced = cursor.selectionEnd() - cursor.selectionStart();
    const QString fits = limitedInsertion(text, int(toPlainText().size()), replaced);
    // Returning before the cursor is used leaves the text and the selection as they were when
    // nothing fits.
    if (fits.isEmpty())
        return;
    cursor.insertText(fits);
    setTextCursor(cursor);
}

void TextInputView::unmarkText()
{
    if (m_preedit.isEmpty())
        return;
    // The text is copied and the member emptied before the input method is reset, so that a nested
    // call finds nothing to commit a second time. The empty event then takes the composition out
    // of QTextEdit's own display before the text is inserted.
    const QString pending = m_preedit;
    m_preedit.clear();
    // The composition ends in the input method as well, then its text is taken as typed.
    QGuiApplication::inputMethod()->reset();
    QInputMethodEvent clear;
    QTextEdit::inputMethodEvent(&clear);
    insertText(pending);
}

void TextInputView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // No tab goes into the text: the keys move on to the box's palette (the page's canvas
        // walks it), as Tab does everywhere else.
        event->accept();
        // The call names QWidget because QTextEdit's own version refuses to move the focus while
        // tabs do not change it. Shift+Tab and Backtab go backwards; with Ctrl or Alt the key is
        // swallowed and the focus stays.
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    const QString text = event->text();
    // Typed characters are taken here so that insertText() can apply the length limit, while Ctrl
    // and Meta combinations go on as shortcuts. Return and Enter are named because their text is a
    // control character, which isPrint() rejects.
    const bool printable = !text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        && (text.at(0).isPrint() || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    if (printable) {
        insertText(event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ? QStringLiteral("\n") : text);
        event->accept();
        return;
    }
    if (isVertical() && moveVertically(event)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TextInputView::inputMethodEvent(QInputMethodEvent* event)
{
    m_preedit = event->preeditString();
    const QString commit = event->commitString();
    // Without a commit string there is no new text to limit, so the event passes on unchanged.
    if (commit.isEmpty()) {
        QTextEdit::inputMethodEvent(event);
        if (isVertical())
            viewport()->update();
        return;
    }
    QTextCursor cursor = textCursor();
    // The composition itself is not in the document; the selection and the event's own
    // replacement make room.
    const int replaced = cursor.selectionEnd() - cursor.selectionStart() + std::max(0, event->replacementLength());
    // Only the commit string is shortened. The composition, its attributes and the replacement
    // range are passed on as they came, so QTextEdit still replaces the range the input method
    // asked for.
    const QString fits = limitedInsertion(commit, int(toPlainText().size()), replaced);
    QInputMethodEvent limited(event->preeditString(), event->attributes());
    limited.setCommitString(fits, event->replacementStart(), event->replacementLength());
    QTextEdit::inputMethodEvent(&limited);
    if (isVertical())
        viewport()->update();
}

bool TextInputView::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void TextInputView::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    QString text = source->text();
    // Tabs are dropped because the keyboard cannot enter them either; insertText() then applies
    // the length limit to the rest.
    text.remove(u'\t');
    insertText(text);
}

void TextInputView::focusOutEvent(QFocusEvent* event)
{
    // Committing first keeps the text that was still being composed when the focus goes.
    unmarkText();
    QTextEdit::focusOutEvent(event);
    if (isVertical())
        viewport()->update();
}

void TextInputView::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    // paintEvent() draws the vertical caret only while the widget has the focus, so a change of
    // focus needs a repaint.
    if (isVertical())
        viewport()->update();
}
