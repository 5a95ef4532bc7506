// The message table and the alerts: the table's rows, the errno map, what is and is not
// shown, the button codes from the main thread and from a worker thread, and centring.
#include "ModalHelper.h"

#include "common/ui/AlertPanel.h"
#include "common/ui/MessageUtility.h"
#include "common/ui/ModalWindowController.h"
#include "common/util/GXHelper.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace {

// What an alert looked like while it was open. The values are copied out because the test reads
// them after the modal call has returned.
struct Seen {
    int buttons = 0;
    QString message;
    QString defaultTitle;
    QString alternateTitle;
    int iconType = -1;
    QString windowTitle;
    bool onMainThread = false;
    QRect geometry;
    QWindow* belongsTo = nullptr; // the window the window system keeps it above
};

// Pairs the record with the watch that fills it; the arrow operator lets a test read the record
// directly, as in first->buttons.
struct Answer {
    std::shared_ptr<Seen> seen;
    modalhelper::ModalWatch watch;
    const Seen* operator->() const { return seen.get(); }
};

// Records the next alert and presses the button `pick` (1 default, 0 alternate, -1 other).
Answer answerNextAlert(int pick)
{
    // Shared between the handler and the returned Answer, so the record outlives whichever of them
    // goes first.
    auto seen = std::make_shared<Seen>();
    auto watch = modalhelper::whenModal([seen, pick](QWidget* modal) {
        auto* panel = dynamic_cast<AlertPanel*>(modal);
        ASSERT_NE(panel, nullptr);
        seen->buttons = int(panel->findChildren<QPushButton*>().size());
        seen->message = panel->messageLabel()->text();
        seen->defaultTitle = panel->defaultButton()->text();
        // A panel with one button has no alternate button, and its title then stays empty.
        seen->alternateTitle = panel->alternateButton() ? panel->alternateButton()->text() : QString();
        seen->iconType = panel->iconType();
        seen->windowTitle = panel->windowTitle();
        seen->onMainThread = QThread::currentThread() == qApp->thread();
        seen->geometry = panel->frameGeometry();
        seen->belongsTo = panel->windowHandle() ? panel->windowHandle()->transientParent() : nullptr;
        // The click comes last because it ends the modal loop: the panel has to be read before it.
        // Asking for a button the panel lacks fails the assertion, and nothing is clicked.
        QPushButton* button = pick == 1 ? panel->defaultButton() : pick == 0 ? panel->alternateButton() : panel->otherButton();
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    });
    return Answer { seen, std::move(watch) };
}

} // namespace

// Pins the table's size, a few rows by position, and the rule that ties a row's icon to its
// identifier.
TEST(MessageTable, RowsAndErrnoMap)
{
    const QList<MessageInfo>& table = MessageUtility::messageInfoList();
    ASSERT_EQ(table.size(), 23);
    EXPECT_EQ(table.first().messageID(), qint32(0x80000001));
    EXPECT_EQ(table.at(12).messageKey(), QStringLiteral("FailedToLoad"));
    EXPECT_EQ(table.last().messageKey(), QStringLiteral("DiraVude_00202"));
    for (const MessageInfo& row : table) {
        // Made unsigned before the shift, so that no sign bits come in: 0x80000001 gives 0x8 and
        // icon 1, 0x40000005 gives 0x4 and icon 0.
        const quint32 top = quint32(row.messageID()) >> 28;
        EXPECT_EQ(row.iconType(), top == 0x8 ? 1 : 0) << row.messageKey().toStdString();
        // Just these two rows are questions with button type 2; a new question in the table has to
        // be added here too.
        const bool question = row.messageID() == 0x40000005 || row.messageID() == 0x4000000D;
        EXPECT_EQ(row.buttonType(), question ? 2 : 0) << row.messageKey().toStdString();
        EXPECT_NE(row.messageID(), MessageUtility::kNoMessage);
    }
    struct Case {
        int error;
        quint32 id;
    };
    // EDQUOT and ENAMETOOLONG are given by name because their numbers differ between platforms;
    // the plain numbers beside them must map the same way wherever the test runs.
    for (const Case& c : { Case { 0, 0x80000000 }, Case { 2, 0x4000000F }, Case { 12, 0x80000002 }, Case { 27, 0x80000004 },
                           Case { 28, 0x80000004 }, Case { 69, 0x80000004 }, Case { EDQUOT, 0x80000004 },
                           Case { 63, 0x4000000B }, Case { ENAMETOOLONG, 0x4000000B }, Case { 13, 0x40000009 },
                           Case { 5, 0x40000009 } }) {
        EXPECT_EQ(MessageUtility::messageIDFromSysErrno(c.error), qint32(c.id)) << c.error;
    }
}

