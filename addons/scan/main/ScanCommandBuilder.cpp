/*
 * Translates a scan mode and its folder into option items, puts them in launch order and reads
 * back the list of scanned files. createScanCommand fills a map keyed by the kind of option, and
 * optionList then picks the entries that a mode needs, so both have to be given the same mode and
 * liaison flag. The functions keep no state between calls.
 */
#include "addons/scan/main/ScanCommandBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString item(char letter, const QString& value)
{
    // The value goes in unescaped, which is why createScanCommand refuses double quotes first.
    // Letter s with Auto gives -s="Auto".
    return QStringLiteral("-") + QLatin1Char(letter) + QStringLiteral("=\"") + value + QLatin1Char('"');
}

} // namespace

std::optional<ScanCommandBuilder::Command> ScanCommandBuilder::createScanCommand(int mode, const QString& savePath,
                                                                                  bool liaison, const QString& addOnName,
                                                                                  const QString& projectId)
{
    for (const QString& value : { savePath, addOnName, projectId }) {
        if (value.contains(QLatin1Char('"')))
            return std::nullopt;
    }
    // Indexed by Mode. Settings (6) has no entry here, so its branch below has to return before
    // scans[mode] is read.
    static const char* const scans[] = { "Auto", "Photo", "Document", "Custom", "Stitch", "DriverScan" };
    if (mode < Auto || mode > Settings)
        return std::nullopt;
    Command command;
    command.insert(QLatin1String(kLaunchSrcApp), item('f', liaison ? QStringLiteral("LMQ_WorkShop") : QStringLiteral("LMQ_Scan")));
    // Both values go through one arg() call, so a "%2" inside the add-on name is not replaced in
    // turn. Add-on "Card" with project "12" gives ZUL_WorkShop_Card:12.
    const QString returnTag = liaison ? QStringLiteral("ZUL_WorkShop_%1:%2").arg(addOnName, projectId) : QStringLiteral("ZUL_Scan");
    if (mode == Settings) {
        command.insert(QLatin1String(kScan),
                       item('o', liaison ? QStringLiteral("Preferences,Auto,DriverScan,Settings")
                                         : QStringLiteral("Preferences,Auto,Photo,Document,Custom,Stitch,DriverScan,Settings")));
        command.insert(QLatin1String(kSaveFormat),
                       item('x', liaison ? QStringLiteral("AUTO,JPG") : QStringLiteral("AUTO,JPG,TIF,PDF,MPDF,PNG")));
        return command;
    }
    command.insert(QLatin1String(kLaunchReturn), item('l', returnTag));
    command.insert(QLatin1String(kSave), item('p', savePath));
    // The bare folder, without letter or quotes; optionList leaves it out.
    command.insert(QLatin1String(kSavePath), savePath);
    command.insert(QLatin1String(kList), item('y', QDir(savePath).filePath(QLatin1String(kListFileName))));
    if (liaison)
        command.insert(QLatin1String(kSaveFormat), item('x', QStringLiteral("AUTO,JPG")));
    command.insert(QLatin1String(kScan), item('s', QLatin1String(scans[mode])));
    return command;
}

QStringList ScanCommandBuilder::optionList(const Command& command, int mode, bool liaison)
{
    QStringList keys;
    if (mode == Settings)
        keys = { QLatin1String(kSaveFormat), QLatin1String(kScan), QLatin1String(kLaunchSrcApp) };
    else
        keys = { QLatin1String(kScan), QLatin1String(kSave), QLatin1String(kList), QLatin1String(kLaunchSrcApp),
                 QLatin1String(kLaunchReturn) };
    if (mode != Settings && liaison)
        keys.append(QLatin1String(kSaveFormat));
    QStringList items;
    // The map is sorted by key name, so the order comes from this list: a liaison Auto scan gives
    // -s, -p, -y, -f, -l, -x, and Settings gives -x, -o, -f.
    for (const QString& key : keys) {
        if (command.contains(key))
            items.append(command.value(key));
    }
    return items;
}

std::optional<QStringList> ScanCommandBuilder::readListTextFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QFile file(path);
    // A file that exists but cannot be opened gives an empty list, not null.
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    QStringList paths;
    // Only CR LF ends a line. Two paths that each end in CR LF split into three parts, and the
    // empty last one is dropped.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"))) {
        if (!line.isEmpty())
            paths.append(line);
    }
    return paths;
}

const char* ScanCommandBuilder::counterOf(int mode)
{
    // Has to keep the order of Mode, since the mode is the index: Document (2) gives
    // "Scan_PDFScanButton".
    static const char* const counters[] = { "Scan_AutoScanButton", "Scan_PhotoScanButton", "Scan_PDFScanButton",
                                            "Scan_CustomScanButton", "Scan_MergeScanButton", "Scan_DriverOpenButton",
                                            "Scan_OpenScanSetteing" };
    return mode >= Auto && mode <= Settings ? counters[mode] : nullptr;
}
