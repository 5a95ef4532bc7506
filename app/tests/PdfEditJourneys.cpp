// Journeys of PDF Edit on a real born-digital PDF: pages turned, moved and taken out, then
// saved with the keyboard; the saved file keeps the text and the size of its pages, in the
// order and with the turns chosen. Return in the question about unsaved work keeps the
// person on the screen.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

#include <algorithm>

using journey::expectUsableByKeyboard;
using journey::Item;
using journey::ScreenReader;
using journey::tabTo;
using journey::walkByKeyboard;
using journey::Widget;

namespace {

const QString kGrid = QStringLiteral("Thumbnails");
const QString kPages = QStringLiteral("collectionView");
// A real manual of 36 pages with text and fonts, from a Debian package the project installs.
const QString kManual = QStringLiteral("/usr/share/doc/libtasn1-doc/libtasn1.pdf");

QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        throw journey::JourneyError(QStringLiteral("%1 %2 failed: %3")
                                        .arg(program, arguments.join(QLatin1Char(' ')),
                                             QString::fromLocal8Bit(tool.readAllStandardError())));
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The words of one page, as pdftotext reads them, in one line.
QString pageText(const QString& pdf, int page)
{
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-q"), QStringLiteral("-f"), QString::number(page),
                                                               QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    return text.simplified();
}

// Page count and the turn of each page, as pdfinfo reads them.
QList<int> pageTurns(const QString& pdf)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                            QStringLiteral("999"), pdf});
    QList<int> turns;
    const QRegularExpression rot(QStringLiteral("^Page +\\d+ rot: +(\\d+)"), QRegularExpression::MultilineOption);
    for (auto match = rot.globalMatch(info); match.hasNext();)
        turns.append(match.next().captured(1).toInt());
    return turns;
}

// A folder of the Pictures folder for the manuals, in a home with no sample library.
QString manualsFolder(journey::Session& app)
{
    app.useSampleLibrary(false);
    const QString folder = app.picturesFolder() + QStringLiteral("/Manuals");
    if (!QDir().mkpath(folder))
        throw journey::JourneyError(QStringLiteral("cannot make %1").arg(folder));
    return folder;
}

// The manual copied into the manuals folder under that name; its path.
QString copyOfManual(journey::Session& app, const QString& name = QStringLiteral("libtasn1.pdf"))
{
    const QString copy = manualsFolder(app) + QLatin1Char('/') + name;
    if (!QFile::copy(kManual, copy))
        throw journey::JourneyError(QStringLiteral("cannot copy %1 to %2").arg(kManual, copy));
    return copy;
}

// The main window on the folder, the PDF chosen in the grid and Make PDF clicked: PDF Edit is up.
void openInPdfEdit(journey::Session& app, const QString& pdf)
{
    const QFileInfo file(pdf);
    app.openMainWindow({file.absolutePath()});
    app.waitForItem(kGrid, file.fileName());
    app.clickItem(kGrid, file.fileName());
    app.clickWidget(QStringLiteral("Make PDF"));
    app.waitForWidget(QStringLiteral("rotateRightButton"), [](const Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("PDF Edit is up"));
}

// Clicks the page at `index` of PDF Edit's list and waits until it alone is chosen.
void choosePage(journey::Session& app, int index)
{
    // Every page is named by its file: the list is scrolled by the wheel to the one wanted.
    const QPoint middle = app.waitForWidget(kPages).visibleRect.center();
    for (int tries = 0; tries < 40 && !app.items(kPages).value(index).visibleHitRect.isValid(); ++tries)
        app.scroll(middle, 0, index < app.items(kPages).size() / 2 ? -3 : 3);
    const Item page = app.items(kPages).value(index);
    ASSERT_TRUE(page.visibleHitRect.isValid()) << "page " << index + 1 << " cannot be brought into view";
    app.click(page.visibleHitRect.center());
    app.waitUntil(QStringLiteral("page %1 alone is chosen").arg(index + 1), [&] {
        const QList<Item> pages = app.items(kPages);
        for (int i = 0; i < pages.size(); ++i) {
            if (pages[i].selected != (i == index))
                return false;
        }
        return index < pages.size();
    });
}

} // namespace

