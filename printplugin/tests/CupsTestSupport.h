// The print plug-in's tests against an IPP printer of their own, reached through CUPS with
// the paper tables of the United States.
#pragma once

#include "printplugin/paper/GXPaperSizeResources.h"
#include "printplugin/paper/GXPaperTypeResources.h"
#include "printplugin/tests/PrintTestSupport.h"

#include "platform/testsupport/IppTestPrinter.h"
#include "platform/testsupport/TestSupport.h"

// Starts `printer`, makes it the one IPP printer the CUPS back end offers (under its name, no
// scheduler reachable) and leaves no use of the engine's manager; false with `error` when the
// printer does not start.
inline bool useIppPrinter(testsupport::IppTestPrinter& printer, testsupport::ScopedEnv& env, QString* error)
{
    if (!printer.start(error))
        return false;
    setResidence(QStringLiteral("US"));
    GXPaperSizeResources::reload();
    GXPaperTypeResources::reload();
    env.set("CUPS_SERVER", QStringLiteral("localhost:%1").arg(testsupport::freeLoopbackPort()));
    env.set("LUMENO_IPP_PRINTERS", printer.name() + QLatin1Char('=') + printer.uri());
    while (OMRAManagerHelper::useCount() > 0)
        OMRAManagerHelper::terminate();
    OMRAEngine::shared().setBackendName(QStringLiteral("cups"));
    return true;
}
