/*
 * The browser side of the downloader, written as NPAPI plugin entry points. The browser first
 * exchanges function tables through NP_Initialize() and NP_GetEntryPoints(), or through
 * NP_LegacyMain() in one call. The work happens in NPP_New(): it picks the album values out of the
 * element's attributes and passes them to webPlugInStartIF(), which stores them, builds the view,
 * lets the hook adjust it and keeps the outcome for lastOutcome(). The stream, print and event
 * entries are there to fill the table and do no work.
 */
#include "online/album/plugin/LMQPlugin.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

QString g_U1_string;
QString g_U2_string;
QString g_P3_string;
QString g_P5_string;
QString g_P11_string;

namespace {

constexpr uint16_t kPluginTableVersion = 11;
constexpr uint16_t kLongBrowserTableVersion = 13;
constexpr int16_t kFileOnlyStream = 4;
constexpr NPError kNoError = 0;
constexpr NPError kGenericError = 1;

NPNetscapeFuncs gBrowserFuncs {};
lmqplugin::StartHook gHook;
lmqplugin::RalvoPlumetContentsPluginDownloadCtrlView::Outcome gLast = lmqplugin::RalvoPlumetContentsPluginDownloadCtrlView::Outcome::None;

// The browser's table, no more of it than it says it holds.
void keepBrowserTable(const NPNetscapeFuncs* table, bool longForm)
{
    // Cleared first, so entries beyond the copied part are null and nothing remains of an earlier
    // table.
    gBrowserFuncs = {};
    if (!table)
        return;
    // The short form ends after 40 function pointers, 320 bytes where a pointer takes 8. The size
    // the browser states is followed only up to the limit, so the copy cannot run past
    // gBrowserFuncs.
    const size_t shortSize = offsetof(NPNetscapeFuncs, functions) + 40 * sizeof(void*);
    const size_t limit = longForm ? sizeof(NPNetscapeFuncs) : shortSize;
    std::memcpy(&gBrowserFuncs, table, std::min<size_t>(std::max<size_t>(table->size, 4), limit));
}

void fillPluginTable(NPPluginFuncs* funcs)
{
    funcs->version = kPluginTableVersion;
    funcs->size = sizeof(NPPluginFuncs);
    funcs->newp = NPP_New;
    funcs->destroy = NPP_Destroy;
    funcs->setwindow = NPP_SetWindow;
    funcs->newstream = NPP_NewStream;
    funcs->destroystream = NPP_DestroyStream;
    funcs->asfile = NPP_StreamAsFile;
    funcs->writeready = NPP_WriteReady;
    funcs->write = NPP_Write;
    funcs->print = NPP_Print;
    funcs->event = NPP_HandleEvent;
    funcs->urlnotify = NPP_URLNotify;
    funcs->javaClass = nullptr;
    funcs->getvalue = NPP_GetValue;
    funcs->setvalue = NPP_SetValue;
}

QString text(const char* value)
{
    // A missing value is written as the C library prints a null string.
    return value ? QString::fromUtf8(value) : QStringLiteral("(null)");
}

} // namespace

namespace lmqplugin {

// Kept for all later starts; an empty function takes the hook out again.
void setStartHook(StartHook hook)
{
    gHook = std::move(hook);
}

RalvoPlumetContentsPluginDownloadCtrlView::Outcome lastOutcome()
{
    return gLast;
}

} // namespace lmqplugin

