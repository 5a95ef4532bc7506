// The command the scanning program is started with: one launch-option item per value
// (-s="Auto", -p="<folder>", ...), chosen by the scan mode and by whether the scan serves a
// print project, and the list file the program writes back ("list.txt", CR LF lines).
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class ScanCommandBuilder {
public:
    ScanCommandBuilder() = delete;

    enum Mode { Auto = 0, Photo, Document, Custom, Stitch, Driver, Settings };

    static constexpr const char* kLaunchSrcApp = "LaunchSrcAppCommand_Dic_Key";
    static constexpr const char* kLaunchReturn = "LaunchReturnCommand_Dic_Key";
    static constexpr const char* kScan = "ScanCommand_Dic_Key";
    static constexpr const char* kSave = "SaveCommand_Dic_Key";
    static constexpr const char* kSavePath = "SavePath_Dic_Key";
    static constexpr const char* kList = "ListCommand_Dic_Key";
    static constexpr const char* kSaveFormat = "SaveFormatCommand_Dic_Key";
    static constexpr const char* kListFileName = "list.txt";

    using Command = QMap<QString, QString>;

    // Null when a value cannot travel inside an option item: a double quote in it would end
    // the item early and let the rest pass for further options.
    static std::optional<Command> createScanCommand(int mode, const QString& savePath, bool liaison,
                                                    const QString& addOnName = {}, const QString& projectId = {});
    // The items in the order the program takes them.
    static QStringList optionList(const Command& command, int mode, bool liaison);
    // The listed paths, in file order; null when there is no file at `path`.
    static std::optional<QStringList> readListTextFile(const QString& path);
    // The usage counter of a scan mode.
    static const char* counterOf(int mode);
};
