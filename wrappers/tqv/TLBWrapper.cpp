/*
 * Passes each operation on to one owned engine object, once that object and the wrappers handed in
 * are known to exist. The engine answers with a bool, and a false is turned into its lastResult,
 * read before another call can change it.
 */
#include "wrappers/tqv/TLBWrapper.h"

#include "wrappers/tqv/TLB.h"
#include "wrappers/tqv/TLBImageWrapper.h"
#include "wrappers/tqv/TLBParamWrapper.h"
#include "wrappers/tqv/TQVWrapper.h"

#include "wrappers/tqv/TQVEngine.h"

#include <new>

TLBWrapper::TLBWrapper()
{
    try {
        m_tlb = std::make_unique<TLB>();
        // A missing handle is not a failure here: every run opens a new one.
        m_tlb->handle = tqvwrapper::engine().TLB_Init(m_tlb.get());
    } catch (...) {
        // Matters when TLB_Init throws after the object was made: dropping it leaves the null that
        // later calls answer with kResultNoRecord.
        m_tlb.reset();
    }
}

// Defined here because the unique_ptr needs the complete TLB type to delete it, and the header
// only declares that class.
TLBWrapper::~TLBWrapper() = default;

uint32_t TLBWrapper::initTLB()
{
    if (!m_tlb)
        return TQVWrapper::kResultNoRecord;
    return m_tlb->Reset() ? TQVWrapper::kResultSuccess : m_tlb->lastResult;
}

uint32_t TLBWrapper::sensingForLayout(TLBParamWrapper* param, TLBImageWrapper* srcImage)
{
    if (!m_tlb)
        return TQVWrapper::kResultNoRecord;
    // Only the wrappers are checked; a null record inside one goes on to the engine object.
    if (!param || !srcImage)
        return TQVWrapper::kResultMissingArgument;
    return m_tlb->SensingForLayout(param->tlbParam(), srcImage->tlbImage()) ? TQVWrapper::kResultSuccess
                                                                            : m_tlb->lastResult;
}

uint32_t TLBWrapper::execFinal(TLBParamWrapper* param, TLBImageWrapper* srcImage, TLBImageWrapper* dstImage)
{
    if (!m_tlb)
        return TQVWrapper::kResultNoRecord;
    if (!param || !srcImage || !dstImage)
        return TQVWrapper::kResultMissingArgument;
    return m_tlb->ExecFinal(param->tlbParam(), srcImage->tlbImage(), dstImage->tlbImage()) ? TQVWrapper::kResultSuccess
                                                                                             : m_tlb->lastResult;
}

uint32_t TLBWrapper::execFinalFaces(TLBParamWrapper* param, TLBImageWrapper* srcImage)
{
    if (!m_tlb)
        return TQVWrapper::kResultNoRecord;
    if (!param || !srcImage)
        return TQVWrapper::kResultMissingArgument;
    return m_tlb->ExecFinalFaces(param->tlbParam(), srcImage->tlbImage()) ? TQVWrapper::kResultSuccess : m_tlb->lastResult;
}
