// The file choosers: their Delete key and context menu leave what they show alone, the folder
// they open in, the button that makes a folder, and that they read no file to list it and hand
// back only ordinary files.
#include "ModalHelper.h"

#include "common/ui/FileChooser.h"

#include "platform/testsupport/TestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The view of the chooser that shows the folder, once it lists `name`; its row of `name`.
QAbstractItemView* viewListing(QFileDialog* dialog, const QString& name, QModelIndex* row)
{
    QAbstractItemView* found = nullptr;
    modalhelper::pumpUntil([&] {
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || !view->model() || view->objectName() == QLatin1String("sidebar"))
                continue;
            const QAbstractItemModel* model = view->model();
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                const QModelIndex index = model->index(r, 0, view->rootIndex());
                if (index.data().toString() == name) {
                    found = view;
                    *row = index;
                    return true;
                }
            }
        }
        return false;
    });
    return found;
}

} // namespace

TEST(FileChooser, DeleteKeyAndContextMenuLeaveTheFolder)
{
    testsupport::TempHome home;
    const QString parent = home.file(QStringLiteral("Pictures"));
    ASSERT_TRUE(QDir().mkpath(parent + QStringLiteral("/Trip")));
    ASSERT_TRUE(testsupport::writeFile(parent + QStringLiteral("/Trip/a.jpg"), "photo"));

    bool asked = false;
    bool renameOffered = true;
    bool deleteOffered = true;
    QString failure;
    // Any question the chooser asks is answered Yes, as a user who pressed Delete would.
    auto answerYes = std::make_unique<QTimer>();
    QObject::connect(answerYes.get(), &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
        }
    });
    answerYes->start(20);
    auto watch = modalhelper::whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            failure = QStringLiteral("no chooser");
            return;
        }
        QModelIndex row;
        QAbstractItemView* view = viewListing(dialog, QStringLiteral("Trip"), &row);
        if (!view) {
            failure = QStringLiteral("the chooser does not list Trip");
            dialog->reject();
            return;
        }
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            failure = QStringLiteral("the chooser does not become active");
        view->setCurrentIndex(row);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::keyClick(view, Qt::Key_F2);
        if (QApplication::focusWidget() && qobject_cast<QLineEdit*>(QApplication::focusWidget())
            && QApplication::focusWidget()->parentWidget() == view->viewport())
            failure = QStringLiteral("F2 opened the name for editing");
        // The context menu enables its actions as it opens: ask for it, then look.
        QTimer::singleShot(0, dialog, [&, dialog] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                renameOffered = dialog->findChild<QAction*>(QStringLiteral("qt_rename_action"))->isEnabled();
                deleteOffered = dialog->findChild<QAction*>(QStringLiteral("qt_delete_action"))->isEnabled();
                menu->close();
            }
            dialog->reject();
        });
        emit view->customContextMenuRequested(view->visualRect(row).center());
    });
    EXPECT_TRUE(FileChooser::chooseFolder(nullptr, QString(), parent, false).isEmpty());
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_FALSE(asked) << "the chooser asked to delete";
    EXPECT_TRUE(QFileInfo::exists(parent + QStringLiteral("/Trip/a.jpg")));
    EXPECT_FALSE(renameOffered);
    EXPECT_FALSE(deleteOffered);
}

