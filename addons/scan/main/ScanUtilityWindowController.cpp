/*
 * Makes the checks a scan needs and then starts the scanning program as a detached process. The
 * first failing check ends the attempt with its own Result, which messageKeyOf() turns into the
 * key of a message for the user.
 */
#include "addons/scan/main/ScanUtilityWindowController.h"

#include "common/util/FileUtility.h"
#include "common/util/ScanUtilityLocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

ScanUtilityWindowController::Result ScanUtilityWindowController::execScanUtility(const ScanCommandBuilder::Command& command,
                                                                                 int mode, bool liaison)
{
    const QString program = ScanUtilityLocator::scanUtilityPath();
    if (program.isEmpty())
        return Result::NotInstalled;
    // Opening the program's settings needs no save folder, so the folder and list steps are
    // skipped.
    if (mode != ScanCommandBuilder::Settings) {
        const QString folder = command.value(QLatin1String(ScanCommandBuilder::kSavePath));
        if (!QFileInfo::exists(folder)) {
            int error = 0;
            // Error 13 is reported the same way as an existing folder that cannot be written;
            // other errors count as a folder that could not be made.
            if (!FileUtility::createDirectoryAtPath(folder, true, {}, &error))
                return error == 13 ? Result::FolderNotWritable : Result::FolderNotMade;
        }
        if (!FileUtility::hasPermission(folder, 2))
            return Result::FolderNotWritable;
        const QString list = QDir(folder).filePath(QLatin1String(ScanCommandBuilder::kListFileName));
        // A list that cannot be removed stops the launch, as it could later be mistaken for the
        // new scan's list.
        if (QFileInfo::exists(list) && !QFile::remove(list))
            return Result::FolderNotWritable;
    }
    // One argument per option item, no shell between: a value cannot become a command.
    const QStringList arguments = ScanCommandBuilder::optionList(command, mode, liaison);
    // Launched says only that the process started, not that a scan succeeded.
    return QProcess::startDetached(program, arguments) ? Result::Launched : Result::LaunchFailed;
}

QString ScanUtilityWindowController::messageKeyOf(Result result)
{
    switch (result) {
    case Result::NotInstalled:
        return QStringLiteral("IDS_ERROR_MSG_SCANNER_DRIVER_NOT_INSTALL");
    case Result::FolderNotWritable:
        return QStringLiteral("IDS_ERROR_MSG_SCAN_FOLDER_NOT_WRITABLE");
    case Result::LaunchFailed:
        return QStringLiteral("IDS_ERROR_MSG_SCANNER_NOT_STARTED");
    // These are listed instead of using a default, so that a compiler can warn when a new Result
    // is not handled.
    case Result::Launched:
    case Result::FolderNotMade:
    case Result::TooManyPages: // said by the caller, with the limit
        break;
    }
    return {};
}
