// Every program of the application folder on its command line: --help prints its usage on
// standard output, --version its version, both with status 0; an argument it does not know is
// named on standard error with status 2. None of the three writes a file or leaves a process.
#include "platform/testsupport/TestSupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>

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
