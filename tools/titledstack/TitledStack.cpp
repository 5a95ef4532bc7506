// Opens a titled thumbnail stack shaped like the calendar: one group per day, each with its
// own grid of thumbnails. Without a folder it draws its own pictures (50 days); with one, the
// files are grouped by the day they were last changed. The keyboard crosses the groups,
// Shift extends across them, Ctrl+A selects one day; thumbnails dragged onto another day
// are moved there.
//
//   lumeno-titledstack [--days N] [--range G:I G:I] [--drop G] [--jump G]
//                      [--shot file.png --after ms] [folder]
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"
#include "controls/stack/GXTitleThumbnailStackView.h"
#include "platform/core/CommandLine.h"
#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <map>

namespace {

// The owner: tells what is selected and moves dropped thumbnails to their new day.
class Calendar : public IGXTitleThumbnailStackViewDelegate {
public:
    // The label is borrowed, not owned. It belongs to the window's status bar and has to exist for
    // as long as selection changes can be reported.
    explicit Calendar(QLabel* status)
        : m_status(status)
    {
    }

    void titleThumbnailStackViewDidSelectionChange(GXTitleThumbnailStackView* stack, const GXObjectList& objects) override
    {
        // The first number counts thumbnails over all groups, the second the groups holding a part
        // of the selection, as in "3 selected in 2 of 50 days".
        m_status->setText(QStringLiteral("%1 selected in %2 of %3 days")
                              .arg(objects.size())
                              .arg(stack->selectedItemIndexes().size())
                              .arg(stack->count()));
    }
    std::optional<QStringList> titleThumbnailStackViewDropFilenames(GXTitleThumbnailStackView*, const GXObjectList& objects) override
    {
        // Objects of another kind fail the cast and are left out, so the list can be shorter than
        // the selection, or empty.
        QStringList paths;
        for (const auto& object : objects) {
            if (auto* thumbnail = dynamic_cast<GXThumbnailCollectionViewItemObject*>(object.get()))
                paths.append(thumbnail->filePath());
        }
        return paths;
    }
    std::optional<bool> titleThumbnailStackViewDidPerformDropOperation(GXTitleThumbnailStackView* stack,
                                                                       const GXDraggingInfo&, qint32 target) override
    {
        // The list is taken before anything is removed. Its shared pointers keep the thumbnails
        // alive while they belong to no day, between the removal and the add below.
        const GXObjectList moving = stack->collectionViewObjectsOfSelection();
        GXTitleThumbnailViewItemInfoPtr day = stack->groupAtIndex(target);
        // Both checks come before the removal: with no day to receive them, the thumbnails would
        // already be gone from the stack when the drop is turned down.
        if (!day || moving.empty())
            return false;
        // This call names the objects but no day, so it runs before the target day gets them. The
        // files on disk stay where they are; a drop changes the groups alone.
        stack->removeCollectionViewObjects(moving);
        // The selected mark sits on the object and would travel with it, so it is cleared before
        // the thumbnails appear in their new day.
        for (const auto& object : moving)
            object->setSelected(false);
        day->addObjects(moving);
        return true;
    }

private:
    QLabel* m_status;
};

// Pictures of our own: a gradient per day with the day and the number drawn in.
QString makePictures(int days, std::map<QDate, QStringList>* byDay)
{
    // The text drawing below needs fonts, so a QApplication must exist by the time this runs. With
    // a days value of zero or less the loop is skipped and the map stays empty.
    const QString folder = platform::TemporaryFolder::createFolder(QStringLiteral("titledstack"));
    const QDate first(2026, 3, 1);
    for (int d = 0; d < days; ++d) {
        const QDate date = first.addDays(d);
        // Some days have no pictures at all, as in a real calendar.
        const int n = (d % 7 == 3) ? 0 : 3 + (d * 7) % 13;
        // n is 0 on days 3, 10, 17 and so on, and otherwise 3 to 15. Day 0 gets 3 pictures, day 1
        // gets 3 + 7 = 10, and day 2 gets 3 + 14 % 13 = 4.
        for (int i = 0; i < n; ++i) {
            QImage picture(320, 240, QImage::Format_RGB32);
            QLinearGradient gradient(0, 0, 320, 240);
            // The hue moves on by 37 degrees a day and wraps at 360, so day 10 has 370 % 360 = 10.
            // The second stop lies 60 degrees further, plus 9 for each picture, which lets
            // pictures of one day differ slightly.
            gradient.setColorAt(0, QColor::fromHsv((d * 37) % 360, 140, 200));
            gradient.setColorAt(1, QColor::fromHsv((d * 37 + 60 + i * 9) % 360, 200, 90));
            QPainter painter(&picture);
            // A new QImage holds undefined pixels; this fill covers all of them.
            painter.fillRect(picture.rect(), gradient);
            painter.setPen(Qt::white);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(54);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(i + 1));
            font.setPixelSize(20);
            painter.setFont(font);
            painter.drawText(picture.rect().adjusted(12, 8, -12, -8), Qt::AlignLeft | Qt::AlignTop,
                             date.toString(QStringLiteral("d MMM")));
            // Painting is finished before the picture is written out below.
            painter.end();
            // The number is padded to two digits, so names sort in the order drawn: the first
            // picture of the first day is 2026-03-01-01.jpg.
            const QString path = QStringLiteral("%1/%2-%3.jpg").arg(folder, date.toString(Qt::ISODate)).arg(i + 1, 2, 10, QChar('0'));
            picture.save(path, "JPEG", 85);
            (*byDay)[date].append(path);
        }
        // Indexing the map is enough to insert the date with an empty list. Without it an empty
        // day would get no group, and the group numbers after it would shift.
        if (n == 0)
            (*byDay)[date];
    }
    return folder;
}