TEST(FileChooser, OpensInAFolderElsePicturesElseHome)
{
    testsupport::TempHome home;
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("Photos"))));
    ASSERT_TRUE(testsupport::writeFile(home.file(QStringLiteral("photo.jpg")), "x"));
    // A tree key that happens to name a folder of the working folder is not a folder path.
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("CalendarGroup"))));
    const QString before = QDir::currentPath();
    QDir::setCurrent(home.path());
    const struct {
        QString start;
        QString expected;
    } cases[] = {
        {home.file(QStringLiteral("Photos")), home.file(QStringLiteral("Photos"))},
        {home.file(QStringLiteral("Photos/")), home.file(QStringLiteral("Photos"))},
        {QStringLiteral("CalendarGroup"), home.path()},
        {QString(), home.path()},
        {home.file(QStringLiteral("photo.jpg")), home.path()},
        {home.file(QStringLiteral("gone")), home.path()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileChooser::startFolder(c.start).toStdString(), c.expected.toStdString()) << "without Pictures";
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("Pictures"))));
    EXPECT_EQ(FileChooser::startFolder(QStringLiteral("CalendarGroup")).toStdString(), home.file(QStringLiteral("Pictures")).toStdString());
    EXPECT_EQ(FileChooser::startFolder(home.file(QStringLiteral("Photos"))).toStdString(), home.file(QStringLiteral("Photos")).toStdString());
    QDir::setCurrent(before);
}

TEST(FileChooser, NewFolderMakesAFolderAndChoosesIt)
{
    testsupport::TempHome home;
    const QString parent = home.file(QStringLiteral("Pictures"));
    ASSERT_TRUE(QDir().mkpath(parent + QStringLiteral("/New Folder")));
    QString proposed;
    bool plainChooserHasButton = true;
    auto plain = modalhelper::whenModal([&](QWidget* modal) {
        plainChooserHasButton = modal->findChild<QPushButton*>(QStringLiteral("chooserNewFolderButton")) != nullptr;
        qobject_cast<QDialog*>(modal)->reject();
    });
    FileChooser::chooseFolder(nullptr, QString(), parent, false);
    EXPECT_FALSE(plainChooserHasButton);

    auto watch = modalhelper::whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* button = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("chooserNewFolderButton")) : nullptr;
        if (!button) {
            if (dialog)
                dialog->reject();
            return;
        }
        // The name is asked for over the chooser.
        QTimer::singleShot(0, dialog, [&, dialog] {
            modalhelper::pumpUntil([&] { return qobject_cast<QInputDialog*>(QApplication::activeModalWidget()); });
            auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!ask) {
                dialog->reject();
                return;
            }
            proposed = ask->textValue();
            ask->setTextValue(QStringLiteral("Summer"));
            ask->accept();
        });
        // The click returns once the name was asked for and the folder made.
        button->click();
        if (dialog->isVisible())
            static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(FileChooser::chooseFolder(nullptr, QString(), parent, true), parent + QStringLiteral("/Summer"));
    EXPECT_EQ(proposed, QStringLiteral("New Folder 2")) << "the name taken is not proposed";
    EXPECT_TRUE(QFileInfo(parent + QStringLiteral("/Summer")).isDir());
    EXPECT_TRUE(QFileInfo(parent + QStringLiteral("/New Folder")).isDir());
}

namespace {

// The names of the entries of a folder that were opened or read since the watch began; folders
// (a listing) are not counted.
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watching() const { return m_fd >= 0 && m_watch >= 0; }
    QStringList opened()
    {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && !(event->mask & IN_ISDIR) && !m_names.contains(QString::fromUtf8(event->name)))
                    m_names.append(QString::fromUtf8(event->name));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_names;
    }

private:
    int m_fd = -1;
    int m_watch = -1;
    QStringList m_names;
};

// Closes any chooser still open after a minute, so that a test whose action never reached its
// chooser fails instead of waiting for ever; it goes with the test.
std::unique_ptr<QTimer> closeChoosersLater()
{
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                box->reject();
            if (auto* chooser = qobject_cast<QFileDialog*>(widget); chooser && chooser->isVisible())
                chooser->reject();
        }
    });
    timer->start(60000);
    return timer;
}

} // namespace

