/*
 * Builds a window with a label once and refits both whenever a text is set. The order of calls
 * matters: margins and stretch take effect at the next setTooltip, and setWidth must come before
 * it to decide where lines break. As setTooltip shrinks the window to its text, a later text
 * breaks at that narrower width unless setWidth is called again.
 */
#include "common/ui/GXTooltipWindowController.h"

#include "common/ui/InterfaceFont.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace {
constexpr qreal kUnbounded = 1.0e6;
}

GXTooltipWindowController::GXTooltipWindowController()
    : m_window(std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                                      | Qt::WindowDoesNotAcceptFocus))
{
    m_window->setObjectName(QStringLiteral("GXTooltipWindow"));
    // Showing the tool-tip leaves the user's current window active.
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, QColor(249, 249, 195));
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);
    m_window->setWindowOpacity(1.0);
    m_window->setGeometry(0, 0, 0, 0);

    // The window is the label's parent and deletes it, so the raw pointer is valid as long as the
    // window.
    m_textField = new QLabel(m_window.get());
    m_textField->setObjectName(QStringLiteral("textField"));
    // Markup is shown literally, which matches the plain-text measuring in setTooltip.
    m_textField->setTextFormat(Qt::PlainText);
    m_textField->setAutoFillBackground(false);
    m_textField->setFont(interfaceFont(15));
    QPalette text = m_textField->palette();
    text.setColor(QPalette::WindowText, Qt::black);
    m_textField->setPalette(text);
}

// Defined here because the unique_ptr needs the complete QWidget type to delete the window.
GXTooltipWindowController::~GXTooltipWindowController()
{
    if (m_window)
        m_window->close();
}

void GXTooltipWindowController::setTooltip(const QString& text)
{
    m_textField->setText(text);
    QSizeF size;
    if (m_stretch) {
        // Broken at the window's current width; a window without width does not break lines.
        const qreal width = m_window->width() > 0 ? m_window->width() : kUnbounded;
        m_textField->setWordWrap(true);
        const QRectF bounds = QFontMetricsF(m_textField->font())
                                  .boundingRect(QRectF(0, 0, width, kUnbounded), Qt::TextWordWrap | Qt::AlignLeft, text);
        // Rounded up, so that a fraction of a pixel does not cut off the text.
        size = QSizeF(std::ceil(bounds.width()), std::ceil(bounds.height()));
    } else {
        m_textField->setWordWrap(false);
        m_textField->adjustSize();
        size = m_textField->size();
    }
    // With a text height of 18, a top margin of 5 and a bottom margin of 1, the height is 24 and y
    // is 1: the top margin ends up below the text.
    const int height = int(std::ceil(size.height() + m_topMargin + m_bottomMargin));
    // The text stands `topMargin` above the window's bottom edge, as with a bottom-left origin.
    const int y = int(std::lround(height - m_topMargin - size.height()));
    m_textField->setGeometry(0, y, int(size.width()), int(size.height()));
    m_window->resize(int(size.width()), height);
}

void GXTooltipWindowController::showTooltip(const QPoint& point)
{
    m_window->move(point);
    if (!m_window->isVisible())
        m_window->show();
}

void GXTooltipWindowController::setWidth(double width)
{
    m_window->resize(int(std::lround(width)), m_window->height());
}
