#include "editor/main/ShowCaseCheck.h"

#include "common/contract/IDiraVudeMessage.h"
#include "common/settings/GXFolderPath.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/main/ResourceSelector.h"

#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

void refuse(IDiraVudeMessage* message, const QString& key)
{
    if (message)
        message->showMessage(ResourceSelector::frameworkLocalizedString(key),
                             ResourceSelector::frameworkLocalizedString(QStringLiteral("CommonEdit_00110")), QString(),
                             QString(), 0);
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
        if (!info || QDir::cleanPath(info.child(QStringLiteral("originalPath")).text()) != QDir::cleanPath(path))
            return CommonEditHelper::checkProposalDataExist(message, QString());
        if (!info.child(QStringLiteral("launchMainAppInfo")).text().startsWith(QStringLiteral("-f=\"%1\"").arg(keyword))) {
            refuse(message, QStringLiteral("ShowCaseWorkOfAnotherKind"));
            return false;
        }
        if (QFileInfo(path).isSymLink()) {
            refuse(message, QStringLiteral("ShowCaseWorkRefused"));
            return false;
        }
    }
    return CommonEditHelper::checkProposalDataExist(message, path);
}
