#include "addons/presentation/PresentationMain.h"

#include "addons/presentation/PresentationExec.h"
#include "common/settings/GXFolderPath.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"

#include <QFileInfo>

LUMENO_REGISTER_CLASS(PresentationMain, AddOnMainBasic)

PresentationMain::PresentationMain()
{
    initAddOnEntryData(QStringLiteral("Presentation"));
}

bool PresentationMain::writeShowcasePreferences(const QString& preferencesFile, const QString& showcaseFolder)
{
    QVariantMap preferences =
        QFileInfo::exists(preferencesFile) ? platform::PropertyList::readDictionaryFile(preferencesFile).value_or(QVariantMap())
                                           : QVariantMap();
    if (preferences.contains(QStringLiteral("Presentation")))
        return true;
    preferences.insert(QStringLiteral("Presentation"),
                       QVariantMap{{QStringLiteral("FolderPathPictureList"), showcaseFolder},
                                   {QStringLiteral("FolderPathWorkList"), showcaseFolder},
                                   {QStringLiteral("FileNamePictureList"), QStringLiteral("ImageList")},
                                   {QStringLiteral("FileNameWorkList"), QStringLiteral("PRInfo")}});
    return platform::PropertyList::writeFile(preferencesFile, preferences);
}

qint32 PresentationMain::initialize(IDiraVudeInterface* host)
{
    const qint32 counter = AddOnMainBasic::initialize(host);
    if (counter == 1)
        writeShowcasePreferences(GXFolderPath::usersAppInfoPlistFilePath(), GXFolderPath::usersShowcaseFolderPath());
    return counter;
}

platform::Object* PresentationMain::createInterface(const QString& className)
{
    platform::Object* object = AddOnMainBasic::createInterface(className);
    if (auto* exec = dynamic_cast<PresentationExec*>(object))
        exec->setDiraVudeInterface(diraVudeInterface());
    return object;
}

StatusCode PresentationMain::releaseInterface(platform::Object* object)
{
    if (!object || !isContainsInstance(object))
        return kStatusInvalidArgument;
    if (auto* exec = dynamic_cast<PresentationExec*>(object))
        exec->cancelAndWait();
    return AddOnMainBasic::releaseInterface(object);
}