extern "C" {

NPError NP_Initialize(NPNetscapeFuncs* browserFuncs)
{
    keepBrowserTable(browserFuncs, false);
    return kNoError;
}

NPError NP_GetEntryPoints(NPPluginFuncs* pluginFuncs)
{
    if (pluginFuncs)
        fillPluginTable(pluginFuncs);
    return kNoError;
}

void NP_Shutdown() {}

NPError NP_LegacyMain(NPNetscapeFuncs* browserFuncs, NPPluginFuncs* pluginFuncs, NPP_ShutdownProcPtr* shutdown)
{
    // Version 13 still counts as short, 14 is the first long one. The null test comes first
    // because the version is read from the table.
    keepBrowserTable(browserFuncs, browserFuncs && browserFuncs->version > kLongBrowserTableVersion);
    if (pluginFuncs)
        fillPluginTable(pluginFuncs);
    if (shutdown)
        *shutdown = NP_Shutdown;
    return kNoError;
}

void webPlugInStartIF(const LMQPluginParameters* parameters)
{
    // A null record behaves like one with five null values: each becomes "(null)".
    const LMQPluginParameters none {};
    const LMQPluginParameters& p = parameters ? *parameters : none;
    g_U1_string = text(p.u1);
    g_U2_string = text(p.u2);
    g_P3_string = text(p.p3);
    g_P5_string = text(p.p5);
    g_P11_string = text(p.p11);
    lmqplugin::RalvoPlumetContentsPluginDownloadCtrlView view(
        { g_U1_string, g_U2_string, g_P3_string, g_P5_string, g_P11_string });
    // Runs between construction and start, the only time the hook can change what the view will
    // do.
    if (gHook)
        gHook(view);
    gLast = view.webPlugInStart();
}

NPError NPP_New(NPMIMEType, NPP, uint16_t, int16_t argc, char* argn[], char* argv[], NPSavedData*)
{
    QStringList names, values;
    // Null entries are stored as empty strings instead of being left out, so a name and its value
    // keep the same index.
    for (int16_t i = 0; argn && argv && i < argc; ++i) {
        names << QString::fromUtf8(argn[i] ? argn[i] : "");
        values << QString::fromUtf8(argv[i] ? argv[i] : "");
    }
    AlbumParameters picked;
    // An element without usable album values starts nothing, yet the browser is told that all went
    // well.
    if (!AlbumParameters::pickUp(names, values, &picked))
        return kNoError;
    // Only the values the element carried; the rest go over as missing.
    const auto value = [&](const char* lower, const char* upper) -> QByteArray {
        // Searched from the end, so the last of several equal names wins: u1=a followed by U1=b
        // gives b.
        for (qsizetype i = names.size() - 1; i >= 0; --i) {
            if (names[i] == QLatin1String(lower) || names[i] == QLatin1String(upper))
                return values[i].toUtf8();
        }
        return {};
    };
    // These arrays own the bytes the record points to and must live until webPlugInStartIF()
    // returns; it makes its own strings from them.
    const QByteArray u1 = value("u1", "U1"), u2 = value("u2", "U2"), p3 = value("p3", "P3"),
                     p5 = value("p5", "P5"), p11 = value("p11", "P11");
    // An attribute that was not found gives a null array, which goes over as a null pointer and
    // not as an empty text.
    const auto pointer = [](const QByteArray& v) { return v.isNull() ? nullptr : v.constData(); };
    const LMQPluginParameters record { pointer(u1), pointer(u2), pointer(p3), pointer(p5), pointer(p11) };
    webPlugInStartIF(&record);
    return kNoError;
}

NPError NPP_Destroy(NPP, NPSavedData**) { return kNoError; }
NPError NPP_SetWindow(NPP, NPWindow*) { return kNoError; }

NPError NPP_NewStream(NPP, NPMIMEType, NPStream*, NPBool, uint16_t* stype)
{
    // Asks for the stream as a finished file, which goes to NPP_StreamAsFile() instead of arriving
    // piece by piece through NPP_Write().
    if (stype)
        *stype = kFileOnlyStream;
    return kNoError;
}

NPError NPP_DestroyStream(NPP, NPStream*, NPReason) { return kNoError; }
void NPP_StreamAsFile(NPP, NPStream*, const char*) {}
int32_t NPP_WriteReady(NPP, NPStream*) { return 0; }
int32_t NPP_Write(NPP, NPStream*, int32_t, int32_t, void*) { return 0; }
void NPP_Print(NPP, NPPrint*) {}
int16_t NPP_HandleEvent(NPP, void*) { return 0; }
void NPP_URLNotify(NPP, const char*, NPReason reason, void*) { (void)reason; }
// No variable is supported in either direction, so both calls answer with an error and leave the
// value untouched.
NPError NPP_GetValue(NPP, NPPVariable, void*) { return kGenericError; }
NPError NPP_SetValue(NPP, NPNVariable, void*) { return kGenericError; }
}
