// Opens the detail viewer plug-in in a window, as the host's folder view will: the frame is
// made through GXDetailViewHelper, its two views are placed in the window, and the window's
// context menu carries the delete (160) and print (170) commands.
//
//   lumeno-detailviewer [--data <catalog folder>] [--index N] [--size WxH] [--script "step;..."] <file>...
//
// --data opens that catalog (made by catalogctl) so that the browse count and the face frame
// reach it. A script runs once the window is up, one step after another:
//   wait:MS  key:NAME[+ctrl|+shift]  click:OBJECT  slider:VALUE  face:on|off  type:TEXT
//   item:N (the face frame's completion row)  seek:PERCENT  drag:PERCENT  shot:FILE  quit
// NAME is Right, Left, Space, Escape, Delete, P or Return. A shot is of the whole screen.
#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/DBManager.h"
#include "common/contract/DetailViewSettings.h"
#include "common/contract/GXDetailViewHelper.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"
#include "common/util/NSMenuUtility.h"
#include "controls/collection/GXThumbnailCacheManager.h"

#include "platform/core/PropertyList.h"
#include "platform/core/CommandLine.h"
#include "platform/core/TemporaryFolder.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

// Main fills this, and the script steps, menu actions and viewer callbacks all work on it through
// references. It lives on main's stack for the whole event loop, so references held by pending
// timers and connected lambdas stay valid while the loop runs.
struct Demo {
    std::unique_ptr<IDetailViewFrame> frame;
    std::shared_ptr<DetailViewSettings> settings;
    // Owned here, while DBManager is handed the bare pointer, so it has to stay alive until main
    // has called DBManager::terminate.
    std::unique_ptr<PreferenceSettings> preferences;
    QWidget* window = nullptr;
    // The steps still to run. Each one is taken off the front before it is carried out.
    QStringList script;
    int exitCode = 0;
};

// Looks for a visible widget in every top-level window first, so that a hidden namesake in one
// window does not win over the one on screen in another. The second pass accepts hidden children
// too, and null means that no window has a child of that name.
QWidget* findNamed(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name && top->isVisible())
            return top;
        if (QWidget* found = top->findChild<QWidget*>(name); found && found->isVisible())
            return found;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (QWidget* found = top->findChild<QWidget*>(name))
            return found;
    }
    return nullptr;
}

// Splits a spec such as "Right+shift" at the plus signs: the first part is the key name, and
// "ctrl" and "shift" may follow in either order. Names and modifiers are matched with their case.
void sendKey(const QString& spec)
{
    const QStringList parts = spec.split(QLatin1Char('+'));
    // "Delete" presses Backspace here, and a name missing from the table is sent as Key_unknown.
    static const QMap<QString, Qt::Key> keys {
        {QStringLiteral("Right"), Qt::Key_Right}, {QStringLiteral("Left"), Qt::Key_Left},
        {QStringLiteral("Space"), Qt::Key_Space}, {QStringLiteral("Escape"), Qt::Key_Escape},
        {QStringLiteral("Delete"), Qt::Key_Backspace}, {QStringLiteral("P"), Qt::Key_P},
        {QStringLiteral("Return"), Qt::Key_Return}, {QStringLiteral("Down"), Qt::Key_Down}};
    Qt::KeyboardModifiers modifiers;
    if (parts.contains(QStringLiteral("ctrl")))
        modifiers |= Qt::ControlModifier;
    if (parts.contains(QStringLiteral("shift")))
        modifiers |= Qt::ShiftModifier;
    // The key goes where a user's would, to the focused widget. Without focus it goes to the
    // picture view, or failing that the movie view, and with neither present the step does
    // nothing.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = findNamed(QStringLiteral("centeringView"));
    if (!target)
        target = findNamed(QStringLiteral("oMovieCenteringView"));
    if (target)
        QTest::keyClick(target, keys.value(parts.first(), Qt::Key_unknown), modifiers);
}

// Declared ahead because next and runStep call each other.
void runStep(Demo& demo);

// Hands the next step to a timer instead of calling it, so control returns to the event loop and
// the viewer can repaint, load and answer signals between two steps.
void next(Demo& demo, int delayMs)
{
    QTimer::singleShot(delayMs, [&demo] { runStep(demo); });
}

