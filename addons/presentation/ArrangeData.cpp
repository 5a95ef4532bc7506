#include "addons/presentation/ArrangeData.h"

#include "addons/presentation/PresentationManager.h"
#include "addons/presentation/ProposalData.h"
#include "addons/presentation/ShowcaseLists.h"
#include "common/launch/AnalyzeOption.h"
#include "common/launch/InterprocessMessageSender.h"
#include "common/settings/GXFolderPath.h"
#include "platform/core/ClassRegistry.h"
#include "platform/xml/NSXMLDocument.h"
#include "platform/xml/NSXMLElement.h"

#include <QDir>

LUMENO_REGISTER_CLASS(ArrangeData, ExecAddOnBase)

namespace {

// Elements of that name at any depth, in document order.
void collect(const platform::NSXMLNode* node, const QString& name, QList<const platform::NSXMLElement*>* out)
{
    for (const auto& child : node->children()) {
        if (!child->isElement())
            continue;
        const auto* element = static_cast<const platform::NSXMLElement*>(child.get());
        if (element->name() == name)
            out->append(element);
        collect(element, name, out);
    }
}

} // namespace

ArrangeData::ArrangeData()
    : m_connectionName(ProposalData::statusConnectionName())
{
}

ArrangeData::~ArrangeData()
{
    stopWorker();
}

void ArrangeData::setFolders(const QString& userDataFolder, const QString& addOnFolder)
{
    m_userDataFolder = userDataFolder;
    m_addOnFolder = addOnFolder;
}

StatusCode ArrangeData::setExecParameters(const QString& launchOptions)
{
    ExecAddOnBase::setExecParameters(launchOptions);
    if (launchOptions.isEmpty())
        return kStatusInvalidArgument;
    const QStringList items = AnalyzeOption::divideExecOption(launchOptions);
    if (items.isEmpty())
        return kStatusInvalidArgument;
    const QString file = AnalyzeOption::optionParameter(items, QStringLiteral("d"));
    if (file.isEmpty())
        return kStatusInvalidArgument;
    m_xmlFile = file;
    return kStatusOK;
}

StatusCode ArrangeData::execAddOn(QWidget* ownerWindow)
{
    ExecAddOnBase::execAddOn(ownerWindow);
    startWorker([this] { execute(); });
    return kStatusOK;
}

void ArrangeData::execute()
{
    InterprocessMessageSender sender;
    if (sender.connectServer(m_connectionName) != InterprocessMessageSender::kConnected) {
        ProposalData::sayNobodyListens(QStringLiteral("The proposal arrangement"), m_connectionName);
        return;
    }
    const QString user = m_userDataFolder.isEmpty() ? ProposalData::userDataFolder() : m_userDataFolder;
    const QString addOn = m_addOnFolder.isEmpty()
        ? QDir(GXFolderPath::appAddOnFolderPath()).filePath(QStringLiteral("Presentation"))
        : m_addOnFolder;
    sender.sendIntegerValue(arrange(user, addOn));
}

qint32 ArrangeData::arrange(const QString& userDataFolder, const QString& addOnFolder)
{
    const PresentationManager manager(userDataFolder, addOnFolder);
    const ShowcaseLists lists(manager.showcaseFolder());
    const auto doc = platform::NSXMLDocument::fromFile(m_xmlFile);
    if (!doc || !doc->rootElement())
        return kFailed;
    QList<const platform::NSXMLElement*> instructions;
    if (doc->rootElement()->name() == u"fileInfoList")
        instructions.append(doc->rootElement());
    collect(doc->rootElement(), QStringLiteral("fileInfoList"), &instructions);
    if (instructions.isEmpty())
        return kFailed;
    for (const platform::NSXMLElement* instruction : std::as_const(instructions)) {
        if (cancelled())
            return kFailed;
        const QString type = instruction->attribute(QStringLiteral("type"));
        if (type == u"delete") {
            for (const auto& child : instruction->children()) {
                const auto* info = child->isElement() ? static_cast<const platform::NSXMLElement*>(child.get()) : nullptr;
                if (!info || info->name() != u"fileInfo")
                    continue;
                if (!lists.removePresentationDataByXML(info->attribute(QStringLiteral("path"))))
                    return kFailed;
            }
        } else if (type == u"deleteAll") {
            if (!lists.removePresentationAllData())
                return kFailed;
        }
    }
    return kDone;
}
