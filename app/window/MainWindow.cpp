#include "app/window/MainWindow.h"

#include "app/window/MainWindowFrame.h"

#include "catalog/db/CORVEXHelper.h"
#include "controls/text/GXTextField.h"
#include "controls/text/GXTextViewObserverDelegate.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QAbstractButton>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

namespace {

bool isDragMove(QEvent* event)
{
    if (event->type() != QEvent::MouseMove)
        return false;
    const auto buttons = static_cast<QMouseEvent*>(event)->buttons();
    return buttons & (Qt::LeftButton | Qt::RightButton);
}

// Button events of the left and right buttons only: the others leave the registration alone.
bool isMainButton(QEvent* event)
{
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    return button == Qt::LeftButton || button == Qt::RightButton;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setAttribute(Qt::WA_TranslucentBackground, false);
    resize(kNibWidth, kNibHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(MainWindowFrame::centred(geometry(), screen->availableGeometry()).topLeft());
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::focusChanged);
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
}

CORVEXHelper* MainWindow::catalog() const
{
    return m_hasCatalog ? m_catalog : CORVEXHelper::existingInstance();
}

void MainWindow::setWindowRect(const QRect& saved)
{
    QList<MainWindowFrame::Screen> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.append({ primary->geometry(), primary->availableGeometry() });
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.append({ screen->geometry(), screen->availableGeometry() });
    }
    const MainWindowFrame::Result result
        = MainWindowFrame::frameForSavedRect(saved, screens, QSize(kNibWidth, kNibHeight));
    QRect frame = result.frame;
    if (result.centre && primary)
        frame = MainWindowFrame::centred(frame, primary->availableGeometry());
    const QScreen* shownOn = QGuiApplication::screenAt(frame.center());
    if (!shownOn)
        shownOn = primary;
    // A frame the screen cannot show whole goes inside its visible part, the window manager's
    // title bar included.
    if (shownOn && !shownOn->availableGeometry().contains(frame))
        frame = MainWindowFrame::fitted(frame, shownOn->availableGeometry().adjusted(0, kTitleBarAllowance, 0, 0));
    setGeometry(frame);
    // Held in place during the start (the splash) at this frame, not where it was made.
    m_fixedPosition = pos();
}

bool MainWindow::keysLeftByTheStart(const QWidget* widget)
{
    // A button of the Tab round, or a view stack that took them as it was made; not a field,
    // a page or the photos a screen gave them to.
    return widget && (qobject_cast<const QAbstractButton*>(widget) || widget->inherits("GXStackViewBase"));
}

void MainWindow::giveKeysToTreeUnlessChosen()
{
    QWidget* focus = focusWidget();
    if (focus && focus->isVisible()
        && (m_personActed ? !qobject_cast<QAbstractButton*>(focus) : !keysLeftByTheStart(focus)))
        return;
    auto* outline = findChild<QWidget*>(QStringLiteral("oOutlineView"));
    if (outline && outline->isVisible() && outline->isEnabled()) {
        outline->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The tree is not up yet (a loaded start): asked again shortly, until a person acts.
    if (!m_personActed && m_treeKeyTries++ < 100)
        QTimer::singleShot(100, this, [this] {
            if (!m_personActed)
                giveKeysToTreeUnlessChosen();
        });
}

void MainWindow::setMovable(bool movable)
{
    m_movable = movable;
    m_fixedPosition = pos();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The window manager moves the window; it is put back while it is fixed in place.
    if (!m_movable && pos() != m_fixedPosition)
        move(m_fixedPosition);
}

void MainWindow::userActivity(QEvent* event)
{
    CORVEXHelper* helper = catalog();
    if (!helper)
        return;
    if (isDragMove(event)) {
        helper->forceStopRegisteringInfinityEntrustIntervalTimer();
        m_stopBackgroundRegistering = true;
        return;
    }
    bool counts = false;
    bool endsDrag = false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        counts = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        counts = isMainButton(event);
        break;
    case QEvent::MouseButtonRelease:
        counts = endsDrag = isMainButton(event);
        break;
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
        counts = endsDrag = true;
        break;
    default:
        break;
    }
    if (!counts)
        return;
    if (m_stopBackgroundRegistering) {
        // A key press during a drag leaves the drag's postponement in place.
        if (!endsDrag)
            return;
        m_stopBackgroundRegistering = false;
    }
    helper->forceStopRegisteringEntrustIntervalTimer(5);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this)
        return false;
    // The keys sent elsewhere by no act of a person here (the window's activation, a view of the
    // start taking them, the widget that had them hidden) go back to the tree until one acts.
    if (event->type() == QEvent::FocusIn && !m_personActed && keysLeftByTheStart(widget)) {
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason && m_treeKeyTries++ < 100)
            QTimer::singleShot(0, this, [this] {
                if (!m_personActed)
                    giveKeysToTreeUnlessChosen();
            });
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::Leave:
        break;
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return m_isIgnoreMouseEvent;
    default:
        return false;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
        m_personActed = true;
    userActivity(event);
    if (!m_isIgnoreMouseEvent)
        return false;
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && QGuiApplication::applicationState() != Qt::ApplicationActive) {
        raise();
        activateWindow();
    }
    return true;
}

bool MainWindow::event(QEvent* event)
{
    // Losing main status ends editing, so that a half-typed name is committed.
    if (event->type() == QEvent::WindowDeactivate)
        endEditingFor(nullptr);
    // Until a person has pressed a key or clicked here, each activation (a loaded machine may
    // bring the first one late, after the start gave the tree the keys) leaves them on the tree
    // rather than on the first button of the Tab round.
    if (event->type() == QEvent::WindowActivate && !m_personActed)
        QTimer::singleShot(0, this, [this] {
            if (!m_personActed)
                giveKeysToTreeUnlessChosen();
        });
    return QMainWindow::event(event);
}

bool MainWindow::isEditableTextField(QWidget* widget) const
{
    if (!widget || widget->window() != this)
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    return false;
}

void MainWindow::fieldEditorForObject(QWidget* object)
{
    // One editing period holds exactly one pause, which endEditingFor lifts.
    if (!m_fieldEditing) {
        m_fieldEditing = true;
        if (CORVEXHelper* helper = catalog())
            helper->stopBackgroundRegistering();
    }
    m_editedField = object;
    if (object)
        GXTextField::observeEndEditing(object);
}

void MainWindow::endEditingFor(QWidget* object)
{
    if (m_endingEditing)
        return;
    m_endingEditing = true;
    if (m_fieldEditing) {
        if (CORVEXHelper* helper = catalog())
            helper->startBackgroundRegistering();
        m_fieldEditing = false;
    }
    QWidget* field = object ? object : m_editedField.data();
    auto* responder = dynamic_cast<GXMainWindowEditingResponder*>(field);
    if (field && (!responder || responder->mainWindowWillEndEditing())) {
        m_editedField = nullptr;
        if (auto* textField = qobject_cast<GXTextField*>(field))
            textField->endEditing();
        else if (field->hasFocus())
            field->clearFocus();
    }
    if (responder)
        responder->mainWindowDidEndEditing();
    m_endingEditing = false;
}

void MainWindow::focusChanged(QWidget* old, QWidget* now)
{
    if (isEditableTextField(now)) {
        fieldEditorForObject(now);
        return;
    }
    if (old && old == m_editedField.data())
        endEditingFor(old);
}