// Listing a folder reads none of its files, whatever their names tell: the kind of a file is
// guessed from its name alone. (Qt's own guess opened each file whose name said nothing, on
// the window's thread, and a read of /proc/kmsg never returns.)
TEST(FileChooser, ListingAFolderOpensNoFileInIt)
{
    testsupport::TempHome home;
    const QString folder = home.file(QStringLiteral("Odd"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Sub")));
    ASSERT_TRUE(testsupport::writeFile(folder + QStringLiteral("/notes"), "a file whose name says nothing"));
    ASSERT_TRUE(testsupport::writeFile(folder + QStringLiteral("/README.unknownkind"), "nor does this one"));
    ASSERT_TRUE(testsupport::writeFile(folder + QStringLiteral("/photo.jpg"), "not really a photo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe")).constData(), 0600), 0);

    for (const bool files : {false, true}) {
        SCOPED_TRACE(files ? "the file chooser" : "the folder chooser");
        OpenWatch watch(folder);
        ASSERT_TRUE(watch.watching());
        const auto rescue = closeChoosersLater();
        QString failure;
        auto action = modalhelper::whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                failure = QStringLiteral("the first window over the test is no chooser");
                return;
            }
            QModelIndex row;
            // Every entry of the folder comes in one listing: once one is shown, all were taken in.
            if (!viewListing(dialog, QStringLiteral("Sub"), &row)
                || (files && !viewListing(dialog, QStringLiteral("notes"), &row)))
                failure = QStringLiteral("the chooser does not list the folder");
            // The detail view asks for every column, its kind too.
            dialog->setViewMode(QFileDialog::Detail);
            modalhelper::pumpUntil([] { return false; }, 300);
            dialog->reject();
        });
        if (files)
            FileChooser::chooseFiles(nullptr, QString(), folder, QString(), true);
        else
            FileChooser::chooseFolder(nullptr, QString(), folder, false);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        EXPECT_EQ(watch.opened().join(QLatin1Char(' ')).toStdString(), "") << "files opened to list the folder";
    }
}

// A chooser of files hands back ordinary files only: a FIFO or a file of /proc named in it is
// refused there, with why, and the chooser stays open.
TEST(FileChooser, OnlyOrdinaryFilesAreChosen)
{
    testsupport::TempHome home;
    const QString folder = home.file(QStringLiteral("Pictures"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(testsupport::writeFile(folder + QStringLiteral("/photo.jpg"), "photo"));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/photo.jpg"), folder + QStringLiteral("/link.jpg")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.jpg")).constData(), 0600), 0);

    const struct {
        QString path;
        bool ordinary;
    } cases[] = {
        {folder + QStringLiteral("/photo.jpg"), true},  {folder + QStringLiteral("/link.jpg"), true},
        {folder + QStringLiteral("/pipe.jpg"), false},  {folder, false},
        {QStringLiteral("/proc/self/status"), false},   {QStringLiteral("/dev/null"), false},
        {folder + QStringLiteral("/gone.jpg"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileChooser::isOrdinaryFile(c.path), c.ordinary) << c.path.toStdString();
    // A folder is entered, and what is missing is Qt's to tell: neither is refused here.
    EXPECT_EQ(FileChooser::whyNotChosen(folder), QString());
    EXPECT_EQ(FileChooser::whyNotChosen(folder + QStringLiteral("/gone.jpg")), QString());

    const std::pair<QString, QString> refusals[] = {
        {folder + QStringLiteral("/pipe.jpg"), QStringLiteral("it is a pipe, not an ordinary file")},
        {QStringLiteral("/proc/self/status"), QStringLiteral("it is a file the system makes as it is read")},
        {QStringLiteral("/dev/null"), QStringLiteral("it is a device, not an ordinary file")},
    };
    for (const auto& [refused, why] : refusals) {
        SCOPED_TRACE(refused.toStdString());
        QString told;
        bool stayedOpen = false;
        const auto rescue = closeChoosersLater();
        auto action = modalhelper::whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return;
            // The refusal comes as a message over the chooser.
            QTimer::singleShot(0, dialog, [&, dialog] {
                modalhelper::pumpUntil([&] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); });
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    told = box->text();
                    box->accept();
                }
                modalhelper::pumpUntil([&] { return QApplication::activeModalWidget() == dialog; }, 2000);
                stayedOpen = dialog->isVisible();
                // Closed without a choice: what comes back is then only what was accepted.
                dialog->reject();
            });
            // Typed into the name field, as a user names a file anywhere.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return dialog->reject();
            name->setText(refused);
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_EQ(FileChooser::chooseFiles(nullptr, QString(), folder, QString(), false), QStringList {});
        EXPECT_TRUE(told.contains(why)) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("“%1” cannot be chosen").arg(QFileInfo(refused).fileName()))) << told.toStdString();
        EXPECT_TRUE(stayedOpen);
    }
}

