/*
 * Turns the command line into a LaunchRequest and passes that request to an instance that is
 * already running. fromCommandLine parses and checks; answerWithoutStarting then settles errors,
 * help and version without a start. Otherwise handOver posts the request's messages one at a time
 * and records in a HandOver how far it got. While the state is kNotAnswering, continueHandOver can
 * carry on from the same message, and keepAcrossExec and resumed take that position and the open
 * connection through an exec by way of an environment variable.
 */
#include "LaunchArguments.h"

#include "common/launch/AnalyzeOption.h"
#include "common/launch/ConnectionNames.h"
#include "common/launch/InterprocessMessageSender.h"
#include "common/launch/LocalConnection.h"
#include "platform/core/CommandLine.h"
#include "platform/core/QuitOnSignals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>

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
// Recognised only without "=". A name in this list that is written with one dash and "=" is
// treated as a launch option further down.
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
    // atEnd also becomes true on a parse error, so a damaged file yields the values read up to
    // that point.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // In a plist a key and its value are neighbouring elements, so the key is remembered until
        // the next element starts.
        if (xml.name() == QLatin1String("key")) {
            key = xml.readElementText();
            continue;
        }
        if (xml.name() == QLatin1String("string") && key == QLatin1String("ExecOption")) {
            const QString text = xml.readElementText();
            if (!text.isEmpty())
                found.append(text);
        }
        // Every element other than a key uses up the remembered key. With an array after
        // ExecOption, the array's start tag clears the key and the strings inside are not taken.
        key.clear();
    }
    return found;
}

QString absoluteIn(const QString& folder, const QString& path)
{
    // cleanPath works on the text alone: ../b.jpg in /home/a becomes /home/b.jpg, whether or not
    // such a file exists, and symbolic links stay unresolved.
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QDir::cleanPath(folder + QLatin1Char('/') + path);
}

} // namespace

QStringList LaunchArguments::knownFunctions(const QString& addOnFolder)
{
    // The program's own functions come first, then those of the add-ons in name order, each
    // function once. If the folder does not exist, the own functions are the whole list.
    QStringList functions = kOwnFunctions;
    const QDir folder(addOnFolder);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // The folder's name appears as it is and in lower case: an add-on folder Abc is expected
        // to hold Abc/kslmqabc.plugin, with an Abc.plist at any depth inside. Just the first such
        // plist is read.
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
    // Resolves the link to the real executable, so a start through a symbolic link still finds the
    // AddOn folder beside the program itself.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath() + QLatin1String("/AddOn");
}

LaunchRequest LaunchArguments::fromArguments(const QStringList& arguments, const QString& currentFolder,
                                             const QStringList& functions)
{
    // The lambda refers to the caller's list, which is enough because it is used only during this
    // call.
    return fromArguments(arguments, currentFolder, [&functions] { return functions; });
}

LaunchRequest LaunchArguments::fromArguments(const QStringList& arguments, const QString& currentFolder,
                                             const std::function<QStringList()>& functions)
{
    // The overload without functions does the parsing. Help and version requests come back without
    // options and leave here too.
    LaunchRequest request = fromArguments(arguments, currentFolder);
    if (!request.error.isEmpty() || request.options.isEmpty())
        return request;
    const QString keyword = AnalyzeOption::execOptionInFuntionString(
        AnalyzeOption::optionParameter(AnalyzeOption::divideExecOption(request.options), QStringLiteral("f")));
    // functions is called only when -f names something, so other starts do not pay for the search
    // through the add-on folders.
    if (!keyword.isEmpty() && !functions().contains(keyword)) {
        request.error = QStringLiteral("unknown function %1 (-f); the functions are listed by --help").arg(keyword);
        request.options.clear();
    }
    return request;
}

