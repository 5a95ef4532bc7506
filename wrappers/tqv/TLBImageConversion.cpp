// The conversions run near memory speed on one core and are split into bands of rows on a
// few threads for large pictures (page faults of a fresh working image included).
//
// The Adobe RGB conversion is the one costly step (a power a channel a pixel). The input
// powers come from a 256-entry table, which gives the very numbers the formula gives; the
// output curve comes from a fine table whose error is far below a step of the result, and
// wherever a result lies that close to a step the formula itself decides, so the values
// are those of aRGBtosRGBCalc for every input.
#include "wrappers/tqv/TLBImageConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr double kGammaIn = 2.2;
constexpr double kExponent = 0.4166666666666667;
constexpr double kLinearLimit = 0.0031308;
constexpr int32_t kMaxWorking = 65280;

double encode(double x)
{
    if (x < -kLinearLimit)
        return 0.055 - 1.055 * std::pow(-x, kExponent);
    if (x <= kLinearLimit)
        return 12.92 * x;
    return 1.055 * std::pow(x, kExponent) - 0.055;
}

// A channel of the result as the working image holds it.
uint16_t workingValue(double v)
{
    const double t = std::trunc(v * 256 + 0.5);
    if (t <= 0)
        return 0;
    if (t > kMaxWorking)
        return kMaxWorking;
    return static_cast<uint16_t>(t);
}

template <typename Source, typename Destination>
void prepare(const Source* source, Destination* destination)
{
    if (!source || !destination || !source->buffer)
        throw TLBException(TLBEx_BadArgument);
    destination->Create(source->width, source->height);
    if (!destination->buffer)
        throw TLBException(TLBEx_BadArgument);
}

// Runs body(firstRow, endRow) over bands of the rows, on several threads for large pictures.
template <typename Body>
void forRows(int32_t width, int32_t height, Body&& body)
{
    constexpr double kPixelsPerThread = 1.5e6;
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const int32_t bands = int32_t(std::clamp<double>(std::floor(double(width) * height / kPixelsPerThread), 1, std::min<double>(cores, height)));
    if (bands <= 1) {
        body(0, height);
        return;
    }
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(size_t(bands - 1));
        for (int32_t b = 1; b < bands; ++b)
            helpers.emplace_back([&body, b, bands, height] { body(int32_t(int64_t(height) * b / bands), int32_t(int64_t(height) * (b + 1) / bands)); });
    } catch (...) {
        // No thread to be had: this one does the rest.
        const int32_t done = int32_t(helpers.size());
        for (std::thread& t : helpers)
            t.join();
        body(int32_t(int64_t(height) * (done + 1) / bands), height);
        body(0, int32_t(int64_t(height) / bands));
        return;
    }
    body(0, int32_t(int64_t(height) / bands));
    for (std::thread& t : helpers)
        t.join();
}

template <typename Source, typename Destination>
int32_t commonWidth(const Source* s, const Destination* d)
{
    return std::min(s->width, d->width);
}

template <typename Source, typename Destination>
int32_t commonHeight(const Source* s, const Destination* d)
{
    return std::min(s->height, d->height);
}

// The encoded curve times 255, tabulated on [kLinearLimit, 1] for linear interpolation.
class OutputCurve {
public:
    static constexpr int kSteps = 1 << 16;

    OutputCurve() : m_values(kSteps + 2)
    {
        for (int i = 0; i <= kSteps + 1; ++i)
            m_values[size_t(i)] = encode(kLinearLimit + i * step()) * 255;
    }

    static double step() { return (1.0 - kLinearLimit) / kSteps; }
    static double perStep() { return kSteps / (1.0 - kLinearLimit); }

