#include "addons/presentation/ArrangeDXRData.h"

#include "addons/presentation/ProposalData.h"
#include "addons/presentation/ShowcaseLists.h"
#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "platform/core/ClassRegistry.h"
#include "platform/xml/NSXMLDocument.h"
#include "platform/xml/NSXMLElement.h"
#include "templates/theme/ThemeUtility.h"

#include <QDir>
#include <QFileInfo>

LUMENO_REGISTER_CLASS(ArrangeDXRData, ExecAddOnBase)

namespace {

const platform::NSXMLElement* firstNamed(const platform::NSXMLNode* node, const QString& name)
{
    for (const auto& child : node->children()) {
        if (!child->isElement())
            continue;
        const auto* element = static_cast<const platform::NSXMLElement*>(child.get());
        if (element->name() == name)
            return element;
        if (const auto* found = firstNamed(element, name))
            return found;
    }
    return nullptr;
}

} // namespace

ArrangeDXRData::ArrangeDXRData()
{
    setShowcaseFolder(QDir(ProposalData::userDataFolder()).filePath(QStringLiteral("Showcase")));
}

ArrangeDXRData::~ArrangeDXRData()
{
    stopWorker();
}

void ArrangeDXRData::setShowcaseFolder(const QString& folder)
{
    m_showcaseFolder = folder;
    m_proposalDataPaths = getProposalDataPaths(folder);
}

QString ArrangeDXRData::getThemeIdFromTemplatePath(const QString& folder)
{
    ThemeUtility themes;
    const auto theme = themes.getThemeFromDirectory(folder);
    if (!theme)
        return {};
    return theme->value(QStringLiteral("themeExInfo")).toMap().value(QStringLiteral("ID")).toString();
}

QHash<QString, QStringList> ArrangeDXRData::getProposalDataPaths(const QString& showcaseFolder)
{
    QHash<QString, QStringList> byTheme;
    const QDir showcase(showcaseFolder);
    for (const QString& name : showcase.entryList({QStringLiteral("PRInfo*.xml")}, QDir::Files, QDir::Name)) {
        const auto doc = platform::NSXMLDocument::fromFile(showcase.filePath(name));
        if (!doc)
            continue;
        const platform::NSXMLElement* original = firstNamed(doc.get(), QStringLiteral("originalPath"));
        if (!original)
            continue;
        const QString work = original->stringValue().trimmed();
        const QString id = getThemeIdFromTemplatePath(work);
        if (!work.isEmpty() && !id.isEmpty())
            byTheme[id].append(QFileInfo(work).absolutePath());
    }
    return byTheme;
}

StatusCode ArrangeDXRData::setDataSource(const QVariantList& dataSource)
{
    ExecAddOnBase::setDataSource(dataSource);
    for (const QVariant& folder : dataSource) {
        const QString id = getThemeIdFromTemplatePath(folder.toString());
        if (!id.isEmpty())
            m_arrangeProposalDataPaths.append(m_proposalDataPaths.value(id));
    }
    return kStatusOK;
}

StatusCode ArrangeDXRData::setLiaisonParameters(const QString&, platform::Object* delegate, const QVariantList& liaisonParams)
{
    m_isLiaison = true;
    m_delegate = delegate;
    return setDataSource(liaisonParams);
}

StatusCode ArrangeDXRData::execAddOn(QWidget* ownerWindow)
{
    ExecAddOnBase::execAddOn(ownerWindow);
    startWorker([this] { arrangeProposalData(m_showcaseFolder, m_arrangeProposalDataPaths); }, [this] { notifyEnd(); });
    return kStatusOK;
}

void ArrangeDXRData::arrangeProposalData(const QString& showcaseFolder, const QStringList& slotFolders)
{
    // The list file names the slot; only a slot directly in the Showcase folder is removed.
    const ShowcaseLists lists(showcaseFolder);
    for (const QString& slot : slotFolders)
        lists.removePresentationDataByXML(slot + QStringLiteral(".xml"));
}

void ArrangeDXRData::notifyEnd()
{
    IDiraVudeInterface* host = diraVudeInterface();
    if (!host)
        return;
    if (m_isLiaison) {
        if (auto* action = host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction")))
            action->notifyLiaisonEnd(m_delegate, QVariant(), this);
    } else if (auto* controller = host->queryInterface<IDiraVudeAddOnController>(QStringLiteral("IDiraVudeAddOnController"))) {
        controller->notifyAddOnEnd(this, QVariant());
    }
}