// Scans from left to right and returns at the first error or query, so that one decides: an
// unknown option before --help is reported, and one after it is not seen. Launch options are
// gathered in items and joined only after the whole scan, so a query carries none.
LaunchRequest LaunchArguments::fromArguments(const QStringList& arguments, const QString& currentFolder)
{
    LaunchRequest request;
    QStringList items;
    bool onlyFiles = false;
    // An index is used because a Qt option may take the following argument as its value, which
    // must then be skipped.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // A lone "-" counts as a file name, and an empty argument is dropped.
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
        // Qt's options are passed over before the launch options are examined, because one such as
        // -style=fusion has the same form as a launch option. If the value is missing at the end
        // of the line, the skip simply ends the loop.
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
        // The split is at the first "=", so -d=/a=b keeps the value /a=b.
        QString value = body.mid(eq + 1);
        // Already quoted (perhaps a whole option string in one argument): kept as written and
        // checked with the rest below.
        if (value.startsWith(QLatin1Char('"'))) {
            items.append(argument);
            continue;
        }
        // Values are put between double quotes below, and a quote inside would end the value
        // early.
        if (value.contains(QLatin1Char('"'))) {
            request.error = QStringLiteral("the value of option -%1 holds a double quote, which launch options "
                                           "cannot carry")
                                .arg(identifier);
            return request;
        }
        // The running instance has a current folder of its own, so a relative path must be
        // resolved here. An empty value stays empty, as it would otherwise turn into the current
        // folder.
        if (identifier == QLatin1String("d") && !value.isEmpty())
            value = absoluteIn(currentFolder, value);
        // Both texts are inserted by one arg call, so a "%1" inside the value is not mistaken for
        // a placeholder. With -f=QDK -d=pics in /home/a the joined string becomes -f="QDK"
        // -d="/home/a/pics".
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
        // Paths that were made absolute above pass through here again unchanged. The string is
        // rebuilt from its divided items in their old order.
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
    // The list of functions is handed over as a lambda, so the add-on folder is read only if the
    // check of -f needs it.
    LaunchRequest request = fromArguments(arguments, QDir::currentPath(), [] { return knownFunctions(addOnFolder()); });
    // A file that is not there is said here: a running instance would show another folder
    // in its place without a word.
    for (const QString& file : std::as_const(request.files)) {
        // Only the first problem is kept: an earlier parse error stays, and of several missing
        // files the first is named.
        if (request.error.isEmpty() && !QFileInfo::exists(file))
            request.error = QStringLiteral("%1 does not exist").arg(file);
    }
    return request;
}

QStringList LaunchArguments::messages(const LaunchRequest& request)
{
    QStringList result;
    if (!request.options.isEmpty())
        result.append(request.options);
    // The options go before the file, and of the files only the first is sent.
    if (!request.files.isEmpty())
        result.append(request.files.first());
    // The list must hold at least one message: a plain start has to post something too, or pursue
    // would report success without having reached anyone.
    if (result.isEmpty())
        result.append(QStringLiteral(""));
    return result;
}

