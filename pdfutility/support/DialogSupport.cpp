/*
 * Shows message boxes, runs dialogs modally and carries long work on a worker thread under a
 * progress window. Alerts and the progress window both go through runModal, which centres the
 * dialog and blocks in exec while events are still handled. During long work the two threads meet
 * in the progress window: the worker reads an atomic cancel flag and hands label and bar changes
 * to the window's thread. When the work ends, the worker queues the call that closes the window,
 * and the caller joins the thread before the window is destroyed.
 */
#include "pdfutility/support/DialogSupport.h"

#include "pdfutility/PdfUtilityFramework.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <thread>

namespace pdfdialog {

namespace {

void centre(QWidget* window, QWidget* parent)
{
    // Settles the size first, since the frame below is placed from window->size().
    window->adjustSize();
    QRect reference;
    if (parent)
        reference = parent->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        reference = screen->availableGeometry();
    QRect frame(QPoint(0, 0), window->size());
    frame.moveCenter(reference.center());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect visible = screen->availableGeometry();
        if (frame.right() > visible.right())
            frame.moveRight(visible.right());
        if (frame.bottom() > visible.bottom())
            frame.moveBottom(visible.bottom());
        // Left and top are clamped last, so a window larger than the screen keeps its top left
        // corner in view.
        frame.moveLeft(std::max(frame.left(), visible.left()));
        frame.moveTop(std::max(frame.top(), visible.top()));
    }
    window->move(frame.topLeft());
}

class ProgressWindow : public QDialog, public PDFSaveJobProgress {
public:
    ProgressWindow(QWidget* parent, int total, const QString& message)
        : QDialog(parent)
    {
        setWindowTitle(QStringLiteral(" "));
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        auto* layout = new QVBoxLayout(this);
        m_message1 = new QLabel(message, this);
        m_message1->setMinimumWidth(360);
        layout->addWidget(m_message1);
        m_indicator = new QProgressBar(this);
        // A range of 0 to 0 would turn the bar into Qt's busy indicator, so the maximum is at
        // least 1.
        m_indicator->setRange(0, std::max(total, 1));
        m_indicator->setValue(0);
        m_indicator->setVisible(total > 1);
        layout->addWidget(m_indicator);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        m_cancel = new QPushButton(pdfutilityframework::localizedString(QStringLiteral("IDS_CANCEL")), this);
        connect(m_cancel, &QPushButton::clicked, this, [this] { m_canceled = true; });
        buttons->addWidget(m_cancel);
        layout->addLayout(buttons);
    }
    bool canceled() const override { return m_canceled.load(); }
    void incrementIndicator() override
    {
        // The worker waits here until the window's thread has moved the bar. Call it from another
        // thread while that loop runs; on the window's own thread a blocking connection deadlocks.
        QMetaObject::invokeMethod(this, [this] { m_indicator->setValue(m_indicator->value() + 1); },
                                  Qt::BlockingQueuedConnection);
    }
    void setMessage1(const QString& message) override
    {
        QMetaObject::invokeMethod(this, [this, message] { m_message1->setText(message); }, Qt::BlockingQueuedConnection);
    }
    // The close box is Cancel; the window closes only when the work has returned.
    void reject() override { m_canceled = true; }
    // Calls QDialog::done itself, because reject only sets the flag and leaves the window open.
    void finish() { QDialog::done(0); }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLabel* m_message1 = nullptr;
    QProgressBar* m_indicator = nullptr;
    QPushButton* m_cancel = nullptr;
    std::atomic<bool> m_canceled{false};
};

} // namespace

int showMessage(const QString& text, const QString& defaultButton, const QString& alternateButton, int iconType,
                QWidget* parent)
{
    QMessageBox::Icon icon = QMessageBox::Warning;
    if (iconType == kIconCritical)
        icon = QMessageBox::Critical;
    else if (iconType == kIconInformational)
        icon = QMessageBox::Information;
    else if (iconType != kIconWarning)
        return -2;
    QMessageBox box(icon, QStringLiteral(" "), text, QMessageBox::NoButton, parent);
    // Keeps a text that contains < or & from being read as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* first = box.addButton(defaultButton.isNull() ? QStringLiteral("OK") : defaultButton,
                                       QMessageBox::AcceptRole);
    QPushButton* second = alternateButton.isNull() ? nullptr : box.addButton(alternateButton, QMessageBox::RejectRole);
    box.setDefaultButton(first);
    box.setObjectName(QStringLiteral("PDFUtilityAlert"));
    runModal(&box, parent, true);
    if (second && box.clickedButton() == second)
        return 0;
    return 1;
}

int runModal(QDialog* dialog, QWidget* parent, bool centering)
{
    if (!dialog)
        return 0;
    if (centering)
        centre(dialog, parent);
    dialog->setWindowModality(Qt::ApplicationModal);
    const int result = dialog->exec();
    dialog->hide();
    return result;
}

void runWithProgress(QWidget* parent, int total, const QString& message,
                     const std::function<void(PDFSaveJobProgress* progress)>& work)
{
    ProgressWindow window(parent, total, message);
    window.setObjectName(QStringLiteral("PDFUtilityProgress"));
    std::thread worker;
    // The work starts once the window runs modally, so it can never end the loop before it.
    QTimer::singleShot(0, &window, [&] {
        worker = std::thread([&] {
            // An exception that leaves a thread's function ends the program, so it is caught and
            // logged here, and the window still closes.
            try {
                work(&window);
            } catch (const std::exception& e) {
                qWarning("save job failed: %s", e.what());
            } catch (...) {
                qWarning("save job failed");
            }
            // Queued, because the dialog must be closed on its own thread. By now the work has
            // returned or thrown, so none of its blocking calls is left waiting on an ended loop.
            QMetaObject::invokeMethod(&window, [&window] { window.finish(); }, Qt::QueuedConnection);
        });
    });
    runModal(&window, parent, true);
    if (worker.joinable())
        worker.join();
}

} // namespace pdfdialog
