// lmq-album-handoff: the way in from a web album page now that no browser hosts the plug-in.
// Takes the embed element's parameters as name=value arguments (a later one replaces an
// earlier one) and hands them on as the plug-in does: parameter file, then the downloader
// (or the sibling application).
#include "online/album/DesktopSession.h"
#include "online/album/plugin/LMQPlugin.h"

#include "platform/core/CommandLine.h"

#include <QApplication>

#include <cstring>

namespace {

const char* const kUsage =
    "usage: lmq-album-handoff NAME=VALUE...\n"
    "Hands a web album page's parameters (u1, u2, p3, p5, p11) to the album downloader.\n";

} // namespace

int main(int argc, char** argv)
{
    if (const auto answered = platform::CommandLine::answerStandardOptions("lmq-album-handoff", argc, argv, kUsage))
        return *answered;
    // Refused before anything starts: no parameter file is written and no downloader runs.
    if (argc < 2)
        return platform::CommandLine::refuse("lmq-album-handoff", "no parameters given", kUsage);
    for (int i = 1; i < argc; ++i) {
        const char* equals = std::strchr(argv[i], '=');
        if (!equals || equals == argv[i])
            return platform::CommandLine::refuse("lmq-album-handoff", "parameters are NAME=VALUE", kUsage);
    }
    // The downloader it starts shows its progress on the desktop, and so does its alert.
    if (!DesktopSession::hasDisplay())
        return DesktopSession::refuseWithoutDisplay("lmq-album-handoff");
    QApplication app(argc, argv);
    QStringList names, values;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        names << argument.left(equals);
        values << argument.mid(equals + 1);
    }
    const auto value = [&](const char* lower, const char* upper) -> QByteArray {
        for (qsizetype i = names.size() - 1; i >= 0; --i) {
            if (names[i] == QLatin1String(lower) || names[i] == QLatin1String(upper))
                return values[i].toUtf8();
        }
        return {};
    };
    const QByteArray u1 = value("u1", "U1"), u2 = value("u2", "U2"), p3 = value("p3", "P3"),
                     p5 = value("p5", "P5"), p11 = value("p11", "P11");
    const auto pointer = [](const QByteArray& v) { return v.isNull() ? nullptr : v.constData(); };
    const LMQPluginParameters record { pointer(u1), pointer(u2), pointer(p3), pointer(p5), pointer(p11) };
    webPlugInStartIF(&record);
    using Outcome = lmqplugin::RalvoPlumetContentsPluginDownloadCtrlView::Outcome;
    const Outcome outcome = lmqplugin::lastOutcome();
    return outcome == Outcome::Downloader || outcome == Outcome::Sibling ? 0 : 1;
}
