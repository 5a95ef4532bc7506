// Rasterisation of the triangulation into per-pixel interpolation records, and the
// +-1 pixel refinement of motion vectors on enlarged frames.
#include "framecorrect/DQZInternal.h"

namespace {

// Adding a half and truncating rounds to nearest only for values that are not negative, so callers
// pass absolute or naturally positive ratios.
inline int32_t roundWeight(double v) { return static_cast<int32_t>(v + 0.5); }

// The sign depends on the winding of the two vectors; callers take the absolute value, which is
// twice the area they span.
inline int64_t cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return ax * by - ay * bx; }

}  // namespace

extern "C" {

// Edges are written first and triangles then fill only records whose kind is still 0, so a record
// with another kind on entry is not filled by a triangle. Weights in a record add up to 16384.
// Point indices are used unchecked and must lie within synthPoints.
int32_t CreateSynthData(DQZWORK *work)
{
    if (!work || !work->synthPoints || !work->synth || work->outWidth == 0 || !work->edges || !work->triangles)
        return -1;
    const DQZPOINT *P = work->synthPoints;
    const DQZSWORD W = DQZSWORD(work->outWidth), H = DQZSWORD(work->outHeight);
    DQZSYNTH *synth = work->synth;
    // Clips pixel by pixel: points may lie outside the frame, and those pixels come back as null
    // and are skipped.
    auto entry = [&](DQZSWORD x, DQZSWORD y) -> DQZSYNTH * {
        if (x < 0 || y < 0 || x >= W || y >= H)
            return nullptr;
        return synth + y * W + x;
    };
    // Overwrites whatever the record holds, so where several edges share a pixel the last one in
    // the list wins.
    auto setEdge = [&](DQZSYNTH *e, DQZWORD a, DQZWORD b, int32_t f) {
        if (!e)
            return;
        e->kind = 2;
        e->point[0] = static_cast<uint16_t>(a);
        e->point[1] = static_cast<uint16_t>(b);
        e->point[2] = 0;
        e->weight[0] = 16384 - f;
        e->weight[1] = f;
        e->weight[2] = 0;
    };
    for (DQZWORD k = 0; k < work->edgeCount; ++k) {
        const DQZWORD ia = work->edges[k * 2], ib = work->edges[k * 2 + 1];
        const int64_t ax = int64_t(P[ia].x), ay = int64_t(P[ia].y), bx = int64_t(P[ib].x), by = int64_t(P[ib].y);
        // A horizontal edge steps in x because its y span, the divisor of the other branch, is
        // zero. If both ends coincide, n is 0 and one pixel gets its full weight from L.
        if (ay == by) {
            const bool bLeft = bx < ax;
            const DQZWORD L = bLeft ? ib : ia, R = bLeft ? ia : ib;
            const int64_t lx = bLeft ? bx : ax;
            const int64_t n = bx > ax ? bx - ax : ax - bx;
            for (int64_t j = 0; j <= n; ++j) {
                const int32_t f = n ? roundWeight(double(j) / double(n) * 16384.0) : 0;
                setEdge(entry(lx + j, ay), L, R, f);
            }
        } else {
            const bool bTop = by < ay;
            const DQZWORD T = bTop ? ib : ia, U = bTop ? ia : ib;
            const int64_t tx = int64_t(P[T].x), ty = int64_t(P[T].y), ux = int64_t(P[U].x);
            const int64_t n = by > ay ? by - ay : ay - by;
            // Writes one pixel per row, however flat the edge. From (0,0) to (10,2), n is 2 and
            // the pixels are x = 0, 5 and 10, the middle one with f = 8192; the gaps are left to
            // the triangle pass.
            for (int64_t j = 0; j <= n; ++j) {
                const int64_t x = (tx * n + j * (ux - tx)) / n;
                const int32_t f = roundWeight(double(j) / double(n) * 16384.0);
                setEdge(entry(x, ty + j), T, U, f);
            }
        }
    }
    for (DQZWORD k = 0; k < work->triangleCount; ++k) {
        DQZWORD i1 = work->triangles[k * 3], i2 = work->triangles[k * 3 + 1], i3 = work->triangles[k * 3 + 2];
        auto y = [&](DQZWORD i) { return int64_t(P[i].y); };
        // Three swaps leave the smallest y in i3 and the largest in i1. The row loops and their
        // divisors depend on this order.
        if (y(i3) >= y(i2)) { DQZWORD t = i3; i3 = i2; i2 = t; }
        if (y(i3) >= y(i1)) { DQZWORD t = i3; i3 = i1; i1 = t; }
        if (y(i2) >= y(i1)) { DQZWORD t = i2; i2 = i1; i1 = t; }
        const DQZWORD top = i3, mid = i2, bot = i1;
        const int64_t tx = int64_t(P[top].x), ty = int64_t(P[top].y);
        const int64_t mx = int64_t(P[mid].x), my = int64_t(P[mid].y);
        const int64_t bx = int64_t(P[bot].x), by = int64_t(P[bot].y);
        // Twice the triangle's area, the divisor of the weights below. It is 0 for collinear
        // points, which fillRow then skips.
        int64_t A2 = (by - my) * (tx - mx) - (ty - my) * (bx - mx);
        if (A2 < 0)
            A2 = -A2;
        // Tells on which side of the long top-to-bottom edge the middle point lies, multiplied out
        // to avoid a division. The fill steps from the short side towards the long one.
        const int64_t s = mx * (by - ty) < tx * (by - my) + bx * (my - ty) ? 1 : -1;
        auto fillRow = [&](int64_t row, int64_t shortX) {
            // Same truncating formula as the edge pass, so x stops just before the pixel which
            // that pass gives the long edge.
            const int64_t longX = (tx * (by - ty) + (row - ty) * (bx - tx)) / (by - ty);
            for (int64_t x = shortX; s > 0 ? x < longX : x > longX; x += s) {
                DQZSYNTH *e = entry(x, row);
                if (!e || e->kind != 0 || A2 == 0)
                    continue;
                // Each weight is the area of the triangle opposite its corner over the whole. With
                // top (0,0), mid (0,4), bot (4,4), A2 is 16; at (1,2) wt is -8 and wb is -4,
                // giving 8192 for top, 4096 for bot and the remaining 4096 for mid.
                const int64_t wt = cross(mx - x, my - row, bx - x, by - row);
                const int64_t wb = cross(tx - x, ty - row, mx - x, my - row);
                const int32_t topW = roundWeight(double(wt < 0 ? -wt : wt) / double(A2) * 16384.0);
                const int32_t botW = roundWeight(double(wb < 0 ? -wb : wb) / double(A2) * 16384.0);
                e->kind = 3;
                e->point[0] = static_cast<uint16_t>(top);
                e->point[1] = static_cast<uint16_t>(mid);
                e->point[2] = static_cast<uint16_t>(bot);
                e->weight[0] = topW;
                e->weight[1] = 16384 - topW - botW;
                e->weight[2] = botW;
            }
        };
        // The strict comparisons here and below skip a half of zero height, which would divide by
        // zero. Row my belongs to the upper half, so the lower one starts a row later.
        if (ty < my)
            for (int64_t row = ty; row <= my; ++row)
                fillRow(row, (tx * (my - ty) + (row - ty) * (mx - tx)) / (my - ty));
        if (my < by)
            for (int64_t row = my + 1; row <= by; ++row)
                fillRow(row, (mx * (by - my) + (row - my) * (bx - mx)) / (by - my));
    }
    return 0;
}

// Tries the nine shifts of up to one pixel around each vector and keeps the one whose 3x3 block
// differs least, changing vectors in place. Points too close to the main frame's border keep their
// vector.
int32_t CalcDetailVector(DQZWORK *work, const uint16_t *mainFrame, DQZWORD mainWidth, DQZWORD mainHeight,
                         const uint16_t *otherFrame, DQZWORD otherWidth, DQZWORD otherHeight, const DQZPOINT *points,
                         DQZWORD count, DQZVECTOR *vectors)
{
    if (!work || !mainFrame || !otherFrame || !points || !vectors || mainWidth == 0 || mainHeight == 0
        || otherWidth == 0 || otherHeight == 0 || count == 0)
        return -1;
    const DQZSWORD MW = DQZSWORD(mainWidth), MH = DQZSWORD(mainHeight);
    const DQZSWORD OW = DQZSWORD(otherWidth), OH = DQZSWORD(otherHeight);
    for (DQZWORD i = 0; i < count; ++i) {
        const DQZSWORD x = DQZSWORD(points[i].x), y = DQZSWORD(points[i].y);
        if (!(x >= 2 && x <= MW - 3 && y >= 2 && y <= MH - 3))
            continue;
        const DQZSWORD vx = vectors[i].dx, vy = vectors[i].dy;
        DQZSWORD bestDx = 0, bestDy = 0;
        // Nine 16-bit differences sum to at most 589815, so the first candidate inside the other
        // frame always replaces this. If none is inside, the shift stays 0,0 and the vector is
        // unchanged.
        uint32_t best = 4294967295u;
        for (DQZSWORD dy = -1; dy <= 1; ++dy) {
            for (DQZSWORD dx = -1; dx <= 1; ++dx) {
                const DQZSWORD cx = x + vx + dx, cy = y + vy + dy;
                if (!(cx >= 1 && cx <= OW - 3 && cy >= 2 && cy <= OH - 3))
                    continue;
                uint32_t cost = 0;
                for (DQZSWORD oy = -1; oy <= 1; ++oy)
                    for (DQZSWORD ox = -1; ox <= 1; ++ox) {
                        // A pixel is four 16-bit values, and only the last one is compared.
                        const int32_t a = mainFrame[((y + oy) * MW + (x + ox)) * 4 + 3];
                        const int32_t b = otherFrame[((cy + oy) * OW + (cx + ox)) * 4 + 3];
                        cost += uint32_t(a > b ? a - b : b - a);
                    }
                // On equal cost the earlier candidate stays, in order of dy and then dx.
                if (cost < best) {
                    best = cost;
                    bestDx = dx;
                    bestDy = dy;
                }
            }
        }
        vectors[i] = {vx + bestDx, vy + bestDy};
    }
    return 0;
}

}  // extern "C"
