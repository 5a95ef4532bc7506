/*
 * Links a well to the colour dialog that all wells share. Activating a well records it in
 * g_activeWell and loads its colour into the dialog; from then on a change in the dialog goes
 * through setColor, which repaints and emits colorChanged. Deactivating clears the link, and the
 * dialog may stay open with no well to feed.
 */
#include "controls/hud/GXColorWell.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Guarded pointers: they turn null when the well or the dialog is destroyed, so the tests below
// hold.
QPointer<GXColorWell> g_activeWell;
QPointer<QColorDialog> g_dialog;

} // namespace

GXColorWell::GXColorWell(QWidget* parent)
    : QWidget(parent)
    , m_cell(std::make_unique<GXColorWellCell>())
{
    setMouseTracking(true);
    // Reached by Tab; Space opens and closes the colours as a click does.
    setFocusPolicy(Qt::TabFocus);
    m_cell->setEnabled(isEnabled());
}

GXColorWell::~GXColorWell()
{
    // deactivate uses m_cell, which still exists here because members are destroyed after the
    // destructor's body.
    if (g_activeWell == this)
        deactivate();
}

QColorDialog* GXColorWell::sharedColorDialog()
{
    if (!g_dialog) {
        g_dialog = new QColorDialog;
        g_dialog->setOption(QColorDialog::ShowAlphaChannel);
        g_dialog->setOption(QColorDialog::NoButtons);
        g_dialog->setWindowTitle(QObject::tr("Colors"));
        g_dialog->setModal(false);
        QObject::connect(g_dialog, &QColorDialog::currentColorChanged, g_dialog, [](const QColor& color) {
            if (g_activeWell)
                g_activeWell->setColor(color);
        });
        // Closing the dialog unlinks the well.
        QObject::connect(g_dialog, &QColorDialog::finished, g_dialog, [] {
            if (g_activeWell)
                g_activeWell->deactivate();
        });
    }
    return g_dialog;
}

GXColorWell* GXColorWell::activeWell()
{
    return g_activeWell;
}

void GXColorWell::closeSharedColorDialog()
{
    // hide() does not emit finished, so the well has to be unlinked explicitly.
    if (g_activeWell)
        g_activeWell->deactivate();
    if (g_dialog)
        g_dialog->hide();
}

void GXColorWell::setColor(const QColor& color)
{
    // QColor compares the colour model too, so the same shade in HSV and in RGB counts as a
    // change.
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged(color);
}

void GXColorWell::setColorWellCell(std::unique_ptr<GXColorWellCell> cell)
{
    // Null puts in a plain cell, so m_cell is never null.
    m_cell = cell ? std::move(cell) : std::make_unique<GXColorWellCell>();
    m_cell->setEnabled(isEnabled());
    update();
}

void GXColorWell::activate(bool exclusive)
{
    if (exclusive && g_activeWell && g_activeWell != this)
        g_activeWell->deactivate();
    g_activeWell = this;
    m_active = true;
    QColorDialog* dialog = sharedColorDialog();
    {
        // g_activeWell already points here, so an unblocked setCurrentColor could come back
        // through setColor and emit colorChanged without a choice by the user.
        const QSignalBlocker quiet(dialog);
        dialog->setCurrentColor(m_color);
    }
    dialog->show();
    dialog->raise();
    m_cell->setBColorPanelActive(true);
    update();
}

void GXColorWell::deactivate()
{
    m_active = false;
    // A well that another has replaced must not drop the newer link.
    if (g_activeWell == this)
        g_activeWell = nullptr;
    // A well whose window is gone takes the dialog with it.
    if (g_dialog && (!window() || !window()->isVisible()))
        g_dialog->hide();
    m_cell->setBColorPanelActive(false);
    update();
}

void GXColorWell::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
    m_cell->setEnabled(enabled);
    update();
}

void GXColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // m_color is the master copy: a colour set directly on the cell is overwritten at each paint.
    m_cell->setCellColor(m_color);
    m_cell->setEnabled(isEnabled());
    m_cell->drawWithFrame(painter, QRectF(rect()));
}

void GXColorWell::enterEvent(QEnterEvent*)
{
    m_cell->setCellState(2);
    update();
}

void GXColorWell::leaveEvent(QEvent*)
{
    m_cell->setCellState(0);
    update();
}

void GXColorWell::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the pressed widget even when the pointer has left it; dragging off
    // before letting go cancels the click.
    if (event->button() != Qt::LeftButton || !isEnabled() || !rect().contains(event->position().toPoint()))
        return;
    if (m_active)
        deactivate();
    else
        activate(true);
}

void GXColorWell::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier || !isEnabled()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_active)
        deactivate();
    else
        activate(true);
}

void GXColorWell::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // QWidget::setEnabled is not virtual, so calls through a QWidget pointer, and the disabling of
    // a parent, are picked up here.
    if (event->type() == QEvent::EnabledChange) {
        m_cell->setEnabled(isEnabled());
        update();
    }
}
