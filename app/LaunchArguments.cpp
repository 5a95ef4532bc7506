#include "LaunchArguments.h"

#include "common/launch/AnalyzeOption.h"
#include "common/launch/ConnectionNames.h"
#include "common/launch/InterprocessMessageSender.h"
#include "common/launch/LocalConnection.h"
#include "platform/core/CommandLine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

// Qt's own options (QGuiApplication, QApplication, the X11 platform), which Qt takes with one
// dash or two. These take a value, in the next argument or after "=".
const QStringList kQtOptionsWithValue { QStringLiteral("platform"),   QStringLiteral("platformpluginpath"),
                                        QStringLiteral("platformtheme"), QStringLiteral("plugin"),
                                        QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
                                        QStringLiteral("qwindowtitle"), QStringLiteral("style"),
                                        QStringLiteral("stylesheet"), QStringLiteral("session"),
                                        QStringLiteral("display"),    QStringLiteral("geometry"),
                                        QStringLiteral("title"),      QStringLiteral("name") };
// These take a value only after "=".
const QStringList kQtOptionsWithEquals { QStringLiteral("qmljsdebugger") };
const QStringList kQtSwitches { QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                                QStringLiteral("dograb"), QStringLiteral("sync"), QStringLiteral("testability") };

// The functions the program serves itself, whatever add-ons are installed.
const QStringList kOwnFunctions { QStringLiteral("QDK"), QStringLiteral("ZUL_FolderView"),
                                  QStringLiteral("APP_TREE_PHOTOPRINT"), QStringLiteral("QDK_CreateListBG"),
                                  QStringLiteral("QDK_ArrangeListBG"), QStringLiteral("ZUL_OCR") };

// The ExecOption values of an entry plist (XML, as the entries are shipped).
QStringList execOptionsOf(const QString& plist)
{
    QFile file(plist);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    QXmlStreamReader xml(&file);
    QString key;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("key")) {
            key = xml.readElementText();
            continue;
        }
        if (xml.name() == QLatin1String("string") && key == QLatin1String("ExecOption")) {
            const QString text = xml.readElementText();
            if (!text.isEmpty())
                found.append(text);
        }
        key.clear();
    }
    return found;
}

QString absoluteIn(const QString& folder, const QString& path)
{
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QDir::cleanPath(folder + QLatin1Char('/') + path);
}

} // namespace

QStringList LaunchArguments::knownFunctions(const QString& addOnFolder)
{
    QStringList functions = kOwnFunctions;
    const QDir folder(addOnFolder);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString entry = folder.filePath(QStringLiteral("%1/kslmq%2.plugin").arg(name, name.toLower()));
        QDirIterator plists(entry, {name + QLatin1String(".plist")}, QDir::Files, QDirIterator::Subdirectories);
        if (plists.hasNext()) {
            for (const QString& function : execOptionsOf(plists.next())) {
                if (!functions.contains(function))
                    functions.append(function);
            }
        }
    }
    return functions;
}

QString LaunchArguments::addOnFolder()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath() + QLatin1String("/AddOn");
}

LaunchRequest LaunchArguments::fromArguments(const QStringList& arguments, const QString& currentFolder,
                                             const QStringList& functions)
{
    return fromArguments(arguments, currentFolder, [&functions] { return functions; });
}

LaunchRequest LaunchArguments::fromArguments(const QStringList& arguments, const QString& currentFolder,
                                             const std::function<QStringList()>& functions)
{
    LaunchRequest request = fromArguments(arguments, currentFolder);
    if (!request.error.isEmpty() || request.options.isEmpty())
        return request;
    const QString keyword = AnalyzeOption::execOptionInFuntionString(
        AnalyzeOption::optionParameter(AnalyzeOption::divideExecOption(request.options), QStringLiteral("f")));
    if (!keyword.isEmpty() && !functions().contains(keyword)) {
        request.error = QStringLiteral("unknown function %1 (-f); the functions are listed by --help").arg(keyword);
        request.options.clear();
    }
    return request;
}

