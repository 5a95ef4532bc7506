#include "wrappers/tqv/RVNWrapper.h"

#include "wrappers/tqv/TQVWrapper.h"

#include "platform/tqv/RVN.h"
#include "platform/tqv/TlbRecords.h"

RVNWrapper::RVNWrapper()
{
    try {
        m_rvn = std::make_unique<RVN>();
    } catch (...) {
        m_rvn.reset();
    }
}

RVNWrapper::~RVNWrapper() = default;

template <typename Call>
uint32_t RVNWrapper::call(Call&& engineCall)
{
    // Without an engine object (no memory when the wrapper was made) nothing can be laid out.
    if (!m_rvn)
        return TLB_RESULT_OTHER;
    try {
        if (engineCall(*m_rvn))
            return TQVWrapper::kResultSuccess;
        const uint32_t code = m_rvn->GetErrorCode();
        return code != 0 ? code : TLB_RESULT_OTHER;
    } catch (...) {
        return TLB_RESULT_OTHER;
    }
}

uint32_t RVNWrapper::initRVN()
{
    return call([](RVN& r) { return r.Init(); });
}

uint32_t RVNWrapper::removeAllImageInfo()
{
    return call([](RVN& r) { return r.RemoveAllImageInfo(); });
}

uint32_t RVNWrapper::appendImageInfo(const char* imageInfoXml)
{
    if (!imageInfoXml)
        return TQVWrapper::kResultMissingArgument;
    return call([&](RVN& r) { return r.AppendImageInfo(imageInfoXml); });
}

uint32_t RVNWrapper::setLayoutTemplate(const char* pageXml)
{
    if (!pageXml)
        return TQVWrapper::kResultMissingArgument;
    return call([&](RVN& r) { return r.SetLayoutTemplate(pageXml); });
}

uint32_t RVNWrapper::setLayoutOption(const char* layoutInfoXml)
{
    if (!layoutInfoXml)
        return TQVWrapper::kResultMissingArgument;
    return call([&](RVN& r) { return r.SetLayoutOption(layoutInfoXml); });
}

uint32_t RVNWrapper::startLayout(int32_t imageSelectId)
{
    return call([&](RVN& r) { return r.StartLayout(imageSelectId); });
}

uint32_t RVNWrapper::getLayoutedXMLSize(int32_t* size)
{
    if (!size)
        return TQVWrapper::kResultMissingArgument;
    return call([&](RVN& r) { return r.GetLayoutedXMLSize(size); });
}

uint32_t RVNWrapper::getLayoutedXML(char** buffer)
{
    if (!buffer || !*buffer)
        return TQVWrapper::kResultMissingArgument;
    return call([&](RVN& r) { return r.GetLayoutedXML(buffer); });
}

void RVNWrapper::getVersion(int32_t*, int32_t*, int32_t*)
{
}