    uint16_t channel(double x) const
    {
        if (x < -kLinearLimit)
            return 0; // the curve is negative there
        if (x <= kLinearLimit)
            return workingValue(encode(x) * 255);
        if (x >= 1)
            return kMaxWorking; // the curve reaches 1 at 1
        const double at = (x - kLinearLimit) * perStep();
        const int i = std::min(static_cast<int>(at), kSteps);
        const double t = at - i;
        const double v = m_values[size_t(i)] + t * (m_values[size_t(i) + 1] - m_values[size_t(i)]);
        const double y = v * 256 + 0.5;
        const double f = y - std::floor(y);
        // Interpolation errs by under 0.005 of a step of the result; near a step, ask the curve.
        if (f < kMargin || f > 1 - kMargin)
            return workingValue(encode(x) * 255);
        return workingValue(v);
    }

private:
    static constexpr double kMargin = 0.02;
    std::vector<double> m_values;
};

const std::array<double, 256>& inputPowers()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t {};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = std::pow(i / 255.0, kGammaIn);
        return t;
    }();
    return table;
}

const OutputCurve& outputCurve()
{
    static const OutputCurve curve;
    return curve;
}

} // namespace

void aRGBtosRGBCalc(double R, double G, double B, double* r, double* g, double* b)
{
    const double rp = std::pow(R / 255, kGammaIn), gp = std::pow(G / 255, kGammaIn), bp = std::pow(B / 255, kGammaIn);
    const double lr = 1.3978 * rp - 0.3982 * gp - 0.0001 * bp;
    const double lg = 0.0004 * rp + gp;
    const double lb = 0.0001 * rp - 0.0429 * gp + 1.0427 * bp;
    if (r)
        *r = encode(lr) * 255;
    if (g)
        *g = encode(lg) * 255;
    if (b)
        *b = encode(lb) * 255;
}

void TLB_CopyTo(const TLBImagesRGBA8_0* source, TLBImagesRAW8_8* destination)
{
    prepare(source, destination);
    const int32_t w = commonWidth(source, destination), h = commonHeight(source, destination);
    forRows(w, h, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* in = source->row(y);
            uint16_t* out = destination->row(y);
            for (int32_t x = 0; x < w; ++x) {
                out[3 * x] = static_cast<uint16_t>(in[4 * x] << 8);
                out[3 * x + 1] = static_cast<uint16_t>(in[4 * x + 1] << 8);
                out[3 * x + 2] = static_cast<uint16_t>(in[4 * x + 2] << 8);
            }
        }
    });
}

void TLB_CopyTo(const TLBImagesRAW8_8* source, TLBImagesRGBA8_0* destination)
{
    prepare(source, destination);
    const int32_t w = commonWidth(source, destination), h = commonHeight(source, destination);
    forRows(w, h, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const uint16_t* in = source->row(y);
            uint8_t* out = destination->row(y);
            for (int32_t x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k) {
                    const uint16_t v = in[3 * x + k];
                    out[4 * x + k] = v < 128 ? 0 : v > 65407 ? 255 : static_cast<uint8_t>((v + 128) >> 8);
                }
        }
    });
}

void TLB_CopyTo(const TLBImageaRGBA8_0* source, TLBImagesRAW8_8* destination)
{
    prepare(source, destination);
    const std::array<double, 256>& powers = inputPowers();
    const OutputCurve& curve = outputCurve();
    const int32_t w = commonWidth(source, destination), h = commonHeight(source, destination);
    forRows(w, h, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* in = source->row(y);
            uint16_t* out = destination->row(y);
            for (int32_t x = 0; x < w; ++x) {
                const double rp = powers[in[4 * x]], gp = powers[in[4 * x + 1]], bp = powers[in[4 * x + 2]];
                out[3 * x] = curve.channel(1.3978 * rp - 0.3982 * gp - 0.0001 * bp);
                out[3 * x + 1] = curve.channel(0.0004 * rp + gp);
                out[3 * x + 2] = curve.channel(0.0001 * rp - 0.0429 * gp + 1.0427 * bp);
            }
        }
    });
}