LaunchRequest LaunchArguments::fromArguments(const QStringList& arguments, const QString& currentFolder)
{
    LaunchRequest request;
    QStringList items;
    bool onlyFiles = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (onlyFiles || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            if (!argument.isEmpty())
                request.files.append(absoluteIn(currentFolder, argument));
            continue;
        }
        // Everything after "--" is a file, also a name that begins with "-".
        if (argument == QLatin1String("--")) {
            onlyFiles = true;
            continue;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            request.query = LaunchRequest::kHelp;
            return request;
        }
        if (argument == QLatin1String("--version")) {
            request.query = LaunchRequest::kVersion;
            return request;
        }
        const bool doubleDash = argument.startsWith(QLatin1String("--"));
        const QString body = argument.mid(doubleDash ? 2 : 1);
        const qsizetype eq = body.indexOf(QLatin1Char('='));
        const QString identifier = eq < 0 ? body : body.left(eq);
        if (kQtOptionsWithValue.contains(identifier)) {
            if (eq < 0)
                ++i;
            continue;
        }
        if ((eq < 0 && kQtSwitches.contains(identifier)) || (eq >= 0 && kQtOptionsWithEquals.contains(identifier)))
            continue;
        // A launch option: one dash, an identifier and "=".
        if (doubleDash || eq < 1) {
            request.error = QStringLiteral("unknown option %1 (put \"--\" before a file whose name begins with "
                                           "\"-\")")
                                .arg(argument);
            return request;
        }
        QString value = body.mid(eq + 1);
        // Already quoted (perhaps a whole option string in one argument): kept as written and
        // checked with the rest below.
        if (value.startsWith(QLatin1Char('"'))) {
            items.append(argument);
            continue;
        }
        if (value.contains(QLatin1Char('"'))) {
            request.error = QStringLiteral("the value of option -%1 holds a double quote, which launch options "
                                           "cannot carry")
                                .arg(identifier);
            return request;
        }
        if (identifier == QLatin1String("d") && !value.isEmpty())
            value = absoluteIn(currentFolder, value);
        items.append(QStringLiteral("-%1=\"%2\"").arg(identifier, value));
    }
    if (items.isEmpty())
        return request;
    request.options = items.join(QLatin1Char(' '));
    QString reason;
    if (!AnalyzeOption::isWellFormed(request.options, &reason)) {
        request.error = QStringLiteral("malformed launch options: ") + reason;
        request.options.clear();
        return request;
    }
    // Paths in option strings that came already quoted are made absolute as well.
    const QStringList divided = AnalyzeOption::divideExecOption(request.options);
    QStringList rebuilt;
    for (const QString& item : divided) {
        if (item.startsWith(QLatin1String("-d=\""))) {
            const QString path = AnalyzeOption::optionParameter({ item }, QStringLiteral("d"));
            rebuilt.append(QStringLiteral("-d=\"%1\"").arg(path.isEmpty() ? path : absoluteIn(currentFolder, path)));
        } else {
            rebuilt.append(item);
        }
    }
    request.options = rebuilt.join(QLatin1Char(' '));
    return request;
}

LaunchRequest LaunchArguments::fromCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return fromArguments(arguments, QDir::currentPath(), [] { return knownFunctions(addOnFolder()); });
}

QStringList LaunchArguments::messages(const LaunchRequest& request)
{
    QStringList result;
    if (!request.options.isEmpty())
        result.append(request.options);
    if (!request.files.isEmpty())
        result.append(request.files.first());
    if (result.isEmpty())
        result.append(QStringLiteral(""));
    return result;
}

QString LaunchArguments::usage()
{
    return QStringLiteral(
        "usage: Lumeno [-f=FUNCTION] [-d=PATH] [-p=QUEUE] [--] [FILE...]\n"
        "Opens the photo library; when Lumeno runs already, hands the request to it.\n"
        "The first FILE (a picture, movie, PDF or folder) is shown in the library.\n"
        "\n"
        "  -f=FUNCTION  start with a function of the application or an add-on:\n"
        "                 QDK                  the window that asks what you would like to do\n"
        "                 APP_TREE_PHOTOPRINT  print the photos of the folder of -d\n"
        "                 ZUL_FolderView       show the scanned files listed in the file of -d\n"
        "                 QDK_CreateListBG, QDK_ArrangeListBG, ZUL_OCR\n"
        "                                      run in the background, without a window, on the\n"
        "                                      option file of -d\n"
        "               and the functions the installed add-ons offer (ZUL_WorkShop_...)\n"
        "  -d=PATH      the folder or file the function works on\n"
        "  -p=QUEUE     the printer (a print queue) the print dialogs start with\n"
        "  --           every later argument is a file, also one whose name begins with \"-\"\n"
        "  -h, --help   print this help and exit\n"
        "  --version    print the version and exit\n");
}

std::optional<int> LaunchArguments::answerWithoutStarting(const LaunchRequest& request)
{
    const QByteArray text = usage().toLocal8Bit();
    if (!request.error.isEmpty())
        return platform::CommandLine::refuse("Lumeno", request.error.toLocal8Bit().constData(), text.constData());
    switch (request.query) {
    case LaunchRequest::kHelp:
        std::fputs(text.constData(), stdout);
        return 0;
    case LaunchRequest::kVersion:
        platform::CommandLine::printVersion("Lumeno");
        return 0;
    case LaunchRequest::kNoQuery:
        break;
    }
    return std::nullopt;
}

bool LaunchArguments::handOver(const LaunchRequest& request)
{
    // An instance on its way out takes no request and still holds the catalog: its end comes
    // first, then this start goes on as the only one.
    localconnection::waitWhileQuitting(MainConnectionName(), kQuitWaitMs);
    InterprocessMessageSender sender;
    if (sender.connectServer(MainConnectionName()) != InterprocessMessageSender::kConnected)
        return false;
    for (const QString& message : messages(request)) {
        if (sender.sendStringValue(message) != InterprocessMessageSender::kDelivered)
            return false;
    }
    return true;
}

bool LaunchArguments::handOverAndSay(const LaunchRequest& request)
{
    if (!handOver(request))
        return false;
    say(QStringLiteral("already running; the request was handed to the running instance."));
    return true;
}

void LaunchArguments::say(const QString& text)
{
    std::fprintf(stderr, "Lumeno: %s\n", text.toLocal8Bit().constData());
}
