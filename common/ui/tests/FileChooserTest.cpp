// The file choosers: their Delete key and context menu leave what they show alone, the folder
// they open in, and the button that makes a folder.
#include "ModalHelper.h"

#include "common/ui/FileChooser.h"

#include "platform/testsupport/TestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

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
            QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
        });
        button->click();
    });
    EXPECT_EQ(FileChooser::chooseFolder(nullptr, QString(), parent, true), parent + QStringLiteral("/Summer"));
    EXPECT_EQ(proposed, QStringLiteral("New Folder 2")) << "the name taken is not proposed";
    EXPECT_TRUE(QFileInfo(parent + QStringLiteral("/Summer")).isDir());
    EXPECT_TRUE(QFileInfo(parent + QStringLiteral("/New Folder")).isDir());
}
