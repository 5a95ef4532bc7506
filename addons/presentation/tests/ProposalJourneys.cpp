// Journeys of the Showcase folder the outside viewer shows: a proposed work opened from its own
// launch line, as the viewer of the proposal list starts the application with it, and the
// slideshow list a background run writes, one slide of it opened the same way.
#include "app/tests/journey/Journey.h"

#include "addons/presentation/tests/StatusListener.h"
#include "common/settings/GXFolderPath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

namespace {

bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw journey::JourneyError(QStringLiteral("%1 cannot be written").arg(path));
}

// A proposed calendar in the Showcase slot as the proposal run leaves it: the work (its copy of
// the theme and its work folder) and the slot's list file with the work's launch line. The
// launch line with the option file the viewer hands over, naming `workPath`.
QStringList proposal(journey::Session& app, const QString& workPath)
{
    const QString showcase = app.catalogFolder() + QStringLiteral("/Showcase");
    const QString work = showcase + QStringLiteral("/PRInfo00001/PRInfo00001.lmq");
    const QString theme = QString::fromLocal8Bit(qgetenv("LUMENO_APP_DIR")) + QStringLiteral("/AddOn/CalendarPrint/template/org.lumeno.calendar.simple.lmq");
    if (!copyFolder(theme, work) || !QDir().mkpath(work + QStringLiteral("/work")))
        throw journey::JourneyError(QStringLiteral("the proposed work cannot be laid out from %1").arg(theme));
    writeFile(showcase + QStringLiteral("/PRInfo00001.xml"),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workList>\n  <formRevision>1.0.0</formRevision>\n"
                             "  <info type=\"work\" scenarioPriority=\"1\">\n    <originalPath>%1</originalPath>\n"
                             "    <launchMainAppInfo>-f=\"QDK_DispWorkWSCalendar\" -d=\"%OptionFilePath%\" -p=\"%printQueueName%\" "
                             "-s=\"%scannerName%\"</launchMainAppInfo>\n  </info>\n</workList>\n")
                  .arg(work)
                  .toUtf8());
    const QString option = app.folder() + QStringLiteral("/option.txt");
    writeFile(option, (workPath.isEmpty() ? work : workPath).toUtf8() + "\n");
    return { QStringLiteral("-f=\"QDK_DispWorkWSCalendar\""), QStringLiteral("-d=\"%1\"").arg(option) };
}

QStringList calendarProjects(journey::Session& app)
{
    return QDir(app.catalogFolder() + QStringLiteral("/AddOn/CalendarPrint/work")).entryList({ QStringLiteral("*.lmq") }, QDir::Dirs);
}

} // namespace

// The viewer starts the application with a proposed calendar's launch line: the calendar's
// editor opens a new project made from the work.
LUMENO_JOURNEY(proposal, OpensInItsEditor)
{
    const QStringList launch = proposal(app, QString());
    app.openMainWindow();
    ASSERT_TRUE(calendarProjects(app).isEmpty());
    const journey::RunResult handed = app.runLumeno(launch);
    EXPECT_EQ(handed.exitCode, 0) << handed.standardError.toStdString();
    app.waitForWidget(QStringLiteral("EditViewBase"));
    app.waitUntil(QStringLiteral("a calendar project is made from the proposed work"), [&] { return calendarProjects(app).size() == 1; });
    // The screen is built behind a wait window; the journey ends once it stands.
    app.waitUntil(QStringLiteral("the edit screen is built"), [&] {
        const QList<journey::Window> windows = app.windows();
        return std::none_of(windows.begin(), windows.end(),
                            [](const journey::Window& w) { return w.objectName == QStringLiteral("OpeningWaitWindow"); });
    });
    app.screenshot(QStringLiteral("proposal-opened"));
    const QString project = app.catalogFolder() + QStringLiteral("/AddOn/CalendarPrint/work/") + calendarProjects(app).first();
    EXPECT_TRUE(QFileInfo(project + QStringLiteral("/template")).isDir()) << "the work's theme came along";
}

// A launch line naming a folder outside the Showcase, shaped like a proposal, is refused with a
// message, and no project is made.
LUMENO_JOURNEY(proposal, ForeignPathRefused)
{
    const QString elsewhere = app.folder() + QStringLiteral("/Showcase/PRInfo00001/PRInfo00001.lmq");
    QDir().mkpath(elsewhere + QStringLiteral("/work"));
    const QStringList launch = proposal(app, elsewhere);
    app.openMainWindow();
    app.runLumeno(launch);
    app.waitForAlert(QStringLiteral("cannot be opened"));
    app.screenshot(QStringLiteral("refused"));
    app.answerAlert(QStringLiteral("OK"));
    EXPECT_TRUE(calendarProjects(app).isEmpty());
}