// Takes one step off the script, carries it out and schedules the one after it. An empty script
// ends the chain and leaves the window open until something else closes it.
void runStep(Demo& demo)
{
    if (demo.script.isEmpty())
        return;
    const QString step = demo.script.takeFirst().trimmed();
    const QString verb = step.section(QLatin1Char(':'), 0, 0);
    // Everything after the first colon is the argument, so "shot:a:b.png" gives "a:b.png". A
    // semicolon cannot occur in it, since main has already split the script there.
    const QString argument = step.section(QLatin1Char(':'), 1);
    std::fprintf(stderr, "step %s\n", qPrintable(step));
    // A wait replaces the usual pause: "wait:500" runs the next step after 500 ms, not 600.
    if (verb == QLatin1String("wait")) {
        next(demo, argument.toInt());
        return;
    }
    if (verb == QLatin1String("key")) {
        sendKey(argument);
    } else if (verb == QLatin1String("click")) {
        if (auto* button = qobject_cast<QAbstractButton*>(findNamed(argument)))
            button->click();
        else
            std::fprintf(stderr, "no button %s\n", qPrintable(argument));
    } else if (verb == QLatin1String("slider")) {
        if (auto* slider = qobject_cast<QAbstractSlider*>(findNamed(QStringLiteral("zoomSlider")))) {
            // Pressing, moving and releasing raises the same signals as a drag with the mouse,
            // which a plain setValue would not. Qt clamps the position to the slider's range.
            slider->setSliderDown(true);
            slider->setSliderPosition(argument.toInt());
            slider->setSliderDown(false);
        }
    } else if (verb == QLatin1String("face")) {
        const bool on = argument == QLatin1String("on");
        // A file that cannot take the mode gets a warning, but the change is still requested. The
        // mode printed afterwards is read back from the frame, so it shows what really came of the
        // request.
        if (on && !demo.frame->canChangeModePersonRegist())
            std::fprintf(stderr, "person registration is not possible for this file\n");
        demo.frame->changeModePersonRegist(on);
        std::fprintf(stderr, "person registration mode: %s\n", demo.frame->isPersonRegistMode() ? "on" : "off");
    } else if (verb == QLatin1String("type")) {
        if (auto* field = qobject_cast<QLineEdit*>(findNamed(QStringLiteral("faceNameField")))) {
            field->setFocus();
            // Typed key by key, so the field raises its editing signals as it does for a user;
            // setText would not raise textEdited.
            QTest::keyClicks(field, argument);
        }
    } else if (verb == QLatin1String("item")) {
        if (auto* field = qobject_cast<QLineEdit*>(findNamed(QStringLiteral("faceNameField")))) {
            // Row 0 needs one press of Down to be reached, so item:2 presses it three times.
            for (int i = 0; i <= argument.toInt(); ++i)
                QTest::keyClick(field, Qt::Key_Down);
        }
    } else if (verb == QLatin1String("seek") || verb == QLatin1String("drag")) {
        // A press, (for a drag) a move, and a release on the position slider.
        if (QWidget* slider = findNamed(QStringLiteral("oMovieSlider"))) {
            // The usable track leaves 7.5 pixels free at each end. On a slider 415 wide the track
            // is 400, so seek:50 lands at 7.5 + 200, cut to x = 207, and seek:100 at 407.
            const double track = slider->width() - 15.0;
            const QPoint at(int(7.5 + track * argument.toDouble() / 100.0), slider->height() / 2);
            // A seek presses right at the goal, whereas a drag presses near the left end and then
            // moves there. Both release at the goal.
            QTest::mousePress(slider, Qt::LeftButton, {}, verb == QLatin1String("drag") ? QPoint(8, at.y()) : at);
            if (verb == QLatin1String("drag"))
                QTest::mouseMove(slider, at);
            QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        }
    } else if (verb == QLatin1String("shot")) {
        // The platform may refuse a screen grab and give a null pixmap, so that is reported like a
        // failed save. The file's extension chooses the image format.
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        const bool saved = !screen.isNull() && screen.save(argument);
        std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(argument));
    } else if (verb == QLatin1String("quit")) {
        QApplication::quit();
        // Returning here skips the scheduling below, so steps after quit do not run.
        return;
    } else {
        std::fprintf(stderr, "unknown step %s\n", qPrintable(step));
    }
    // Reached only once the step's own work has returned. A click that opens a modal dialog
    // therefore holds the script up until the dialog closes.
    next(demo, 100);
}

