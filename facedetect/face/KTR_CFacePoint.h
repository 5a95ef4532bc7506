// A point of a face, in the coordinates of the picture the face was found in.
#pragma once

namespace Rastelle {

template <class T>
class KTR_CFacePoint {
public:
    KTR_CFacePoint() = default;
    KTR_CFacePoint(T x, T y) : x(x), y(y) { }
    KTR_CFacePoint(const KTR_CFacePoint&) = default;
    KTR_CFacePoint& operator=(const KTR_CFacePoint&) = default;
    virtual ~KTR_CFacePoint() = default;

    T x = T(-1);
    T y = T(-1);
};

} // namespace Rastelle
