// One length, read and written in millimetres, inches and points at several scales and as a
// pixel count at a resolution. Only the length in 1/10000 mm is stored; every other unit goes
// through its neighbour in the chain, in double precision and without rounding, so that the
// paper sizes and print positions held in it convert the same way everywhere.
#pragma once

#include <QSizeF>
#include <QString>

#include <mutex>

class LengthUnitConverter {
public:
    enum UnitType { kMM = 0, kMM100 = 1, kMM1000 = 2, kINCH = 3, kINCH100 = 4, kPX = 5, kPT = 6 };

    LengthUnitConverter() = default;
    // Any other unit type leaves the length 0.
    LengthUnitConverter(double value, int type);
    LengthUnitConverter(const LengthUnitConverter& other);
    LengthUnitConverter& operator=(const LengthUnitConverter& other);

    double MM10000() const;
    void setMM10000(double value);
    double MM1000() const { return MM10000() * 0.1; }
    void setMM1000(double value) { setMM10000(value * 10.0); }
    double MM100() const { return MM1000() * 0.1; }
    void setMM100(double value) { setMM1000(value * 10.0); }
    double MM() const { return MM100() * 0.01; }
    void setMM(double value) { setMM100(value * 100.0); }
    double INCH10000() const { return MM10000() / 25.4; }
    void setINCH10000(double value) { setMM10000(value * 25.4); }
    double INCH100() const { return INCH10000() * 0.01; }
    void setINCH100(double value) { setINCH10000(value * 100.0); }
    double INCH() const { return INCH100() * 0.01; }
    void setINCH(double value) { setINCH100(value * 100.0); }
    double PX10000() const { return INCH10000() * 72.0; }
    void setPX10000(double value) { setINCH10000(value / 72.0); }
    double PX() const { return PX10000() * 0.0001; }
    void setPX(double value) { setPX10000(value * 10000.0); }
    double PT10000() const { return PX10000(); }
    void setPT10000(double value) { setPX10000(value); }
    double PT() const { return PX(); }
    void setPT(double value) { setPX(value); }

    // floor(resolution x inches), per axis.
    int PixelsX() const;
    int PixelsY() const;

    // Width for x, height for y; 72 x 72 unless set.
    QSizeF dpi() const;
    void setDpi(const QSizeF& dpi);

    // "%.0f(MM10000)" of the stored length.
    QString description() const;

private:
    mutable std::mutex m_lock;
    double m_mm10000 = 0.0;
    QSizeF m_dpi { 72.0, 72.0 };
};
