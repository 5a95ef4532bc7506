#include "editor/objects/TextInputView.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

TextInputView::TextInputView(QWidget* parent)
    : QTextEdit(parent)
{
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
}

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
    if (fits.isEmpty())
        return;
    cursor.insertText(fits);
    setTextCursor(cursor);
}

void TextInputView::unmarkText()
{
    if (m_preedit.isEmpty())
        return;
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
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        && (text.at(0).isPrint() || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    if (printable) {
        insertText(event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ? QStringLiteral("\n") : text);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TextInputView::inputMethodEvent(QInputMethodEvent* event)
{
    m_preedit = event->preeditString();
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    QTextCursor cursor = textCursor();
    // The composition itself is not in the document; the selection and the event's own
    // replacement make room.
    const int replaced = cursor.selectionEnd() - cursor.selectionStart() + std::max(0, event->replacementLength());
    const QString fits = limitedInsertion(commit, int(toPlainText().size()), replaced);
    QInputMethodEvent limited(event->preeditString(), event->attributes());
    limited.setCommitString(fits, event->replacementStart(), event->replacementLength());
    QTextEdit::inputMethodEvent(&limited);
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
    text.remove(u'\t');
    insertText(text);
}

void TextInputView::focusOutEvent(QFocusEvent* event)
{
    unmarkText();
    QTextEdit::focusOutEvent(event);
}
