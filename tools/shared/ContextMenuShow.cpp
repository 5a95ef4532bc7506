// Opens the shared context menu as a calendar thumbnail view would show it, with the sort
// submenu open, and, when a file name is given, writes a screenshot of the screen a moment
// later and quits. The screen is read through Qt: under Xvfb a root-window xwd shows the
// override-redirect menu windows black.
//   xvfb-run -a -s "-screen 0 1280x800x24" build/tools/shared/lumeno-context-menu shot.png [rating]
// With "rating" the rating submenu is opened instead.
#include "shared/viewsupport/GXContextMenu.h"

#include "common/util/NSMenuUtility.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

struct Owner : IGXContextMenuDelegate {
    bool validateMenuItem(QAction* item) override { return NSMenuUtility::tag(item) != GXContextMenu::kTagRegistEvent; }
};

void press(QWidget* widget, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Without a compositor a fading menu is caught half drawn.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
    QLabel view(QStringLiteral("Thumbnails of 9 March 2024"));
    view.setAlignment(Qt::AlignTop | Qt::AlignLeft);
    view.setMargin(12);
    view.resize(900, 600);
    view.move(40, 40);
    view.show();

    GXContextMenu menu(&view);
    Owner owner;
    menu.setDelegate(&owner);
    menu.setMenuTitleDictionaries({
        { 100, QStringLiteral("Open") },
        { 130, QStringLiteral("Rename") },
        { 140, QStringLiteral("Delete") },
        { 150, QStringLiteral("Print...") },
        { 190, QStringLiteral("Select All") },
        { 200, QStringLiteral("Show in Folder") },
        { 230, QStringLiteral("Register Event...") },
        { 250, QStringLiteral("Sort") },
        { 25001, QStringLiteral("By Shooting Date") },
        { 25002, QStringLiteral("By Kind") },
        { 25003, QStringLiteral("By Name") },
        { 25004, QStringLiteral("Ascending") },
        { 25005, QStringLiteral("Descending") },
        { 270, QStringLiteral("Rating") },
        { 280, QStringLiteral("Correct Image") },
        { 310, QStringLiteral("Recognize Text & Save as PDF") },
    });
    menu.setSortTarget(1);
    menu.setSortOrder(2);
    menu.setFavoriteValue(3);

    const bool rating = argc > 2 && QByteArray(argv[2]) == "rating";
    QTimer::singleShot(300, [&view, &menu, rating] {
        menu.popup(view.mapToGlobal(QPoint(160, 60)));
        QTimer::singleShot(300, [&menu, rating] {
            menu.setActiveAction(rating ? menu.favorite() : menu.sort());
            press(&menu, Qt::Key_Right);
        });
    });
    if (argc > 1) {
        const QString shot = QString::fromLocal8Bit(argv[1]);
        QTimer::singleShot(1800, [shot] {
            const bool saved = QApplication::primaryScreen()->grabWindow(0).save(shot);
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
