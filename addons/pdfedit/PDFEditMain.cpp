/*
 * Registers the add-on's main object, which lets its base class create the requested object and
 * gives it the host interface if it is a PDFEditView.
 */
#include "addons/pdfedit/PDFEditMain.h"

#include "addons/pdfedit/PDFEditView.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PDFEditMain, AddOnMainBasic)

PDFEditMain::PDFEditMain()
{
    initAddOnEntryData(QStringLiteral("PDFEdit"));
}

platform::Object* PDFEditMain::createInterface(const QString& className)
{
    platform::Object* object = AddOnMainBasic::createInterface(className);
    if (auto* view = dynamic_cast<PDFEditView*>(object))
        view->setDiraVudeIF(diraVudeInterface());
    return object;
}
