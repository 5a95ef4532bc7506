// The classifier's region masks, one slot per row of the mask table.
#pragma once

#include "facedetect/classifier/KTR_CArrayPointerHolder.h"
#include "facedetect/matrix/KTR_CMaskMatrix.h"

namespace Rastelle {

class CCM {
public:
    // count slots, all empty; a count below 1 fails an assertion (51).
    explicit CCM(std::int32_t count);
    virtual ~CCM();

    std::int32_t count() const { return m_masks.count(); }
    // The mask in slot index (nullptr while not installed); out of range raises 116.
    const KTR_CMaskMatrix* mask(std::int32_t index) const { return m_masks.at(index); }
    // Slot index takes ownership of the mask, replacing an earlier one.
    void install(std::int32_t index, const KTR_CMaskMatrix* mask) { m_masks.set(index, mask); }

private:
    KTR_CArrayPointerHolder<const KTR_CMaskMatrix> m_masks;
};

} // namespace Rastelle
