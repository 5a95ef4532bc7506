// The definition a blink judge is made from: its type, of which only "NORMAL" exists.
#pragma once

#include "facedetect/blink/CCEJIF.h"
#include "facedetect/stream/KTR_CPointerHolder.h"

#include <string>

namespace Rastelle {

class CCEDEF {
public:
    explicit CCEDEF(std::string judgeType) : m_type(std::move(judgeType)) { }
    virtual ~CCEDEF() = default;
    const std::string& judgeType() const { return m_type; }

private:
    std::string m_type;
};

// "NORMAL" (exactly) gives a CCEJN; anything else raises the fatal configuration
// exception (67).
KTR_CPointerHolder<CCEJIF> makeJudge(const CCEDEF& definition);

} // namespace Rastelle
