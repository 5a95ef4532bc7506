// The launch request of a command line: the launch options (-f=..., -d=..., -p=..., -s=...,
// written plainly or already quoted) as one launch-option string, and the files to open.
// Option paths and files are made absolute, since the running instance that serves them has
// another current folder. Qt's own options (one dash or two) are left to Qt; after "--" every
// argument is a file. "--help" and "--version" ask for the usage or the version, to be printed
// instead of a start. Any other argument that begins with "-" is refused.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct LaunchRequest {
    enum Query { kNoQuery, kHelp, kVersion };
    QString options;    // -f="..." -d="..."; empty when none were given
    QStringList files;  // absolute paths
    QString error;      // set when the command line cannot be served
    Query query = kNoQuery;
};

class LaunchArguments {
public:
    LaunchArguments() = delete;

    // `arguments` without the program name. With `functions`, a function (-f) not among them
    // is refused.
    static LaunchRequest fromArguments(const QStringList& arguments, const QString& currentFolder);
    static LaunchRequest fromArguments(const QStringList& arguments, const QString& currentFolder,
                                       const QStringList& functions);
    // The same, the functions asked for only when a function is named: reading them reads
    // every add-on's entry, which a start without -f need not wait for.
    static LaunchRequest fromArguments(const QStringList& arguments, const QString& currentFolder,
                                       const std::function<QStringList()>& functions);
    // The request of this process's command line, against the current folder and the functions
    // of the add-ons beside the program (read only when one is named).
    static LaunchRequest fromCommandLine(int argc, char** argv);
    // The functions the program serves itself and those the add-ons' entries in `addOnFolder`
    // offer (read from their entry plists, without loading them).
    static QStringList knownFunctions(const QString& addOnFolder);
    // The add-on folder beside the running program.
    static QString addOnFolder();
    // The messages that carry the request to a running instance (an empty one for none, which
    // asks it to come to the front). Of several files only the first is opened, as at a start.
    static QStringList messages(const LaunchRequest& request);
    // What --help prints.
    static QString usage();
    // A request that is no start, answered as every program of the application answers it:
    // the usage or the version on standard output (status 0), a command line it cannot use on
    // standard error (status 2). Empty for a start.
    static std::optional<int> answerWithoutStarting(const LaunchRequest& request);
    // True when a running instance took every message of the request. An instance that is
    // quitting is waited for first, at most kQuitWaitMs.
    static bool handOver(const LaunchRequest& request);
    // handOver(), saying on standard error when a running instance took the request.
    static bool handOverAndSay(const LaunchRequest& request);
    // A line on standard error in the program's name.
    static void say(const QString& text);
    static constexpr int kQuitWaitMs = 20000;
};