// Each call here has to return without a modal loop, and the result tells why: 0 when there is no
// message, kNotInTable for an unknown identifier, kNothingShown for an icon type just outside 0 to
// 2.
TEST(Alerts, ShowNothingForNoMessageAnUnknownIdentifierOrAnUnusableIcon)
{
    bool appeared = false;
    // Closes an alert that appears against expectation, so that the test can go on to report it
    // rather than wait in the modal loop.
    auto watch = modalhelper::whenModal([&](QWidget* modal) {
        appeared = true;
        modal->close();
    });
    EXPECT_EQ(MessageUtility::showMessageWithID(MessageUtility::kNoMessage, nullptr), 0);
    EXPECT_EQ(MessageUtility::showMessageWithSysErrno(0, nullptr), 0);
    EXPECT_EQ(MessageUtility::showMessageWithID(qint32(0x40100001), nullptr), MessageUtility::kNotInTable);
    EXPECT_EQ(MessageUtility::showMessage("x", "OK", QString(), QString(), 3, nullptr), MessageUtility::kNothingShown);
    EXPECT_EQ(MessageUtility::showMessage("x", "OK", QString(), QString(), -1, nullptr), MessageUtility::kNothingShown);
    // Gives an alert that was merely queued the chance to appear before the flag is checked.
    QApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_FALSE(appeared);
}

TEST(Alerts, QuestionsAnswerOneForTheFirstButtonAndZeroForTheSecond)
{
    // Set up before the call, which does not return until the alert has been answered.
    auto first = answerNextAlert(1);
    EXPECT_EQ(MessageUtility::showMessageWithID(qint32(0x40000005), nullptr), 1);
    EXPECT_EQ(first->buttons, 2);
    EXPECT_EQ(first->message, QStringLiteral("Do you want to delete the selected items?")) << "the framework's text";
    EXPECT_EQ(first->defaultTitle, QStringLiteral("Yes"));
    EXPECT_EQ(first->alternateTitle, QStringLiteral("No"));
    EXPECT_EQ(first->iconType, 0);
    // Named in the window's title (a task bar, a window list, a screen reader read it).
    EXPECT_FALSE(first->windowTitle.trimmed().isEmpty());
    EXPECT_EQ(first->windowTitle, QGuiApplication::applicationDisplayName() + QStringLiteral(" Alert"));

    auto second = answerNextAlert(0);
    EXPECT_EQ(MessageUtility::showMessageWithID(qint32(0x4000000D), nullptr), 0);
    EXPECT_EQ(second->buttons, 2);

    auto stop = answerNextAlert(1);
    // Traced through the map and the table: errno 28 becomes 0x80000004, whose top digit 8 means
    // icon 1, and button type 0 shows a single OK button that answers 1.
    EXPECT_EQ(MessageUtility::showMessageWithSysErrno(28, nullptr), 1);
    EXPECT_EQ(stop->buttons, 1);
    EXPECT_EQ(stop->iconType, 1) << "no space is critical";
    EXPECT_EQ(stop->defaultTitle, QStringLiteral("OK"));

    // The third button answers -1, which completes the codes 1, 0 and -1 for default, alternate
    // and other.
    auto three = answerNextAlert(-1);
    EXPECT_EQ(MessageUtility::showMessage("Three", "A", "B", "C", 2, nullptr), -1);
    EXPECT_EQ(three->buttons, 3);
    EXPECT_EQ(three->iconType, 2);
}

TEST(Alerts, TextIsShownLiterallyAndEscapeOnAOneButtonPanelAnswersOne)
{
    // Holds placeholders of printf, of Cocoa formats and of QString::arg; any formatting step on
    // the way to the label would change the text.
    const QString text = QStringLiteral("100% done: %d %@ %1");
    auto seen = std::make_shared<Seen>();
    auto watch = modalhelper::whenModal([seen](QWidget* modal) {
        auto* panel = dynamic_cast<AlertPanel*>(modal);
        ASSERT_NE(panel, nullptr);
        seen->message = panel->messageLabel()->text();
        seen->defaultTitle = panel->defaultButton()->text();
        // The only way out offered here is the key, so the result 1 below shows that Escape counts
        // as the single button.
        QTest::keyClick(panel, Qt::Key_Escape);
    });
    EXPECT_EQ(MessageUtility::showMessage(text, QString(), QString(), QString(), 0, nullptr), 1);
    EXPECT_EQ(seen->message, text);
    EXPECT_EQ(seen->defaultTitle, QStringLiteral("OK")) << "no default title gives the standard button";
}