QString LaunchArguments::usage()
{
    // The names of the built-in functions are written out here by hand and have to be kept in step
    // with kOwnFunctions.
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

// Answers the exit code when the program should end now, and nullopt when the start goes on. An
// error takes precedence over a query.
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

namespace {

// Written by keepAcrossExec, and read and removed by resumed.
constexpr char kHandOverVariable[] = "LUMENO_HANDOVER";

// What listens on the name without holding it is no instance: a start takes the name over.
void noInstanceUnlessHeld(HandOver& h)
{
    // The connection is of no more use in either case. pending is left alone, so a later attempt
    // begins with the first message that has no answer yet.
    h.sender.reset();
    if (!localconnection::nameIsHeld(MainConnectionName())) {
        h.state = HandOver::kNoInstance;
        return;
    }
    h.state = HandOver::kNotAnswering;
    // A process id already learned from the connection is kept; the holder of the name is looked
    // up only when none is known.
    if (h.peer == 0)
        h.peer = localconnection::nameHolder(MainConnectionName());
}

// Posts the pending message and waits for the answers until `deadline`.
void pursue(HandOver& h, std::chrono::steady_clock::time_point deadline, bool posted)
{
    using Clock = std::chrono::steady_clock;
    // pending is the index of the first message not yet answered, and the next one is posted only
    // after kDone for the one before. posted tells that the current message is already under way,
    // so it is waited for and not sent twice.
    while (h.pending < h.messages.size()) {
        if (platform::QuitOnSignals::requested()) {
            h.state = HandOver::kQuitAsked;
            return;
        }
        if (!posted && h.sender->post(h.messages.at(h.pending)) != InterprocessMessageSender::kDelivered) {
            noInstanceUnlessHeld(h);
            return;
        }
        posted = true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The wait is at least 1 ms even when the deadline has passed, so an answer that has
        // already arrived is still picked up.
        switch (h.sender->waitForAnswer(int(std::max<qint64>(left, 1)))) {
        case InterprocessMessageSender::Answer::kDone:
            ++h.pending;
            posted = false;
            break;
        case InterprocessMessageSender::Answer::kNotServed:
            // A refusal is final, because continueHandOver acts on kNotAnswering alone.
            h.state = HandOver::kRefused;
            h.sender.reset();
            return;
        case InterprocessMessageSender::Answer::kQuitAsked:
            h.state = HandOver::kQuitAsked;
            return;
        case InterprocessMessageSender::Answer::kGone:
            // Not taken: sent again to whoever serves the name next.
            noInstanceUnlessHeld(h);
            return;
        case InterprocessMessageSender::Answer::kNotYet:
            // A socket whose name nobody holds answers never: no instance.
            if (!localconnection::nameIsHeld(MainConnectionName())) {
                h.sender.reset();
                h.state = HandOver::kNoInstance;
            } else {
                // The sender stays open and pending stays where it is, so continueHandOver can go
                // on waiting for this same answer.
                h.state = HandOver::kNotAnswering;
            }
            return;
        }
    }
    h.state = HandOver::kHanded;
    h.sender.reset();
}

// Connects and pursues until `deadline`.
void connectAndPursue(HandOver& h, std::chrono::steady_clock::time_point deadline, int connectWithinMs)
{
    auto sender = std::make_shared<InterprocessMessageSender>();
    if (sender->connectServer(MainConnectionName(), connectWithinMs) != InterprocessMessageSender::kConnected) {
        // A request to quit may be what ended the attempt to connect, so it is looked at before
        // the failure is put down to the instance.
        if (platform::QuitOnSignals::requested()) {
            h.state = HandOver::kQuitAsked;
            return;
        }
        noInstanceUnlessHeld(h);
        return;
    }
    h.sender = sender;
    h.peer = sender->peerProcessId();
    // Nothing has been posted on this new connection, so the pending message is sent, also when an
    // earlier connection had carried it already.
    pursue(h, deadline, false);
}

} // namespace

HandOver LaunchArguments::handOver(const LaunchRequest& request, int answerWithinMs)
{
    HandOver h;
    h.messages = messages(request);
    // An instance on its way out takes no request and still holds the catalog: its end comes
    // first, then this start goes on as the only one.
    localconnection::waitWhileQuitting(MainConnectionName(), kQuitWaitMs);
    if (platform::QuitOnSignals::requested()) {
        h.state = HandOver::kQuitAsked;
        return h;
    }
    // The time for the answers starts before connecting, so a slow connection uses part of it up.
    // Connecting has its own separate limit.
    connectAndPursue(h, std::chrono::steady_clock::now() + std::chrono::milliseconds(answerWithinMs),
                     InterprocessMessageSender::kConnectTimeoutMs);
    return h;
}

void LaunchArguments::continueHandOver(HandOver& h, int ms)
{
    if (h.state != HandOver::kNotAnswering)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // In this state an open sender means that its message has been posted and only the answer is
    // outstanding. Without one, a new connection is needed and the message is posted again.
    if (h.sender)
        pursue(h, deadline, true);
    else
        connectAndPursue(h, deadline, std::max(ms, 1));
}

void LaunchArguments::keepAcrossExec(HandOver& h)
{
    // The other states leave nothing to continue, so no variable is set for them.
    if (h.state != HandOver::kNotAnswering)
        return;
    // -1 says that there is no connection to carry over. The variable holds descriptor, pending
    // and process id with spaces between them, such as "7 1 4242".
    int fd = -1;
    if (h.sender) {
        // The descriptor has to stay open and lose its close-on-exec flag, or the kernel would
        // close it at the exec and the outstanding answer would be lost.
        fd = h.sender->releaseDescriptor();
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) & ~FD_CLOEXEC);
    }
    ::setenv(kHandOverVariable, QStringLiteral("%1 %2 %3").arg(fd).arg(h.pending).arg(h.peer).toLatin1().constData(), 1);
}