// A folder named in a chooser of files, by its typed path and Return or selected and opened
// with Open, is entered as in any chooser, not refused; a file in it is then chosen.
TEST(FileChooser, AFolderIsEnteredByOpenAndByATypedPath)
{
    testsupport::TempHome home;
    const QString folder = home.file(QStringLiteral("Pictures"));
    const QString documents = folder + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_TRUE(testsupport::writeFile(documents + QStringLiteral("/inside.jpg"), "photo"));

    for (const bool typed : {true, false}) {
        for (const bool multiple : {false, true}) {
            SCOPED_TRACE(std::string(typed ? "typed path and Return" : "Open on the selected folder")
                         + (multiple ? ", several files" : ", one file"));
            const auto rescue = closeChoosersLater();
            QString failure;
            QString entered;
            // A refusal would come as a message over the chooser: it is noted and closed.
            QString refusal;
            QTimer refusals;
            QObject::connect(&refusals, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    refusal = box->text();
                    box->accept();
                }
            });
            refusals.start(20);
            auto action = modalhelper::whenModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
                if (!name) {
                    failure = QStringLiteral("no chooser with a name field");
                    return dialog ? dialog->reject() : void();
                }
                if (typed) {
                    name->setFocus();
                    name->setText(documents);
                    QTest::keyClick(name, Qt::Key_Return);
                } else {
                    QModelIndex row;
                    QAbstractItemView* view = viewListing(dialog, QStringLiteral("Documents"), &row);
                    auto* buttons = dialog->findChild<QDialogButtonBox*>();
                    QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
                    if (!view || !open) {
                        failure = QStringLiteral("the chooser shows no Documents or no Open button");
                        return dialog->reject();
                    }
                    view->setCurrentIndex(row);
                    view->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                    modalhelper::pumpUntil([&] { return open->isEnabled(); }, 2000);
                    open->click();
                }
                // Entered: the chooser stays, shows the folder and says nothing.
                QModelIndex inside;
                if (!viewListing(dialog, QStringLiteral("inside.jpg"), &inside))
                    failure = QStringLiteral("the chooser does not show the folder's files");
                entered = dialog->directory().absolutePath();
                if (!dialog->isVisible()) {
                    failure = QStringLiteral("the chooser closed on the folder");
                    return;
                }
                // On a loaded machine the chooser may still be settling into the folder it
                // entered and clear the name as it does: choosing is only this test's way out.
                for (int attempt = 0; attempt < 5 && dialog->isVisible(); ++attempt) {
                    name->setText(QStringLiteral("inside.jpg"));
                    QTest::keyClick(name, Qt::Key_Return);
                    modalhelper::pumpUntil([&] { return !dialog->isVisible(); }, 3000);
                }
            });
            const QStringList chosen = FileChooser::chooseFiles(nullptr, QString(), folder, QString(), multiple);
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
            EXPECT_EQ(refusal.toStdString(), "");
            EXPECT_EQ(entered.toStdString(), documents.toStdString());
            EXPECT_EQ(chosen.join(u'|').toStdString(), (documents + QStringLiteral("/inside.jpg")).toStdString());
        }
    }
}