// The catalog in `data` with the library folders catalogctl keeps there.
bool openCatalog(Demo& demo, const QString& data)
{
    DBManager* manager = DBManager::instance();
    manager->initializeWithCommonFolder(data);
    CORVEXHelper* helper = manager->corvexHelper();
    // Initializing reports nothing by itself, so the helper is asked whether the catalog really
    // opened.
    if (!helper || !helper->isCatalogOpen()) {
        std::fprintf(stderr, "lumeno-detailviewer: the catalog in %s does not open\n", qPrintable(data));
        return false;
    }
    // A missing or unreadable folder list is no failure: the managed folders are then simply
    // empty.
    const auto stored = platform::PropertyList::readDictionaryFile(QDir(data).filePath(QStringLiteral("catalogctl-folders.plist")));
    demo.preferences = std::make_unique<PreferenceSettings>();
    auto view = std::make_shared<ViewSettings>();
    view->setManagedFolderArray(stored ? stored->value(QStringLiteral("Folders")).toStringList() : QStringList());
    view->setRegisterAnalysisInformationToDB(false);
    demo.preferences->setViewSettings(view);
    manager->setPreferenceSettings(demo.preferences.get());
    return true;
}

} // namespace

const char* const kUsage =
    "usage: lumeno-detailviewer [--data <catalog folder>] [--index N] [--size WxH] [--script \"step;...\"] [--] <file>...\n"
    "Shows the files in the detail viewer in a bare window.\n";