void groupFolder(const QString& folder, std::map<QDate, QStringList>* byDay)
{
    // Sorting by time puts the newest first and Reversed turns that round, so each day's list runs
    // from oldest to newest. Subfolders are not entered, and files are not filtered by type.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& file : files)
        (*byDay)[file.lastModified().date()].append(file.absoluteFilePath());
}

// Reads "G:I", so "3:5" gives {3, 5}. A missing or unreadable part counts as 0: "3" gives {3, 0},
// because value() returns an empty string past the end of the list.
std::pair<qint32, qint32> groupAndIndex(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    return {parts.value(0).toInt(), parts.value(1).toInt()};
}

} // namespace

const char* const kUsage =
    "usage: lumeno-titledstack [--days N] [--range G:I G:I] [--drop G] [--jump G] [--shot file.png --after ms] [folder]\n"
    "Shows the titled stack of the folder's photos (or of made-up days) in a bare window.\n";

int main(int argc, char** argv)
{
    // Runs before QApplication is created, so an option answered here needs no display. A returned
    // value becomes the exit code.
    if (const auto answered = platform::CommandLine::answerStandardOptions("lumeno-titledstack", argc, argv, kUsage))
        return *answered;
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QString shot, folder, rangeFrom, rangeTo;
    // For drop and jump, -1 means not asked for; group 0 is a valid choice.
    int after = 3000, days = 50, drop = -1, jump = -1;
    // An option that lacks its value matches no branch of its own and falls through to the refusal
    // of words starting with a dash. A second folder is refused there too.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--shot") && i + 1 < args.size())
            shot = args[++i];
        else if (args[i] == QLatin1String("--after") && i + 1 < args.size())
            after = args[++i].toInt();
        else if (args[i] == QLatin1String("--days") && i + 1 < args.size())
            days = args[++i].toInt();
        else if (args[i] == QLatin1String("--drop") && i + 1 < args.size())
            drop = args[++i].toInt();
        else if (args[i] == QLatin1String("--jump") && i + 1 < args.size())
            jump = args[++i].toInt();
        else if (args[i] == QLatin1String("--range") && i + 2 < args.size()) {
            rangeFrom = args[++i];
            rangeTo = args[++i];
        } else if (args[i].startsWith(QLatin1Char('-')) || !folder.isEmpty()) {
            return platform::CommandLine::refuse("lumeno-titledstack", qPrintable(QStringLiteral("unexpected %1").arg(args[i])), kUsage);
        } else {
            folder = args[i];
        }
    }
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        return platform::CommandLine::refuse("lumeno-titledstack", "not a folder", kUsage);
    }

    // The cache is set up before the first thumbnail object is made and is shut down after the
    // stack is deleted. The cast makes the shift 64 bits wide; its result is 33554432.
    GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), qint64(32) << 20);
    std::map<QDate, QStringList> byDay;
    if (folder.isEmpty())
        makePictures(days, &byDay);
    else
        groupFolder(folder, &byDay);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Calendar"));
    auto* status = new QLabel;
    status->setStyleSheet(QStringLiteral("color: rgb(200,200,200); padding: 2px 8px;"));
    window.statusBar()->addWidget(status, 1);
    window.statusBar()->setStyleSheet(QStringLiteral("background: rgb(44,44,44);"));
    Calendar owner(status);

    auto* stack = new GXTitleThumbnailStackView;
    // The prototypes are nested: the item for a day carries the one for a single thumbnail. Both
    // are in place before the first group is added.
    auto prototype = std::make_unique<GXTitleThumbnailViewItem>(QSize(600, 200));
    prototype->setCollectionViewItemPrototype(std::make_shared<GXThumbnailCollectionViewItem>(QSizeF(150, 136)));
    stack->setItemPrototype(std::move(prototype));
    stack->setDelegate(&owner);
    stack->setMargin(6);
    stack->setHideTitleAtJump(true);
    stack->setAcceptsThumbnailFixedScroll(true);
    stack->setAcceptsDropThumbnail(true);
    stack->setDropMarkerMargins(5, 6, 5, 14);
    stack->setEmptyMessage(QStringLiteral("No pictures"));
    window.setCentralWidget(stack);

    // The map is sorted by date, so group 0 is the earliest day. Empty days count as well: with
    // the made-up days, --jump 3 goes to 4 March, which has no pictures.
    for (const auto& [date, paths] : byDay) {
        auto day = std::make_shared<GXTitleThumbnailViewItemInfo>();
        // The English locale is named so that titles do not depend on the system language, for
        // example "Sunday 1 March 2026".
        day->setTitle(QLocale(QLocale::English).toString(date, QStringLiteral("dddd d MMMM yyyy")));
        day->setObject(date);
        stack->addGroup(day);
        GXObjectList objects;
        for (const QString& path : paths)
            objects.push_back(std::make_shared<GXThumbnailCollectionViewItemObject>(path));
        day->addObjects(objects);
    }
    window.resize(1000, 720);
    window.show();
    // The window is shown first, so the stack has its real size when the groups are laid out. The
    // options below depend on that layout.
    stack->arrangeObjects();
    stack->setFocus();

    if (jump >= 0)
        stack->scrollAt(jump, true, true);
    if (!rangeFrom.isEmpty()) {
        const auto [g0, i0] = groupAndIndex(rangeFrom);
        const auto [g1, i1] = groupAndIndex(rangeTo);
        // The returned view is not used; the call comes first so that the grid can be asked for
        // next. A group without a grid gives null and is passed over.
        stack->viewAtIndex(g0);
        if (GXCollectionView* grid = stack->collectionViewAtIndex(g0))
            grid->layoutManager()->selectAtIndex(i0, false, false);
        stack->viewAtIndex(g1);
        // Selects from the start of the group up to and including i1: for "2:4" the range is {0,
        // 5}, with 4 passed as the last argument.
        if (GXCollectionView* grid = stack->collectionViewAtIndex(g1))
            grid->layoutManager()->selectOfRange(GXRange {0, i1 + 1}, false, i1);
    }
    // Sets the drop target without a drag, so the marker can be looked at or captured. No
    // thumbnail is moved.
    if (drop >= 0) {
        stack->viewAtIndex(drop);
        stack->setDropTargetIndex(drop);
    }

    if (!shot.isEmpty()) {
        // The references stay valid because main is still inside exec() when the timer fires.
        QTimer::singleShot(after, &app, [&] {
            window.grab().save(shot);
            app.quit();
        });
    }
    const int code = app.exec();
    // The delegate is declared after the window and so is destroyed before it; left to the window,
    // the stack would outlive its delegate. Deleting the stack here also comes before the cache
    // shuts down. Qt takes a deleted child out of its parent, so the window does not delete it
    // again.
    delete stack;
    GXThumbnailCacheManager::uninitialize();
    return code;
}
