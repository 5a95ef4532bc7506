// The engine object as a wrapper: owns one TLB (with its working image and tables) and
// runs the sensing for layout and the final correction on the records of the parameter and
// image wrappers. Answers 0, 1 without an engine object, 3 for a missing argument, or the
// engine object's last result.
#pragma once

#include <cstdint>
#include <memory>

class TLB;
class TLBParamWrapper;
class TLBImageWrapper;

class TLBWrapper {
public:
    // Makes the engine object and opens its handle; without memory for its tables (or an
    // engine to take them from) the wrapper holds no engine object.
    TLBWrapper();
    ~TLBWrapper();
    TLBWrapper(const TLBWrapper&) = delete;
    TLBWrapper& operator=(const TLBWrapper&) = delete;

    TLB* tlb() const { return m_tlb.get(); }

    uint32_t initTLB();
    uint32_t sensingForLayout(TLBParamWrapper* param, TLBImageWrapper* srcImage);
    uint32_t execFinal(TLBParamWrapper* param, TLBImageWrapper* srcImage, TLBImageWrapper* dstImage);
    // The faces execFinal would find, without the corrected pixels (TLB::ExecFinalFaces).
    uint32_t execFinalFaces(TLBParamWrapper* param, TLBImageWrapper* srcImage);

private:
    std::unique_ptr<TLB> m_tlb;
};