std::optional<HandOver> LaunchArguments::resumed(const LaunchRequest& request)
{
    // The variable is removed as soon as it is read, so that programs started later do not inherit
    // a descriptor number that means nothing to them.
    const QByteArray kept = qgetenv(kHandOverVariable);
    if (kept.isEmpty())
        return std::nullopt;
    ::unsetenv(kHandOverVariable);
    const QList<QByteArray> parts = kept.split(' ');
    if (parts.size() != 3)
        return std::nullopt;
    HandOver h;
    // Only the position travels through the exec, not the messages. The request must therefore
    // come from the same arguments as before, or pending would point at a different message.
    h.messages = messages(request);
    const int fd = parts.at(0).toInt();
    // Text that is no number reads as 0, and the clamp keeps the index within the list. An index
    // equal to the size is allowed and means that every message was answered.
    h.pending = std::clamp(parts.at(1).toInt(), 0, int(h.messages.size()));
    h.peer = parts.at(2).toLongLong();
    // This is the one state that continueHandOver acts on.
    h.state = HandOver::kNotAnswering;
    // The close-on-exec flag is set again, so that the connection does not leak into programs this
    // process starts. Without a descriptor the sender stays null and continueHandOver connects
    // anew.
    if (fd >= 0) {
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
        h.sender = std::make_shared<InterprocessMessageSender>();
        h.sender->adopt(fd);
    }
    return h;
}

void LaunchArguments::sayHanded()
{
    say(QStringLiteral("already running; the request was handed to the running instance."));
}

QString LaunchArguments::foreignHolderText(qint64 pid, const QString& program, qint64 seconds)
{
    return QStringLiteral("Lumeno cannot start: process %1 (“%2”), which is not Lumeno, has held the lock of a running "
                          "Lumeno for %3 seconds")
        .arg(pid)
        .arg(program)
        .arg(seconds);
}

QString LaunchArguments::notAnsweringText(const HandOver& h)
{
    const localconnection::ProcessIdentity holder = localconnection::identifyProcess(h.peer);
    // A peer that has ended, or that is this program, falls through to the general text below.
    if (holder.running && !holder.thisProgram)
        return QStringLiteral("process %1 (“%2”), which is not Lumeno, holds the lock of a running Lumeno: this start "
                              "cannot take the single-instance connection while it does. End that program, and start "
                              "again.")
            .arg(h.peer)
            .arg(holder.program);
    // Without a known process id both the number and the kill hint are left out; with 4242 the
    // text says "(process 4242)" and "(kill 4242)".
    const QString who = h.peer > 0 ? QStringLiteral("the running Lumeno (process %1)").arg(h.peer)
                                   : QStringLiteral("the running Lumeno");
    return QStringLiteral("%1 does not answer: the request was not handed over, and this start cannot take the "
                          "single-instance connection while it holds it. Wait for it, or end it%2, and start again.")
        .arg(who, h.peer > 0 ? QStringLiteral(" (kill %1)").arg(h.peer) : QString());
}

void LaunchArguments::say(const QString& text)
{
    // Messages go to stderr in the locale's encoding, which keeps them apart from the help text on
    // stdout.
    std::fprintf(stderr, "Lumeno: %s\n", text.toLocal8Bit().constData());
}
