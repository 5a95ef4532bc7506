/*
 * Takes over the standard stream; m_source is copied from m_owner, so m_owner must stay declared
 * before it.
 */
#include "facedetect/stream/KTR_CInputStream.h"

#include "facedetect/base/Assert.h"

namespace Rastelle {

KTR_CInputStream::KTR_CInputStream(KTR_CPointerHolder<std::istream>& stream)
    : m_owner(std::move(stream)), m_source(m_owner.get())
{
    KTR_CHECK(m_owner.get() != nullptr);
    KTR_CHECK(m_owner.get() == m_source);
}

KTR_CInputStream::~KTR_CInputStream() = default;

} // namespace Rastelle
