/*
 * Stores one length and its resolution behind a mutex and converts on every read and write. The
 * unit setters all end in setMM10000 and the getters start from MM10000, so locking happens in
 * those small accessors.
 */
#include "common/util/LengthUnitConverter.h"

#include <cmath>

// Each setter passes the value down the chain: 1 of kINCH becomes 100, then 10000, then 254000
// stored.
LengthUnitConverter::LengthUnitConverter(double value, int type)
{
    switch (type) {
    case kMM:
        setMM(value);
        break;
    case kMM100:
        setMM100(value);
        break;
    case kMM1000:
        setMM1000(value);
        break;
    case kINCH:
        setINCH(value);
        break;
    case kINCH100:
        setINCH100(value);
        break;
    case kPX:
        setPX(value);
        break;
    case kPT:
        setPT(value);
        break;
    default:
        break;
    }
}

LengthUnitConverter::LengthUnitConverter(const LengthUnitConverter& other)
{
    std::lock_guard<std::mutex> guard(other.m_lock);
    m_mm10000 = other.m_mm10000;
    m_dpi = other.m_dpi;
}

LengthUnitConverter& LengthUnitConverter::operator=(const LengthUnitConverter& other)
{
    if (this == &other)
        return *this;
    // Copies out under the other object's lock and releases it before taking its own. Holding both
    // could deadlock two threads assigning a to b and b to a.
    double length = 0.0;
    QSizeF dpi;
    {
        std::lock_guard<std::mutex> guard(other.m_lock);
        length = other.m_mm10000;
        dpi = other.m_dpi;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_mm10000 = length;
    m_dpi = dpi;
    return *this;
}

double LengthUnitConverter::MM10000() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_mm10000;
}

void LengthUnitConverter::setMM10000(double value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_mm10000 = value;
}

int LengthUnitConverter::PixelsX() const
{
    // No lock here: both calls take the non-recursive mutex themselves. 210 mm at 72 dpi is
    // 595.28, giving 595.
    return int(std::floor(dpi().width() * INCH()));
}

int LengthUnitConverter::PixelsY() const
{
    return int(std::floor(dpi().height() * INCH()));
}

QSizeF LengthUnitConverter::dpi() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_dpi;
}

void LengthUnitConverter::setDpi(const QSizeF& dpi)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_dpi = dpi;
}

QString LengthUnitConverter::description() const
{
    return QString::asprintf("%.0f(MM10000)", MM10000());
}
