/*
 * Hands a web album over to an installed program that can take it. webPlugInStart asks
 * InstallCheck what is there and then goes one of three ways: the downloader, the older sibling
 * application, or an alert. On the first two ways the parameters are written to a free file in the
 * parameter folder, and the started program is given that file's path. The launcher, the alert and
 * the folder are members with defaults from the constructor, so a caller that wants others must
 * set them before the start.
 */
#include "online/album/plugin/RalvoPlumetContentsPluginDownloadCtrlView.h"

#include "platform/core/PropertyList.h"
#include "platform/core/StandardFolders.h"

#include <QApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>

#include <cstdio>

namespace lmqplugin {

namespace {

constexpr const char* kSiblingPrefix = "/opt/Ralvo Utilities/Tessaprint EX/Tessaprint EX.app/Contents/";

// The whole major number of a version ("10.2" is 10); a version that starts with a letter is
// read as one hexadecimal digit, as the sibling's early versions were numbered.
int majorVersion(const QString& version)
{
    // Digits are counted up to the first other character, so "10.2" stops at the dot and gives 10,
    // not 1. "A4" has no leading digit and its first letter reads as 10; an empty version or one
    // such as "x1" gives 0.
    qsizetype digits = 0;
    while (digits < version.size() && version[digits].isDigit())
        ++digits;
    if (digits > 0)
        return version.left(digits).toInt();
    bool ok = false;
    const int value = version.left(1).toInt(&ok, 16);
    return ok ? value : 0;
}

} // namespace

InstallLocations InstallLocations::standard()
{
    const QString app = platform::StandardFolders::applicationFolder();
    return { app + QStringLiteral("/Lumeno"), app + QStringLiteral("/AddOn/NYRA/NyraDownLoadAPP"),
             QString::fromLatin1(kSiblingPrefix) + QStringLiteral("MacOS/Tessaprint EX"),
             QString::fromLatin1(kSiblingPrefix) + QStringLiteral("info.plist") };
}

QString downloaderLockPath(const QString& parameterFolder)
{
    return parameterFolder + QStringLiteral("/NyraDownLoadAPP.lock");
}

RalvoPlumetContentsPluginDownloadCtrlView::RalvoPlumetContentsPluginDownloadCtrlView(AlbumParameters parameters,
                                                                                     InstallLocations locations)
    : m_parameters(std::move(parameters))
    , m_locations(std::move(locations))
    , m_folder(AlbumParameters::parameterFolder())
    , m_launcher([](const QString& program, const QStringList& arguments) {
        // It outlives the caller, whose output it must not hold open.
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        return process.startDetached();
    })
    , m_alert([](const QString& header) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QMessageBox::warning(nullptr, QString(), header);
        else
            std::fprintf(stderr, "%s\n", header.toUtf8().constData());
    })
{
}

bool RalvoPlumetContentsPluginDownloadCtrlView::isAlreadyBooted(const QString& path) const
{
    if (m_folder.isEmpty() || !QFileInfo::exists(path))
        return false;
    QLockFile lock(downloaderLockPath(m_folder));
    // tryLock(0) does not wait: a lock that cannot be had at once counts as a running downloader.
    // One that is had is given back straight away, so that a downloader started next can take it.
    if (!lock.tryLock(0))
        return true;
    lock.unlock();
    return false;
}

int RalvoPlumetContentsPluginDownloadCtrlView::InstallCheck() const
{
    if (QFileInfo::exists(m_locations.application))
        return 1;
    if (!QFileInfo::exists(m_locations.siblingProgram))
        return 0;
    const auto info = platform::PropertyList::readDictionaryFile(m_locations.siblingInfo);
    if (!info)
        return 0;
    // A major version of 3 or more is needed: "2.9" gives 2 and is refused, "3.0" gives 3 and
    // passes. A missing key reads as an empty version, which gives 0.
    return majorVersion(info->value(QStringLiteral("CFBundleVersion")).toString()) > 2 ? 2 : 0;
}

bool RalvoPlumetContentsPluginDownloadCtrlView::makeXML(const QString& path) const
{
    return m_parameters.writeFile(path);
}

bool RalvoPlumetContentsPluginDownloadCtrlView::launchDownloader(const QString& path) const
{
    return m_launcher(m_locations.downloader, { QStringLiteral("--prdt"), path });
}

QString RalvoPlumetContentsPluginDownloadCtrlView::getXmlPath(const QString& prefix) const
{
    return AlbumParameters::freeFilePath(m_folder, prefix);
}

RalvoPlumetContentsPluginDownloadCtrlView::Outcome RalvoPlumetContentsPluginDownloadCtrlView::webPlugInStart()
{
    switch (InstallCheck()) {
    case 1: {
        if (isAlreadyBooted(m_locations.downloader))
            return Outcome::AlreadyRunning;
        const QString path = getXmlPath(QStringLiteral("LMQ"));
        if (path.isEmpty() || !makeXML(path))
            return Outcome::NoFile;
        launchDownloader(path);
        return Outcome::Downloader;
    }
    case 2: {
        const QString path = getXmlPath(QStringLiteral("TSPEX"));
        if (path.isEmpty() || !makeXML(path))
            return Outcome::NoFile;
        // No shell splits this, so the sibling gets a single argument, option and quoted path
        // together. One arg call fills both places, so a percent sign in the path is not taken for
        // a place marker.
        m_launcher(m_locations.siblingProgram, { QStringLiteral("/%1 '%2'").arg(QStringLiteral("Nyra_CPR"), path) });
        return Outcome::Sibling;
    }
    default:
        m_alert(QString::fromLatin1(kAlertHeader));
        return Outcome::Alert;
    }
}

} // namespace lmqplugin
