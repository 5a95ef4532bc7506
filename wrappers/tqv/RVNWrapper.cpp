#include "wrappers/tqv/RVNWrapper.h"

#include "wrappers/tqv/TQVEngine.h"
#include "wrappers/tqv/TQVWrapper.h"

void RVNWrapper::Release::operator()(RVN* layout) const
{
    tqvwrapper::engine().RVN_Delete(layout);
}

RVNWrapper::RVNWrapper()
{
    // Without the engine (or memory) there is no engine object, and every call fails.
    try {
        m_rvn.reset(tqvwrapper::engine().RVN_New());
    } catch (...) {
        m_rvn.reset();
    }
}

RVNWrapper::~RVNWrapper() = default;

template <typename Call>
uint32_t RVNWrapper::call(Call&& engineCall)
{
    // Without an engine object (no engine or no memory when the wrapper was made) nothing can
    // be laid out.
    if (!m_rvn)
        return TLB_RESULT_OTHER;
    try {
        const tqv::EngineFunctions& engine = tqvwrapper::engine();
        if (engineCall(engine, *m_rvn))
            return TQVWrapper::kResultSuccess;
        const uint32_t code = (m_rvn.get()->*engine.RVN_GetErrorCode)();
        return code != 0 ? code : TLB_RESULT_OTHER;
    } catch (...) {
        return TLB_RESULT_OTHER;
    }
}

uint32_t RVNWrapper::initRVN()
{
    return call([](const tqv::EngineFunctions& e, RVN& r) { return (r.*e.RVN_Init)(); });
}

uint32_t RVNWrapper::removeAllImageInfo()
{
    return call([](const tqv::EngineFunctions& e, RVN& r) { return (r.*e.RVN_RemoveAllImageInfo)(); });
}

uint32_t RVNWrapper::appendImageInfo(const char* imageInfoXml)
{
    if (!imageInfoXml)
        return TQVWrapper::kResultMissingArgument;
    return call([&](const tqv::EngineFunctions& e, RVN& r) { return (r.*e.RVN_AppendImageInfo)(imageInfoXml); });
}

uint32_t RVNWrapper::setLayoutTemplate(const char* pageXml)
{
    if (!pageXml)
        return TQVWrapper::kResultMissingArgument;
    return call([&](const tqv::EngineFunctions& e, RVN& r) { return (r.*e.RVN_SetLayoutTemplate)(pageXml); });
}

uint32_t RVNWrapper::setLayoutOption(const char* layoutInfoXml)
{
    if (!layoutInfoXml)
        return TQVWrapper::kResultMissingArgument;
    return call([&](const tqv::EngineFunctions& e, RVN& r) { return (r.*e.RVN_SetLayoutOption)(layoutInfoXml); });
}

uint32_t RVNWrapper::startLayout(int32_t imageSelectId)
{
    return call([&](const tqv::EngineFunctions& e, RVN& r) { return (r.*e.RVN_StartLayout)(imageSelectId); });
}

uint32_t RVNWrapper::getLayoutedXMLSize(int32_t* size)
{
    if (!size)
        return TQVWrapper::kResultMissingArgument;
    return call([&](const tqv::EngineFunctions& e, RVN& r) { return (r.*e.RVN_GetLayoutedXMLSize)(size); });
}

uint32_t RVNWrapper::getLayoutedXML(char** buffer)
{
    if (!buffer || !*buffer)
        return TQVWrapper::kResultMissingArgument;
    return call([&](const tqv::EngineFunctions& e, RVN& r) { return (r.*e.RVN_GetLayoutedXML)(buffer); });
}

void RVNWrapper::getVersion(int32_t*, int32_t*, int32_t*)
{
}