TEST(Alerts, FromAWorkerThreadTheAlertRunsOnTheMainThreadAndTheWorkerWaits)
{
    // Starts at a value no button gives, so that the 0 expected below can only come from the
    // alert.
    std::atomic<int> answer { 99 };
    std::atomic<bool> done { false };
    bool attachedWhileWaiting = false;
    auto seen = std::make_shared<Seen>();
    auto watch = modalhelper::whenModal([&, seen](QWidget* modal) {
        // Read inside the handler, the one moment when the worker is sure to be waiting on the
        // main thread.
        attachedWhileWaiting = GXHelper::isMainThreadAttachedFromWorkerThread();
        auto* panel = dynamic_cast<AlertPanel*>(modal);
        ASSERT_NE(panel, nullptr);
        seen->onMainThread = QThread::currentThread() == qApp->thread();
        seen->buttons = int(panel->findChildren<QPushButton*>().size());
        QTest::mouseClick(panel->alternateButton(), Qt::LeftButton);
    });
    std::thread worker([&] {
        answer = MessageUtility::showMessageWithID(qint32(0x40000005), nullptr);
        // Set after the answer is stored, so whoever sees it true also finds the answer in place.
        done = true;
    });
    // The main thread has to process events here, as the alert runs on it. Joining the worker
    // first would block both threads: the worker waits for an alert that could not open.
    EXPECT_TRUE(modalhelper::pumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(answer.load(), 0);
    EXPECT_TRUE(seen->onMainThread);
    EXPECT_EQ(seen->buttons, 2);
    EXPECT_TRUE(attachedWhileWaiting) << "the waiting worker counts itself";
    // Once the worker has its answer it must no longer count as attached, or later callers would
    // be misled.
    EXPECT_FALSE(GXHelper::isMainThreadAttachedFromWorkerThread());
}

TEST(Alerts, CentredOverTheParentOrTheMainWindowOrTheScreen)
{
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    // Has to come before the main window is shown, as the alert would be centred over that window
    // instead of the screen.
    auto alone = answerNextAlert(1);
    MessageUtility::showMessage("alone", "OK", QString(), QString(), 0, nullptr);
    // One pixel of tolerance, because halving odd and even sizes rounds the centres differently.
    EXPECT_LE(std::abs(alone->geometry.center().x() - visible.center().x()), 1);
    EXPECT_LE(std::abs(alone->geometry.center().y() - visible.center().y()), 1);

    QMainWindow main;
    // The two windows are placed so that their centres lie far apart, at about (290, 260) and
    // (510, 300); an alert centred over the wrong one misses by far more than the tolerance.
    main.setGeometry(40, 60, 500, 400);
    main.show();
    QWidget parent;
    parent.setGeometry(300, 150, 420, 300);
    parent.show();
    auto overParent = answerNextAlert(1);
    MessageUtility::showMessage("parent", "OK", QString(), QString(), 0, &parent);
    EXPECT_LE(std::abs(overParent->geometry.center().x() - parent.frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(overParent->geometry.center().y() - parent.frameGeometry().center().y()), 1);
    auto overMain = answerNextAlert(1);
    MessageUtility::showMessage("main", "OK", QString(), QString(), 0, nullptr);
    EXPECT_LE(std::abs(overMain->geometry.center().x() - main.frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(overMain->geometry.center().y() - main.frameGeometry().center().y()), 1);
}

// An alert belongs to its parent's window, or else to the main window, so that the window
// system never puts it behind them (a maximised main window covered it).
TEST(Alerts, BelongToTheParentsWindowOrTheMainWindow)
{
    QMainWindow main;
    main.show();
    QWidget window;
    auto* inside = new QWidget(&window);
    window.show();
    struct Case {
        QWidget* parent;
        QWidget* owner;
    };
    // A child widget has to resolve to the window around it, a window to itself, and no parent to
    // the visible main window.
    for (const Case& c : { Case { inside, &window }, Case { &window, &window }, Case { nullptr, &main } }) {
        auto answer = answerNextAlert(1);
        MessageUtility::showMessage("over", "OK", QString(), QString(), 0, c.parent);
        // Checked first: if no alert had appeared, the owner compared next would be the record's
        // initial null.
        ASSERT_TRUE(answer.watch.fired());
        EXPECT_EQ(answer->belongsTo, c.owner->windowHandle());
    }
}

TEST(Centring, KeepsTheWindowOnTheVisibleFrameWithLeftAndBottomWinning)
{
    // Spans x 0 to 800 and y 30 to 600; the top strip of 30 stands outside the visible frame.
    const QRect visible(0, 30, 800, 570);
    struct Case {
        QRect reference;
        QSize size;
        QRect expected;
        const char* what;
    };
    // The fourth case, traced: the reference's centre is (-200, 650), so a 200 by 200 window
    // starts at (-300, 550). Its left edge moves to 0, and its bottom at 750 moves up to 600,
    // which puts the top at 400. In the last case the top is first pushed down to 30, then the
    // bottom rule lifts it to -300.
    for (const Case& c : {
             Case { QRect(100, 100, 400, 300), QSize(200, 100), QRect(200, 200, 200, 100), "centred" },
             Case { QRect(700, 100, 400, 300), QSize(300, 100), QRect(500, 200, 300, 100), "pushed in from the right" },
             Case { QRect(0, -200, 400, 200), QSize(200, 100), QRect(100, 30, 200, 100), "pushed down from the top" },
             Case { QRect(-300, 500, 200, 300), QSize(200, 200), QRect(0, 400, 200, 200), "left and bottom" },
             Case { QRect(0, 0, 800, 600), QSize(1000, 900), QRect(0, -300, 1000, 900), "larger than the screen" },
         }) {
        const QRect frame = ModalWindowController::centeredFrame(c.reference, c.size, visible);
        EXPECT_EQ(frame, c.expected) << c.what;
    }
    // The oversized case again, stated as edges: -300 + 900 and 30 + 570 both give 600, while the
    // top runs off the frame.
    const QRect big = ModalWindowController::centeredFrame(QRect(0, 0, 800, 600), QSize(1000, 900), visible);
    EXPECT_EQ(big.left(), visible.left());
    EXPECT_EQ(big.y() + big.height(), visible.y() + visible.height()) << "the bottom edge on the visible bottom";
}

// Covers stops that arrive late or with no loop running. Each loop ends with its own code, so a
// result of another number shows which stray request was taken.
TEST(ModalLoop, AStopQueuedFromAnotherThreadEndsOnlyTheLoopItWasSentTo)
{
    ModalWindowController controller;
    controller.setWindow(std::make_unique<QDialog>());
    // While the first loop runs, a worker asks for an abort that is still queued when the
    // main thread ends that loop itself; the second loop must not take the abort for its own.
    auto watch = modalhelper::whenModal([&](QWidget*) {
        std::thread([&] { controller.abortModal(); }).join();
        // The worker has been joined, so its abort is already sent, but the main thread is still
        // in this handler and has not handled it. This direct stop therefore decides the result, 3
        // and not kModalResponseAbort.
        controller.stopModalWithCode(3);
    });
    controller.showWindow();
    EXPECT_EQ(controller.resultCode(), 3);

    // If the leftover abort reached this loop, the result would be -1001 instead of 4.
    auto second = modalhelper::whenModal([&](QWidget*) { controller.stopModalWithCode(4); });
    controller.showWindow();
    EXPECT_EQ(controller.resultCode(), 4);

    // Sent from another thread with no loop running, a stop does nothing to the next loop.
    std::thread([&] { controller.stopModalWithCode(9); }).join();
    // A code of 9 here would mean that the stop sent between the loops had been kept for the next
    // one.
    auto third = modalhelper::whenModal([&](QWidget*) { controller.stopModalWithCode(5); });
    controller.showWindow();
    EXPECT_EQ(controller.resultCode(), 5);
}

// Return takes the default button of a question, and the safe (alternate) one of a question
// whose default destroys something; a click on either still answers as that button.
TEST(Alerts, ReturnTakesTheSafeAnswerOfADestructiveQuestion)
{
    {
        // Alerts are answered by the Return key alone in this block and the next two, so the
        // result shows which button the key was bound to.
        auto watch = modalhelper::returnAtNextModal();
        EXPECT_EQ(MessageUtility::showMessage("Go on?", "Yes", "No", QString(), 0, nullptr), 1);
    }
    {
        auto watch = modalhelper::returnAtNextModal();
        EXPECT_EQ(MessageUtility::askWithSafeReturn("Move it to the Trash?", "Yes", "No", 0, nullptr), 0);
    }
    // The table's questions that delete or replace.
    for (const quint32 id : {0x40000005u, 0x4000000Du}) {
        // The table's two questions go through showMessageWithID, which has to choose the safe
        // answer by itself: the caller passes no hint.
        auto watch = modalhelper::returnAtNextModal();
        EXPECT_EQ(MessageUtility::showMessageWithID(qint32(id), nullptr), 0) << std::hex << id;
    }
    // Only the key moves to the safe button: Yes remains the default button by position and title,
    // and clicking it still answers 1.
    auto yes = answerNextAlert(1);
    EXPECT_EQ(MessageUtility::askWithSafeReturn("Move it to the Trash?", "Yes", "No", 0, nullptr), 1);
    EXPECT_EQ(yes->defaultTitle, QStringLiteral("Yes"));
}