// The manual opened in PDF Edit: page 2 turned right, page 1 moved to the end, page 3 taken
// out. Done with the changes unsaved asks, and Return keeps the screen and the changes. Save
// All: the window says every page is kept as it is; a name typed and Return. The file holds
// 35 pages, the turned one first, the moved one last, each with the words it had, and is
// about the manual's size, not a picture book many times it.
LUMENO_JOURNEY(pdfedit, TextPdfTurnedMovedCutAndSavedKeepsItsText)
{
    if (!QFileInfo::exists(kManual))
        GTEST_SKIP() << kManual.toStdString() << " is missing (scripts/deps/pdf.txt installs libtasn1-doc)";
    const QString manual = copyOfManual(app);
    const QString folder = QFileInfo(manual).absolutePath();
    const QByteArray before = journey::contentsOf(manual);
    const int pagesBefore = pageTurns(manual).size();
    ASSERT_GE(pagesBefore, 4);
    QStringList words;
    for (int page = 1; page <= pagesBefore; ++page)
        words << pageText(manual, page);

    openInPdfEdit(app, manual);
    app.waitUntil(QStringLiteral("PDF Edit holds every page"), [&] { return app.items(kPages).size() == pagesBefore; });

    // Page 2 turned right.
    choosePage(app, 1);
    app.clickWidget(QStringLiteral("rotateRightButton"));
    app.waitForWidget(QStringLiteral("undoButton"), [](const Widget& w) { return w.enabled; }, QStringLiteral("the page is turned"));
    // Page 1 to the end.
    choosePage(app, 0);
    app.clickWidget(QStringLiteral("moveLastButton"));
    app.waitUntil(QStringLiteral("page 1 is last"), [&] {
        const QList<Item> pages = app.items(kPages);
        return !pages.isEmpty() && pages.last().selected;
    });
    // Page 3, now second, taken out.
    choosePage(app, 1);
    app.clickWidget(QStringLiteral("removePageButton"));
    app.waitUntil(QStringLiteral("a page is gone"), [&] { return app.items(kPages).size() == pagesBefore - 1; });
    app.screenshot(QStringLiteral("edited"));

    // Done with the changes unsaved: Return keeps the screen and the changes.
    app.clickWidget(QStringLiteral("exitButton"));
    app.waitForAlert(QStringLiteral("The changes have not been saved"));
    app.screenshot(QStringLiteral("leave-question"));
    app.key(QStringLiteral("Return"));
    app.waitUntil(QStringLiteral("the question is gone"), [&] { return !app.alert().has_value(); });
    const std::optional<Widget> undo = app.widget(QStringLiteral("undoButton"));
    EXPECT_TRUE(undo && undo->visible && undo->enabled) << "Return in the question left PDF Edit";
    EXPECT_EQ(app.items(kPages).size(), pagesBefore - 1) << "Return in the question dropped the changes";

    // Save All, by the keyboard once the window is up.
    app.clickWidget(QStringLiteral("saveAllPagesButton"));
    app.waitForActiveWindow(QStringLiteral("Save"));
    app.waitForWidget(QStringLiteral("fileName"), [](const Widget& w) { return w.focus; },
                      QStringLiteral("the name field has the keyboard"));
    const Widget notice = app.waitForWidget(QStringLiteral("contentNotice"), [](const Widget& w) { return w.visible; },
                                            QStringLiteral("the window says what is kept"));
    EXPECT_TRUE(notice.text.contains(QLatin1String("Every page is kept as it is"))) << notice.text.toStdString();
    app.waitForWidget(QStringLiteral("saveButton"), [](const Widget& w) { return w.enabled; }, QStringLiteral("Save can be pressed"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("Edited"));
    app.screenshot(QStringLiteral("save"));
    app.key(QStringLiteral("Return"));
    app.waitForWindowGone(QStringLiteral("Save"));
    const QString saved = folder + QStringLiteral("/Edited.pdf");
    app.waitUntil(QStringLiteral("the PDF is saved"), [&] { return QFileInfo(saved).size() > 0; });
    app.screenshot(QStringLiteral("saved"));
    app.stop();

    // Order 2 (turned), 4, 5, ..., last, 1.
    QList<int> expectedOrder {2};
    for (int page = 4; page <= pagesBefore; ++page)
        expectedOrder << page;
    expectedOrder << 1;
    QList<int> expectedTurns(expectedOrder.size(), 0);
    expectedTurns[0] = 90;
    EXPECT_EQ(pageTurns(saved), expectedTurns);
    for (int i = 0; i < expectedOrder.size(); ++i) {
        const QString had = words.at(expectedOrder.at(i) - 1);
        if (had.isEmpty())
            continue; // a blank page has nothing to compare
        EXPECT_EQ(pageText(saved, i + 1), had) << "page " << i + 1 << " should be page " << expectedOrder.at(i) << " of the manual";
    }
    const qint64 size = QFileInfo(saved).size();
    EXPECT_LT(size, before.size() * 3 / 2) << "the saved file is " << size << " bytes, the manual " << before.size();
    EXPECT_EQ(journey::contentsOf(manual), before) << "the manual was changed";
}

// A PDF of 216 pages (six copies of the manual, made by qpdf) opened in PDF Edit: End chooses
// the last page, and the pages in view there show their pictures; Space opens the preview of
// the chosen page, and the previous-page button the page before it; Space goes back.
LUMENO_JOURNEY(pdfedit, ALongPdfShowsItsLastPagesAndItsPreviewPageByPage)
{
    if (!QFileInfo::exists(kManual))
        GTEST_SKIP() << kManual.toStdString() << " is missing (scripts/deps/pdf.txt installs libtasn1-doc)";
    const QString longer = manualsFolder(app) + QStringLiteral("/manual-216.pdf");
    QStringList arguments { QStringLiteral("--empty"), QStringLiteral("--pages") };
    for (int i = 0; i < 6; ++i)
        arguments << kManual;
    runTool(QStringLiteral("qpdf"), arguments << QStringLiteral("--") << longer);
    ASSERT_EQ(pageTurns(longer).size(), 216);

    openInPdfEdit(app, longer);
    app.waitUntil(QStringLiteral("PDF Edit holds every page"), [&] { return app.items(kPages).size() == 216; });

    app.key(QStringLiteral("End"));
    app.waitUntil(QStringLiteral("the last page is in view and every page in view shows its picture"), [&] {
        const QList<Item> pages = app.items(kPages);
        if (pages.isEmpty() || !pages.last().onScreen)
            return false;
        return std::all_of(pages.begin(), pages.end(), [](const Item& page) { return !page.onScreen || journey::isDrawn(page); });
    });
    app.screenshot(QStringLiteral("last-pages"));

    const auto previewShowsAPage = [&] {
        const std::optional<Widget> view = app.widget(QStringLiteral("centeringView"));
        return view && view->visible && journey::Session::holdsPicture(app.grabScreen(), view->visibleRect);
    };
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("previousPageButton"), [](const Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("the preview is up"));
    app.waitForWidget(QStringLiteral("numField"), [](const Widget& w) { return w.text == QLatin1String("216"); },
                      QStringLiteral("the preview is at the last page"));
    app.waitUntil(QStringLiteral("the preview shows the chosen page"), previewShowsAPage);
    app.clickWidget(QStringLiteral("previousPageButton"));
    app.waitForWidget(QStringLiteral("numField"), [](const Widget& w) { return w.text == QLatin1String("215"); },
                      QStringLiteral("the preview is at page 215"));
    app.waitUntil(QStringLiteral("the preview shows page 215"), previewShowsAPage);
    app.screenshot(QStringLiteral("preview-page-215"));

    app.key(QStringLiteral("space"));
    app.waitUntil(QStringLiteral("back to the pages"), [&] { return !app.widget(QStringLiteral("previousPageButton")); });
    EXPECT_EQ(app.items(kPages).size(), 216);
    app.stop();
}

// PDF Edit by the keyboard alone, read by a screen reader: its pages, buttons and zoom, then the
// preview and the Save window, each walked round by Tab with every stop read by a name and its
// focus shown; a page turned from the keys, Escape leaves the Save window without a file.
LUMENO_JOURNEY(pdfedit, UsedByKeyboardAlone)
{
    if (!QFileInfo::exists(kManual))
        GTEST_SKIP() << kManual.toStdString() << " is missing (scripts/deps/pdf.txt installs libtasn1-doc)";
    const QString manual = copyOfManual(app);
    const ScreenReader reader(app);
    openInPdfEdit(app, manual);
    app.waitUntil(QStringLiteral("PDF Edit holds the pages"), [&] { return !app.items(kPages).isEmpty(); });
    app.screenshot(QStringLiteral("pages"));
    expectUsableByKeyboard(walkByKeyboard(app, reader, QStringLiteral("Lumeno"),
                                          {kPages, QStringLiteral("rotateRightButton"),
                                           QStringLiteral("removePageButton"), QStringLiteral("saveAllPagesButton"),
                                           QStringLiteral("exitButton"), QStringLiteral("zoomSlider")},
                                          80));

    // The first page chosen and turned from the keys.
    tabTo(app, kPages);
    app.key(QStringLiteral("Home"));
    app.waitUntil(QStringLiteral("the first page is chosen"), [&] {
        const QList<Item> pages = app.items(kPages);
        return !pages.isEmpty() && pages.first().selected;
    });
    tabTo(app, QStringLiteral("rotateRightButton"));
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("undoButton"), [](const Widget& w) { return w.enabled; }, QStringLiteral("the page is turned"));

    // The preview of the chosen page.
    tabTo(app, kPages);
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("previousPageButton"), [](const Widget& w) { return w.visible; }, QStringLiteral("the preview is up"));
    app.screenshot(QStringLiteral("preview"));
    expectUsableByKeyboard(walkByKeyboard(app, reader, QStringLiteral("Lumeno"),
                                          {QStringLiteral("centeringView"), QStringLiteral("nextPageButton"), QStringLiteral("numField")},
                                          80));
    tabTo(app, QStringLiteral("centeringView"));
    app.key(QStringLiteral("space"));
    app.waitUntil(QStringLiteral("back to the pages"), [&] { return !app.widget(QStringLiteral("previousPageButton")); });

    // The Save window, opened and left by the keys.
    tabTo(app, QStringLiteral("saveAllPagesButton"));
    app.key(QStringLiteral("space"));
    app.waitForActiveWindow(QStringLiteral("Save"));
    app.waitForWidget(QStringLiteral("saveButton"), [](const Widget& w) { return w.enabled; }, QStringLiteral("Save can be pressed"));
    app.screenshot(QStringLiteral("save"));
    expectUsableByKeyboard(walkByKeyboard(app, reader, QStringLiteral("Save"),
                                          {QStringLiteral("directoryPath"), QStringLiteral("browseButton"), QStringLiteral("fileName"),
                                           QStringLiteral("fileKind"), QStringLiteral("contentNotice"), QStringLiteral("cancelButton"),
                                           QStringLiteral("saveButton")}));
    app.key(QStringLiteral("Escape"));
    app.waitForWindowGone(QStringLiteral("Save"));
    EXPECT_EQ(QDir(QFileInfo(manual).absolutePath()).entryList(QDir::Files), QStringList {QStringLiteral("libtasn1.pdf")}) << "Escape wrote a file";

    // Done from the keys asks about the turned page; leaving it shows the folder again.
    tabTo(app, QStringLiteral("exitButton"));
    app.key(QStringLiteral("space"));
    app.waitForAlert(QStringLiteral("The changes have not been saved"));
    app.answerAlert(QStringLiteral("Leave"));
    app.waitForItem(kGrid, QStringLiteral("libtasn1.pdf"));
}

// PDF Edit with a turned page, unsaved, when the system asks the program to end (SIGTERM, the
// session closing): it ends within seconds, asking nothing of a person whose window is gone;
// the PDF on disk is as it was.
LUMENO_JOURNEY(pdfedit, UnsavedChangesDoNotHoldUpTheEndTheSystemAsks)
{
    if (!QFileInfo::exists(kManual))
        GTEST_SKIP() << kManual.toStdString() << " is missing (scripts/deps/pdf.txt installs libtasn1-doc)";
    const QString manual = copyOfManual(app);
    openInPdfEdit(app, manual);
    choosePage(app, 0);
    app.clickWidget(QStringLiteral("rotateRightButton"));
    app.waitForWidget(QStringLiteral("undoButton"), [](const Widget& w) { return w.enabled; }, QStringLiteral("the page is turned"));

    ASSERT_EQ(::kill(pid_t(app.programPid()), SIGTERM), 0);
    app.waitForExit(journey::Session::scaled(20000));
    EXPECT_TRUE(app.exitedNormally()) << app.exitDescription().toStdString();
    EXPECT_EQ(journey::contentsOf(manual), journey::contentsOf(kManual)) << "the PDF on disk was changed";
}
