#include "editor/main/ShowCaseCheck.h"

#include "common/contract/IDiraVudeMessage.h"
#include "common/settings/GXFolderPath.h"
#include "editor/main/ResourceSelector.h"

#include "platform/xml/XmlDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Told from the event loop: the check runs while the host hands a launch over, and a message's
// own event loop inside that hand-over let the host go on under it (the program crashed after
// the message was answered).
void refuse(IDiraVudeMessage* message, const QString& key)
{
    if (!message)
        return;
    const QString text = ResourceSelector::frameworkLocalizedString(key);
    const QString button = ResourceSelector::frameworkLocalizedString(QStringLiteral("CommonEdit_00110"));
    QTimer::singleShot(0, QCoreApplication::instance(), [message, text, button] { message->showMessage(text, button, QString(), QString(), 0); });
}

// The slot of a proposed work in the Showcase folder, or empty: the path must be exactly the
// work folder inside its slot folder, both named "PRInfo" with the same five digits.
QString proposalSlot(const QString& path, const QString& showcase)
{
    static const QRegularExpression kSlot(QStringLiteral("^PRInfo[0-9]{5}$"));
    const QString clean = QDir::cleanPath(path);
    const QFileInfo work(clean);
    const QString slot = work.dir().dirName();
    if (showcase.isEmpty() || !kSlot.match(slot).hasMatch() || work.fileName() != slot + QStringLiteral(".lmq")
        || QDir::cleanPath(work.dir().absolutePath() + QStringLiteral("/..")) != QDir::cleanPath(showcase))
        return {};
    return slot;
}

} // namespace

bool ShowCaseCheck::isInside(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QString root = QDir::cleanPath(folder) + QLatin1Char('/');
    if (!QDir::cleanPath(path).startsWith(root))
        return false;
    const QFileInfo real(path);
    if (!real.exists())
        return true;
    const QString realRoot = QFileInfo(folder).canonicalFilePath();
    return !realRoot.isEmpty() && real.canonicalFilePath().startsWith(realRoot + QLatin1Char('/'));
}

bool ShowCaseCheck::isOpenable(IDiraVudeMessage* message, const QString& path, const QString& workFolder,
                               const QString& keyword)
{
    if (!isInside(path, workFolder)) {
        const QString showcase = GXFolderPath::usersShowcaseFolderPath();
        const QString slot = proposalSlot(path, showcase);
        if (slot.isEmpty() || !isInside(path, showcase)) {
            refuse(message, QStringLiteral("ShowCaseWorkRefused"));
            return false;
        }
        // The proposal run's own list of the work says which add-on opens it.
        const auto list = platform::XmlDocument::readFile(QDir(showcase).filePath(slot + QStringLiteral(".xml")));
        const platform::XmlElement info = list ? list->child(QStringLiteral("workList")).child(QStringLiteral("info"))
                                               : platform::XmlElement();
        // Without its list (or with the list of another work) it is what a removed proposal left.
        if (!info || QDir::cleanPath(info.child(QStringLiteral("originalPath")).text()) != QDir::cleanPath(path)) {
            refuse(message, QStringLiteral("ProposalDataDeleted"));
            return false;
        }
        if (!info.child(QStringLiteral("launchMainAppInfo")).text().startsWith(QStringLiteral("-f=\"%1\"").arg(keyword))) {
            refuse(message, QStringLiteral("ShowCaseWorkOfAnotherKind"));
            return false;
        }
        if (QFileInfo(path).isSymLink()) {
            refuse(message, QStringLiteral("ShowCaseWorkRefused"));
            return false;
        }
    }
    if (!QFileInfo::exists(path)) {
        refuse(message, QStringLiteral("ProposalDataDeleted"));
        return false;
    }
    return true;
}
