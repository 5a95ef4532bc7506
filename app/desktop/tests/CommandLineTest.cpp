// Every program of the application folder on its command line: --help prints its usage on
// standard output, --version its version, both with status 0; an argument it does not know is
// named on standard error with status 2. None of the three writes a file or leaves a process.
#include "platform/testsupport/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

struct Program {
    const char* path;   // below the application folder
    const char* name;
};

const Program kPrograms[] = {
    {"Lumeno", "Lumeno"},
    {"catalogctl", "catalogctl"},
    {"lmq-album-handoff", "lmq-album-handoff"},
    {"AddOn/NYRA/NyraDownLoadAPP", "NyraDownLoadAPP"},
    {"KQVUtility", "KQVUtility"},
    {"make-sample-library", "make-sample-library"},
    {"lumeno-thumbgrid", "lumeno-thumbgrid"},
    {"lumeno-cropframe", "lumeno-cropframe"},
    {"lumeno-titledstack", "lumeno-titledstack"},
    {"lumeno-detailviewer", "lumeno-detailviewer"},
    {"lumeno-print-tree", "lumeno-print-tree"},
    {"lumeno-print-dialog", "lumeno-print-dialog"},
};

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Outcome run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Outcome result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.err = "did not end";
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Every file and folder below the home.
QStringList contents(const QString& home)
{
    QStringList all;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all.append(it.next());
    all.sort();
    return all;
}

} // namespace

TEST(CommandLine, HelpVersionAndUsageErrorsOfEveryProgram)
{
    testsupport::TempHome home;
    const QStringList before = contents(home.path());
    const QString app = qEnvironmentVariable("LUMENO_APP_DIR");
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const QString program = app + QLatin1Char('/') + QLatin1String(p.path);
        const QString name = QLatin1String(p.name);

        const Outcome help = run(program, {QStringLiteral("--help")});
        EXPECT_EQ(help.status, 0) << help.err.constData();
        EXPECT_TRUE(help.out.startsWith("usage: " + name.toUtf8() + " ")) << help.out.constData();
        EXPECT_TRUE(help.err.isEmpty()) << help.err.constData();

        const Outcome version = run(program, {QStringLiteral("--version")});
        EXPECT_EQ(version.status, 0) << version.err.constData();
        const QRegularExpression versionLine(QStringLiteral("^%1 \\(Lumeno\\) \\d+\\.\\d+\\.\\d+\\n$").arg(name));
        EXPECT_TRUE(versionLine.match(QString::fromUtf8(version.out)).hasMatch()) << version.out.constData();

        const Outcome wrong = run(program, {QStringLiteral("--no-such-option")});
        EXPECT_EQ(wrong.status, 2) << wrong.err.constData();
        EXPECT_TRUE(wrong.out.isEmpty()) << wrong.out.constData();
        EXPECT_TRUE(wrong.err.startsWith(name.toUtf8() + ": ")) << wrong.err.constData();

        EXPECT_EQ(contents(home.path()), before) << "it wrote into the home";
    }
}

// A function of -f that nothing offers is named, as an unknown option is, instead of a start
// that ignores it.
TEST(CommandLine, LumenoRefusesAFunctionNothingOffers)
{
    testsupport::TempHome home;
    const QString lumeno = qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/Lumeno");
    const Outcome wrong = run(lumeno, {QStringLiteral("-f=NOPE")});
    EXPECT_EQ(wrong.status, 2) << wrong.err.constData();
    EXPECT_TRUE(wrong.err.startsWith("Lumeno: unknown function NOPE")) << wrong.err.constData();
    EXPECT_TRUE(wrong.out.isEmpty()) << wrong.out.constData();
}

// The manual page and --help say the same: the same functions, and -d under one name.
TEST(CommandLine, LumenoManualPageAndHelpAgree)
{
    const Outcome help = run(qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/Lumeno"), {QStringLiteral("--help")});
    ASSERT_EQ(help.status, 0);
    QFile page(qEnvironmentVariable("LUMENO_SOURCE_DIR") + QStringLiteral("/app/desktop/lumeno.1.in"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The page's options, without the backslashes of its markup.
    QString man = QString::fromUtf8(page.readAll()).remove(QLatin1Char('\\'));
    man = man.section(QStringLiteral(".SH OPTIONS"), 1).section(QStringLiteral(".SH "), 0, 0);
    const QString usage = QString::fromUtf8(help.out);
    const QRegularExpression function(QStringLiteral("\\b(QDK|[A-Z]{3}_[A-Za-z_]+)\\b"));
    const auto functions = [&](const QString& text) {
        QStringList found;
        for (auto it = function.globalMatch(text); it.hasNext();)
            found.append(it.next().captured(1));
        found.removeDuplicates();
        found.sort();
        return found;
    };
    EXPECT_EQ(functions(usage), functions(man)) << usage.toStdString();
    EXPECT_FALSE(functions(usage).isEmpty());
    const QRegularExpression dOption(QStringLiteral("-d=\\s*([A-Z]+)"));
    const QRegularExpression dPage(QStringLiteral("\\.BI -d= ([A-Z]+)"));
    const QString inHelp = dOption.match(usage).captured(1);
    EXPECT_FALSE(inHelp.isEmpty());
    EXPECT_EQ(inHelp, dPage.match(man).captured(1));
    for (const QString& option : {QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("--version"),
                                  QStringLiteral("-p="), QStringLiteral("-f=")}) {
        EXPECT_TRUE(usage.contains(option)) << option.toStdString();
        EXPECT_TRUE(man.contains(option)) << option.toStdString();
    }
}

namespace {

// An X server of the test's own on a free display (-displayfd), ended and waited for when it
// goes, whatever the test's outcome: none is left behind.
class OwnDisplay {
public:
    OwnDisplay()
    {
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1024x768x24")});
        if (!m_server.waitForStarted(30000))
            return;
        QByteArray number;
        while (!number.contains('\n') && m_server.state() == QProcess::Running && m_server.waitForReadyRead(60000))
            number += m_server.readAllStandardOutput();
        if (number.contains('\n'))
            m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }
    ~OwnDisplay()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;
    // ":N", or empty when the server did not come up.
    QString display() const { return m_display; }
    QString errors() { return QString::fromLocal8Bit(m_server.readAllStandardError()); }

private:
    QProcess m_server;
    QString m_display;
};

} // namespace

// The scanning program on a display answers its command line in the terminal at once, as it
// does without one: no window waits for a click before the answer.
TEST(CommandLine, KQVUtilityOnADisplayAnswersWithoutAWindow)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    testsupport::TempHome home;
    OwnDisplay display;
    ASSERT_FALSE(display.display().isEmpty()) << "Xvfb did not come up: " << display.errors().toStdString();
    const QString program = qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/KQVUtility");
    struct Case {
        QStringList arguments;
        int status;
        bool usageOnOut;
    };
    const Case cases[] = {
        {{QStringLiteral("-h")}, 0, true},
        {{QStringLiteral("--no-such-option")}, 2, false},
        {{}, 2, false},
        {{QStringLiteral("-s=\"Nope\"")}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display.display());
        environment.remove(QStringLiteral("XAUTHORITY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(environment);
        process.start(program, c.arguments);
        const bool ended = process.waitForFinished(60000);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        ASSERT_TRUE(ended) << "it waits for a window";
        const QByteArray errors = process.readAllStandardError();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.constData();
        EXPECT_EQ(process.exitCode(), c.status) << errors.constData();
        const QByteArray out = process.readAllStandardOutput();
        EXPECT_EQ(out.startsWith("usage: KQVUtility "), c.usageOnOut) << out.constData();
    }
}
