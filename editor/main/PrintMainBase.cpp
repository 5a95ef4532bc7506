/*
 * Ties the host to the add-on's objects: those made here get a pointer back to this one, and
 * through it they reach the host's interfaces. The add-on's identity is derived in steps from
 * className(), by way of the bundle path and its parent folder, to the name under which the entry
 * data are read.
 */
#include "editor/main/PrintMainBase.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudeMessage.h"
#include "editor/main/IPrintMainClient.h"
#include "editor/main/ProposalPreviewExec.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QFileInfo>

LUMENO_REGISTER_CLASS(PrintMainBase, AddOnMainBasic)

PrintMainBase::PrintMainBase() = default;
PrintMainBase::~PrintMainBase() = default;

qint32 PrintMainBase::initialize(IDiraVudeInterface* host)
{
    const qint32 counter = AddOnMainBasic::initialize(host);
    // The class of a subclass is known only once it is constructed, so the entry data are
    // read here rather than in the constructor.
    if (!m_entryDataRead) {
        // Later calls still run the base's initialize() but do not read the entry data again.
        m_entryDataRead = true;
        initAddOnEntryData(addonName());
    }
    return counter;
}

platform::Object* PrintMainBase::createInterface(const QString& className)
{
    platform::Object* object = AddOnMainBasic::createInterface(className);
    if (auto* client = dynamic_cast<IPrintMainClient*>(object))
        client->setPrintMain(this);
    return object;
}

StatusCode PrintMainBase::releaseInterface(platform::Object* object)
{
    // Comes before the cast, because dynamic_cast on a pointer to an object that is already gone
    // is undefined.
    if (!isContainsInstance(object))
        return kStatusInvalidArgument;
    if (auto* proposal = dynamic_cast<ProposalPreviewExec*>(object))
        proposal->cancelAndWait();
    return AddOnMainBasic::releaseInterface(object);
}

QString PrintMainBase::entryPluginPath() const
{
    // Lets several threads ask at once. The first answer is kept, even an empty one, so a call
    // before the subclass is fully constructed would fix the wrong path.
    std::call_once(m_pathOnce, [this] {
        if (const auto bundle = platform::Bundle::bundleForClass(className()))
            m_entryPluginPath = bundle->bundlePath();
    });
    return m_entryPluginPath;
}

QString PrintMainBase::addonName() const
{
    // For "/x/CalendarPrint/Main.bundle", absolutePath() gives "/x/CalendarPrint" and fileName()
    // gives "CalendarPrint".
    const QString path = entryPluginPath();
    return path.isEmpty() ? QString() : QFileInfo(QFileInfo(path).absolutePath()).fileName();
}

IDiraVudeMessage* PrintMainBase::diraVudeMessage() const
{
    IDiraVudeInterface* host = diraVudeIF();
    return host ? host->queryInterface<IDiraVudeMessage>(QStringLiteral("IDiraVudeMessage")) : nullptr;
}

std::optional<QList<std::shared_ptr<ActionControl>>> PrintMainBase::hostActionControls() const
{
    IDiraVudeInterface* host = diraVudeIF();
    auto* liaison = host ? host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction")) : nullptr;
    QList<std::shared_ptr<ActionControl>> controls;
    // nullopt means the list could not be had; an empty list means the host answered with no
    // controls.
    if (!liaison || liaison->enumActionControl(&controls) != kStatusOK)
        return std::nullopt;
    return controls;
}

std::unique_ptr<ResourceSelector> PrintMainBase::resSelector() const
{
    return ResourceSelector::resourceSelectorWithClass(className());
}
