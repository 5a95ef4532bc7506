/*
 * Builds the option string that carries a scan's result back and hands it to the application.
 * launchOptions makes the string, and deliver sends it to a running instance or, if no connection
 * can be made, starts the program with it.
 */
#include "addons/scan/scanutility/ScanUtilityReturn.h"

#include "common/launch/AnalyzeOption.h"
#include "common/launch/ConnectionNames.h"
#include "common/launch/InterprocessMessageSender.h"

#include "platform/core/StandardFolders.h"

#include <QFileInfo>
#include <QProcess>

// For a tag "ZUL_WorkShop_a:b" and a list "/tmp/l.txt" the result is -f="ZUL_WorkShop_a:b"
// -d="/tmp/l.txt". Other tags get the -f item alone.
QString ScanUtilityReturn::launchOptions(const ScanUtilityOptions& options)
{
    const QString tag = options.returnTag();
    if (tag.isEmpty() || tag.contains(QLatin1Char('"')))
        return {};
    QString result = QStringLiteral("-f=\"%1\"").arg(tag);
    if (tag.startsWith(QLatin1String(kWorkShopTag)) && !options.listPath().isEmpty()) {
        // A double quote would end the quoted value early, so no string is built at all, not even
        // one without the list.
        if (options.listPath().contains(QLatin1Char('"')))
            return {};
        result += QStringLiteral(" -d=\"%1\"").arg(options.listPath());
    }
    return result;
}

QString ScanUtilityReturn::applicationProgram()
{
    const QString folder = platform::StandardFolders::applicationFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1String("/Lumeno");
}

bool ScanUtilityReturn::deliver(const QString& launchOptions, QString* error)
{
    if (launchOptions.isEmpty()) {
        if (error)
            *error = QStringLiteral("nothing to return with");
        return false;
    }
    {
        InterprocessMessageSender sender;
        // Once connected, a refused request is an error and does not fall through to the start
        // below, which would launch the program beside a running one.
        if (sender.connectServer(MainConnectionName()) == InterprocessMessageSender::kConnected) {
            if (sender.sendStringValue(launchOptions) == InterprocessMessageSender::kDelivered)
                return true;
            if (error)
                *error = QStringLiteral("the application did not take the request");
            return false;
        }
    }
    const QString program = applicationProgram();
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        if (error)
            *error = QStringLiteral("the application is not running and %1 cannot be started").arg(program);
        return false;
    }
    // One item per argument, no shell.
    if (!QProcess::startDetached(program, AnalyzeOption::divideExecOption(launchOptions))) {
        if (error)
            *error = QStringLiteral("%1 cannot be started").arg(program);
        return false;
    }
    return true;
}
