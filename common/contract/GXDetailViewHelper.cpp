#include "common/contract/GXDetailViewHelper.h"

#include "common/contract/AddOnView.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QDir>

QString GXDetailViewHelper::detailViewPlugInPath()
{
    const std::shared_ptr<platform::Bundle> main = platform::Bundle::mainBundle();
    const QString application = main ? main->bundlePath() : QString();
    return QDir(application).filePath(QStringLiteral("PlugIns/") + QLatin1String(kPlugInName));
}

void GXDetailViewHelper::detailViewFrameClassInstance(std::unique_ptr<IDetailViewFrame>* frame)
{
    if (!frame)
        return;
    frame->reset();
    const std::shared_ptr<platform::Bundle> bundle = platform::Bundle::open(detailViewPlugInPath());
    if (!bundle || !bundle->load())
        return;
    std::unique_ptr<platform::Object> object = bundle->createPrincipalObject();
    if (!object)
        return;
    const QString frameClass = QLatin1String(kFrameClassName);
    if (!platform::ClassRegistry::classExists(frameClass)
        || !platform::ClassRegistry::isKindOf(object->className(), frameClass)
        || !dynamic_cast<AddOnView*>(object.get()))
        return;
    auto* typed = dynamic_cast<IDetailViewFrame*>(object.get());
    if (!typed)
        return;
    object.release();
    frame->reset(typed);
}

void GXDetailViewHelper::releaseDetailViewFrame(std::unique_ptr<IDetailViewFrame> frame)
{
    if (!frame)
        return;
    if (frame->canDestroyView()) {
        frame->destroyView();
        frame->unInitialize();
    }
    // The frame goes with `frame`: one that was never initialised is destroyed as well,
    // rather than left to leak.
}
