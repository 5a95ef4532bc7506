// Journeys of the proposed works: a work in the Showcase folder opened from its own launch
// line, as the viewer of the proposal list starts the application with it.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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