int main(int argc, char** argv)
{
    // Asked before QApplication exists, so an option answered here needs no display. A value means
    // the question is settled and is the exit code.
    if (const auto answered = platform::CommandLine::answerStandardOptions("lumeno-detailviewer", argc, argv, kUsage))
        return *answered;
    QApplication app(argc, argv);
    // Read after QApplication is built, because it removes the options that Qt itself understands,
    // such as -platform.
    QStringList args = app.arguments().mid(1);
    QString data;
    quint32 index = 0;
    QSize size(1100, 720);
    Demo demo;
    QStringList files;
    bool onlyFiles = false;
    // An option that needs a value matches only if an argument is left, so a trailing "--index"
    // ends in the refusal below. After "--" everything is a file, which lets a name begin with a
    // dash.
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (onlyFiles || !arg.startsWith(QLatin1Char('-')))
            files.append(QFileInfo(arg).absoluteFilePath());
        else if (arg == QLatin1String("--"))
            onlyFiles = true;
        else if (arg == QLatin1String("--data") && !args.isEmpty())
            data = args.takeFirst();
        else if (arg == QLatin1String("--index") && !args.isEmpty())
            index = args.takeFirst().toUInt();
        else if (arg == QLatin1String("--size") && !args.isEmpty()) {
            // "800x600" gives 800 by 600.
            const QStringList wh = args.takeFirst().split(QLatin1Char('x'));
            size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        } else if (arg == QLatin1String("--script") && !args.isEmpty())
            demo.script = args.takeFirst().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else
            return platform::CommandLine::refuse("lumeno-detailviewer", qPrintable(QStringLiteral("unexpected %1").arg(arg)), kUsage);
    }
    if (files.isEmpty())
        return platform::CommandLine::refuse("lumeno-detailviewer", "no file given", kUsage);
    if (!data.isEmpty() && !openCatalog(demo, data))
        return 1;
    // The cache is set up before the frame is made and taken down after the frame is released;
    // keep that nesting when changing either end.
    GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), qint64(64) << 20);

    GXDetailViewHelper::detailViewFrameClassInstance(&demo.frame);
    if (!demo.frame) {
        std::fprintf(stderr, "lumeno-detailviewer: no detail viewer in %s\n",
                     qPrintable(GXDetailViewHelper::detailViewPlugInPath()));
        return 1;
    }

    QWidget window;
    demo.window = &window;
    window.setWindowTitle(QStringLiteral("Detail viewer"));
    window.setStyleSheet(QStringLiteral("background: rgb(24,24,24);"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QMenu menu;
    QAction* remove = menu.addAction(QStringLiteral("Remove from the List"));
    NSMenuUtility::setTag(remove, 160);
    // demo.settings is still null when this is connected, but the lambda reads it through the
    // reference at the time of the click. The path is printed before the deletion, which may
    // change the selected index.
    QObject::connect(remove, &QAction::triggered, [&demo] {
        std::fprintf(stderr, "delete %s\n", qPrintable(demo.settings->pathList().value(int(demo.frame->getSelectedIndex()))));
        demo.frame->deleteCurrentView();
    });
    QAction* print = menu.addAction(QStringLiteral("Print..."));
    NSMenuUtility::setTag(print, 170);
    QObject::connect(print, &QAction::triggered, [&demo] {
        std::fprintf(stderr, "print: %s\n", demo.frame->printCurrentView() == 0 ? "printed" : "not printed");
    });

    auto* faceButton = new QPushButton(QStringLiteral("Faces"));
    faceButton->setObjectName(QStringLiteral("registerFaceButton"));
    faceButton->setStyleSheet(QStringLiteral("color: rgb(220,220,220); background: rgb(60,60,60); padding: 3px 10px;"));
    // The new mode is derived from the frame and not from the button, so a change made by a
    // script's face step is taken into account.
    QObject::connect(faceButton, &QPushButton::clicked, [&demo] {
        demo.frame->changeModePersonRegist(!demo.frame->isPersonRegistMode());
    });

    // A bare receiver for the two callbacks below, which ignore it and use their captures. It
    // stays in scope until main returns.
    QObject target;
    demo.settings = std::make_shared<DetailViewSettings>();
    demo.settings->setPathList(files);
    demo.settings->setSelectedIndex(index);
    demo.settings->setContextMenu(&menu);
    demo.settings->setActionButtonView(faceButton);
    demo.settings->setOwnerWindow(&window);
    demo.settings->setCloseTarget(&target, [](QObject*, QObject* argument) {
        std::fprintf(stderr, "closed: \"%s\"\n", qPrintable(argument->property("FilePath").toString()));
        QApplication::quit();
    });
    // Keeps the face button in step with the file now shown. The frame is tested since main gives
    // the pointer away at the end; without it the index prints as 0.
    demo.settings->setUpdateTarget(&target, [&demo, faceButton](QObject*, QObject* argument) {
        std::fprintf(stderr, "shown: %s (%u)\n", qPrintable(argument->property("FilePath").toString()),
                     demo.frame ? demo.frame->getSelectedIndex() : 0u);
        if (demo.frame)
            faceButton->setEnabled(demo.frame->canChangeModePersonRegist());
    });
    window.resize(size);
    // The viewer is told the same size the window was just given, so the two have to change
    // together.
    demo.settings->setAdditionalInformation({{QStringLiteral("FrameRect"), QRectF(0, 0, size.width(), size.height())}});
    window.show();

    const QVariantMap views = demo.frame->createDetailViewWithSettings(demo.settings);
    // A key missing from the map gives a null pointer here, and the viewer is usable only with
    // both views.
    QWidget* detail = views.value(QLatin1String(IDetailViewFrame::kDetailViewKey)).value<QWidget*>();
    QWidget* control = views.value(QLatin1String(IDetailViewFrame::kControlViewKey)).value<QWidget*>();
    if (!detail || !control) {
        std::fprintf(stderr, "lumeno-detailviewer: the viewer refused the files\n");
        return 1;
    }
    // Adding them to the layout makes the window their parent. The stretch of 1 gives the detail
    // view the spare height, while the control view keeps its own.
    layout->addWidget(detail, 1);
    layout->addWidget(control);
    // The timer can fire only inside exec below, so the first step finds both views in place.
    if (!demo.script.isEmpty())
        next(demo, 300);

    const int code = app.exec();
    // Taken down in the reverse order of setup: frame, then thumbnail cache, then the catalog if
    // one was opened.
    GXDetailViewHelper::releaseDetailViewFrame(std::move(demo.frame));
    GXThumbnailCacheManager::uninitialize();
    if (!data.isEmpty())
        DBManager::terminate();
    return code;
}