namespace {

struct Slide {
    int order = 0;
    QString path;
    QString launchLine;
};

// The slides of the Showcase folder's slideshow list, as the outside viewer reads them.
QList<Slide> slidesOf(const QString& list)
{
    QFile file(list);
    if (!file.open(QIODevice::ReadOnly))
        throw journey::JourneyError(QStringLiteral("%1 cannot be read").arg(list));
    QList<Slide> slides;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("imageList"))
        throw journey::JourneyError(QStringLiteral("%1 is no slideshow list").arg(list));
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("info")) {
            xml.skipCurrentElement();
            continue;
        }
        Slide slide;
        slide.order = xml.attributes().value(QLatin1String("displayOrder")).toInt();
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("originalPath"))
                slide.path = xml.readElementText();
            else if (xml.name() == QLatin1String("launchMainAppInfo"))
                slide.launchLine = xml.readElementText();
            else
                xml.skipCurrentElement();
        }
        slides.append(slide);
    }
    if (xml.hasError())
        throw journey::JourneyError(QStringLiteral("%1: %2").arg(list, xml.errorString()));
    return slides;
}

// The outside viewer's end of the run's status connection (the run writes nothing without it),
// in the session's runtime folder, where the program looks for it.
std::unique_ptr<StatusListener> viewerListener(journey::Session& app)
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(app.runtimeFolder()));
    auto listener = std::make_unique<StatusListener>(GXFolderPath::applicationIdentifier() + QStringLiteral("0001"));
    if (!listener->listening)
        throw journey::JourneyError(QStringLiteral("the viewer's status connection cannot be opened"));
    return listener;
}

} // namespace

// The background run the viewer's schedule starts writes the slideshow list: every photo of the
// library once, in display order; a slide's launch line, as the viewer hands it over with its
// option file, opens the application on that photo.
LUMENO_JOURNEY(proposal, TheSlideshowListHoldsEachLibraryPhotoOnceAndASlideOpensItsPhoto)
{
    app.useSampleLibrary(false);
    QSet<QString> photos;
    for (QDirIterator it(app.sampleLibrary(), { QStringLiteral("*.jpg") }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        photos.insert(it.next());
    ASSERT_GE(photos.size(), 3);
    ASSERT_LT(photos.size(), 400) << "the list would be a random pick";
    const QString list = app.catalogFolder() + QStringLiteral("/Showcase/ImageList.xml");
    ASSERT_FALSE(QFileInfo::exists(list));

    app.openMainWindow();
    const std::unique_ptr<StatusListener> viewer = viewerListener(app);
    const journey::RunResult handed = app.runLumeno({ QStringLiteral("-f=\"QDK_CreateListBG\"") });
    EXPECT_EQ(handed.exitCode, 0) << handed.standardError.toStdString();
    app.waitUntil(QStringLiteral("the run tells the viewer the slideshow list is written"),
                  [&] { return viewer->codes.contains(1) && QFileInfo::exists(list); });
    const QList<Slide> slides = slidesOf(list);
    QSet<QString> listed;
    for (qsizetype i = 0; i < slides.size(); ++i) {
        EXPECT_EQ(slides[i].order, i + 1) << "display order";
        EXPECT_TRUE(photos.contains(slides[i].path)) << slides[i].path.toStdString() << " is no photo of the library";
        EXPECT_FALSE(listed.contains(slides[i].path)) << slides[i].path.toStdString() << " is listed twice";
        listed.insert(slides[i].path);
    }
    EXPECT_EQ(listed, photos) << "the list holds " << listed.size() << " of " << photos.size() << " photos";
    ASSERT_FALSE(slides.isEmpty());

    // The viewer hands over a slide: its launch line with the option file naming the photo.
    const Slide& slide = slides[slides.size() / 2];
    const QString option = app.folder() + QStringLiteral("/slide.txt");
    writeFile(option, slide.path.toUtf8() + "\n");
    ASSERT_TRUE(slide.launchLine.contains(QLatin1String("%OptionFilePath%"))) << slide.launchLine.toStdString();
    QStringList launch;
    for (const QString& part : slide.launchLine.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1String("-f=")) || part.startsWith(QLatin1String("-d=")))
            launch.append(QString(part).replace(QLatin1String("%OptionFilePath%"), option));
    }
    const journey::RunResult opened = app.runLumeno(launch);
    EXPECT_EQ(opened.exitCode, 0) << opened.standardError.toStdString();
    // The calendar's photos by day, the slide's photo the one selected, on screen and drawn.
    const QString name = QFileInfo(slide.path).fileName();
    app.waitForItem(QStringLiteral("oCalendarThumbnailStack"), name,
                    [](const journey::Item& i) { return i.selected && journey::isDrawn(i) && !i.visibleHitRect.isEmpty(); },
                    QStringLiteral("the slide's photo is selected, on screen and drawn"));
    for (const journey::Item& item : app.items(QStringLiteral("oCalendarThumbnailStack")))
        EXPECT_EQ(item.selected, item.name == name) << item.name.toStdString();
    app.screenshot(QStringLiteral("slide-opened"));
}
