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
#include <memory>
#include <optional>

class InterprocessMessageSender;

struct LaunchRequest {
    enum Query { kNoQuery, kHelp, kVersion };
    QString options;    // -f="..." -d="..."; empty when none were given
    QStringList files;  // absolute paths
    QString error;      // set when the command line cannot be served
    Query query = kNoQuery;
};

// How handing a request to a running instance stands. An instance that does not answer is
// waited for in bounded slices, so that the start can show the user what it waits for and
// end when asked.
struct HandOver {
    enum State {
        kHanded,       // the running instance took every message
        kNoInstance,   // none runs (or what listens holds no name): this start is the instance
        kNotAnswering, // one runs and has not answered (yet)
        kRefused,      // it answered that it does not serve the request
        kQuitAsked,    // a signal asked this process to end
    };
    State state = kNoInstance;
    QStringList messages;
    // The message now waited for; those before it were taken.
    int pending = 0;
    // Connected with messages[pending] sent and unanswered; none while the instance queues no
    // connection.
    std::shared_ptr<InterprocessMessageSender> sender;
    // The running instance's process, when known.
    qint64 peer = 0;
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
    // of the add-ons beside the program (read only when one is named). A file that does not
    // exist is refused.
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
    // Hands the request to a running instance, waiting at most `answerWithinMs` for its
    // answers. An instance that is quitting is waited for first, at most kQuitWaitMs.
    static HandOver handOver(const LaunchRequest& request, int answerWithinMs = kAnswerWithinMs);
    // Goes on with a hand-over that is kNotAnswering for at most about `ms`.
    static void continueHandOver(HandOver& handOver, int ms);
    // A hand-over kNotAnswering kept open across exec() for the host program (its socket and
    // the message waited for, in the environment), and taken up there; resumed() gives
    // std::nullopt when this process was handed none.
    static void keepAcrossExec(HandOver& handOver);
    static std::optional<HandOver> resumed(const LaunchRequest& request);
    // Says on standard error that the request was handed over.
    static void sayHanded();
    // What a start that ends on a running instance that does not answer says.
    static QString notAnsweringText(const HandOver& handOver);
    // What a start says of a program that is not Lumeno holding the single-instance lock for
    // `seconds`: its process and its name.
    static QString foreignHolderText(qint64 pid, const QString& program, qint64 seconds);
    // A line on standard error in the program's name.
    static void say(const QString& text);
    static constexpr int kQuitWaitMs = 20000;
    // How long a start waits for a running instance's answer before it says that it does not answer.
    static constexpr int kAnswerWithinMs = 2000;
};
