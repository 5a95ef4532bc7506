// The four entry points of the correction library, the frame table and the dispatch of
// the modes. Caller descriptors are checked here once, so the modes below can walk the
// caller's pixels without further bounds checks.
#include "framecorrect/DQZInternal.h"
#include "framecorrect/DTC.h"
#include "framecorrect/FPV.h"
#include "framecorrect/TRM.h"

#include <cstdlib>
#include <cstring>

namespace {

// Packs the letters D, Q, Z and L from the high byte down, which gives 0x44515A4C. DQZInit stamps
// it and blockOf compares it.
constexpr DQZWORD kTag = (DQZWORD('D') << 24) | (DQZWORD('Q') << 16) | (DQZWORD('Z') << 8) | DQZWORD('L');

// The handle variable holds the block's address as an integer. A null pointer or a zero value
// gives nullptr; any other value is dereferenced to read the tag, so it must be an address
// obtained from DQZInit.
DQZWORK *blockOf(DQZWORD *handle)
{
    if (!handle || !*handle)
        return nullptr;
    auto *work = reinterpret_cast<DQZWORK *>(*handle);
    return work->tag == kTag ? work : nullptr;
}

// Works at any stage of a run, because free accepts null and dqzRelease nulls each slot. Slots
// that no mode has filled are still null from DQZInit.
void freeBuffers(DQZWORK *w)
{
    dqzRelease(w->shots);
    dqzRelease(w->points);
    dqzRelease(w->scaledPoints);
    dqzRelease(w->vectors);
    dqzRelease(w->spareVectors);
    dqzRelease(w->edge);
    dqzRelease(w->edgeLarge);
    dqzRelease(w->mainFrame);
    dqzRelease(w->otherFrame);
    dqzRelease(w->mainLarge);
    dqzRelease(w->otherLarge);
    dqzRelease(w->warped);
    dqzRelease(w->mainMeans);
    dqzRelease(w->diffMap);
    dqzRelease(w->synth);
    dqzRelease(w->edges);
    dqzRelease(w->triangles);
    dqzRelease(w->cornerFlags);
    dqzRelease(w->before);
    dqzRelease(w->after);
    dqzRelease(w->sortScratch);
    dqzRelease(w->in16Table);
    dqzRelease(w->in8Table);
    dqzRelease(w->outTable);
    dqzRelease(w->motionWeight);
    dqzRelease(w->ratioTable);
    dqzRelease(w->avgMain);
    dqzRelease(w->avgOther);
    dqzRelease(w->avgScratch);
    dqzRelease(w->cells);
    dqzRelease(w->shadow);
    dqzRelease(w->windowScratch);
    w->windowScratchWords = 0;
    // Cleared without a free, so this slot is not treated as owning memory.
    w->synthPoints = nullptr;
}

// A frame the modes may read: a valid descriptor of at least 240 x 240.
bool usableFrame(const DQZSHOT &shot)
{
    return shot.pixels && DQZValidInfo(shot.info) && shot.info->width >= 240 && shot.info->height >= 240;
}

// The layout output: only its geometry is checked here, its type is the painters' to
// refuse (with -3).
bool validLayoutOutput(const DQZINFO *info)
{
    if (!info || info->width == 0 || info->height == 0 || info->samples == 0 || info->samples > 4)
        return false;
    // Every depth above 8 counts as two bytes: at 12 bits, 100 pixels of 3 samples need rows of at
    // least 600 bytes.
    const DQZWORD bytes = info->bits == 8 ? 1 : 2;
    if (info->bits < 8 || info->bits > 16 || info->rowBytes < info->width * info->samples * bytes)
        return false;
    if (info->width > (DQZWORD(1) << 20) || info->height > (DQZWORD(1) << 20))
        return false;
    // The signs are tested first because the casts would turn a negative value into a huge one. An
    // empty rectangle passes here and is refused by MML_LayoutCalc.
    return info->x >= 0 && info->y >= 0 && info->w >= 0 && info->h >= 0
        && DQZWORD(info->x) + DQZWORD(info->w) <= info->width && DQZWORD(info->y) + DQZWORD(info->h) <= info->height;
}

}  // namespace

extern "C" {

int32_t DQZZeroMemory(void *address, DQZWORD size)
{
    if (!address || size == 0)
        return -1;
    std::memset(address, 0, size);
    return 0;
}

int32_t DQZCopyMemory(const void *source, void *destination, DQZWORD size)
{
    if (!source || !destination || size == 0)
        return -1;
    // memmove allows the two ranges to overlap.
    std::memmove(destination, source, size);
    return 0;
}

int32_t DQZInit(DQZWORD *handle)
{
    // The variable must be zero on entry, so that a live block is not overwritten and lost.
    if (!handle || *handle)
        return -1;
    auto *work = static_cast<DQZWORK *>(std::malloc(sizeof(DQZWORK)));
    if (!work)
        return -2;
    // The zeroes matter: null slots can go to realloc and dqzRelease, and the counters start at 0.
    DQZZeroMemory(work, sizeof(DQZWORK));
    work->tag = kTag;
    *handle = reinterpret_cast<DQZWORD>(work);
    return 0;
}

int32_t DQZSetThreadCount(DQZWORD *handle, DQZWORD threads)
{
    DQZWORK *work = blockOf(handle);
    if (!work)
        return -1;
    // dqzForRows treats 0 and 1 alike and runs everything on the calling thread.
    work->threads = threads > 64 ? 64 : threads;
    return 0;
}

// Stores the pointers, not copies, so pixels, info and shot must outlive the following DQZExec.
// The layout mode also writes its moving rectangle back through info.
int32_t DQZCalc(DQZWORD *handle, const void *pixels, DQZINFO *info, DQZ_CALC_SHOTPARAM *shot, DQZWORD reserved)
{
    DQZWORK *work = blockOf(handle);
    if (!work || !pixels || !info)
        return -1;
    // The table grows by 50 entries at a time, so the 51st frame takes it from 50 to 100. Growth
    // may move it, which invalidates earlier DQZSHOT pointers.
    if (!work->shots || work->count == work->capacity) {
        const DQZWORD capacity = work->capacity + 50;
        // The result goes to a local first, since on failure the old table is still owned by the
        // block.
        auto *shots = static_cast<DQZSHOT *>(std::realloc(work->shots, capacity * sizeof(DQZSHOT)));
        if (!shots)
            return -2;
        // realloc leaves the added part uninitialised, so only the new 50 entries are cleared.
        DQZZeroMemory(shots + work->capacity, 50 * sizeof(DQZSHOT));
        work->shots = shots;
        work->capacity = capacity;
    }
    DQZSHOT &entry = work->shots[work->count];
    entry.index = work->count;
    entry.pixels = pixels;
    entry.info = info;
    entry.shot = shot;
    entry.reserved = reserved;
    // The entry counts from here on, even if a check below returns an error. DQZExec tests the
    // whole table again and refuses to run on an unusable frame.
    ++work->count;
    if (!DQZValidInfo(info))
        return -1;
    if (shot) {
        switch (shot->shotType) {
        case 1:
        case 4:
        case 16:
            entry.shotNumber = 0;
            break;
        case 64:
            entry.shotNumber = shot->shotNumber;
            break;
        case 128:
            entry.shotNumber = shot->shotNumber;
            if (EstimateBlurredLevel(work, pixels, info, &entry) != 0)
                return -1;
            // Hands the measured score back to the caller through its own parameter block.
            shot->mark = entry.score;
            break;
        default:
            return -1;
        }
    } else {
        // The counter advances only for frames passed without a shot parameter, so these are
        // numbered 0, 1, 2 among themselves.
        entry.shotNumber = work->shotCounter++;
    }
    if (info->width < 240 || info->height < 240)
        return -3;
    // The maxima cover only frames that passed every check above.
    if (info->width > work->maxWidth)
        work->maxWidth = info->width;
    if (info->height > work->maxHeight)
        work->maxHeight = info->height;
    return 0;
}

int32_t DQZExec(DQZWORD *handle, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param,
                DQZWORD unused, DQZSWORD mode)
{
    (void)unused;
    DQZWORK *work = blockOf(handle);
    if (!work || !output || work->count == 0)
        return -1;
    work->mode = DQZWORD(mode);
    // Mode 5 only records itself in the block; it succeeds without looking at the frames.
    if (mode == 5)
        return 0;
    for (DQZWORD i = 0; i < work->count; ++i)
        if (!usableFrame(work->shots[i]))
            return -1;
    switch (mode) {
    case 1:
    case 4:
    case 8:
    case 16:
        if (!param || !DQZValidInfo(outInfo))
            return -1;
        if (mode == 1)
            return MovieNoiseReduction(work, output, outInfo, param);
        if (mode == 4)
            return MovieSuperResolution(work, output, outInfo, param);
        if (mode == 8)
            return SharpnessTest(work, output, outInfo, param);
        return MovieMultiSynth01(work, output, outInfo, param);
    case 64:
        if (!param || !validLayoutOutput(outInfo))
            return -1;
        return MovieMultiLayout(work, output, outInfo, param);
    // Here output receives DQZWORD results instead of pixels, so outInfo is not examined.
    case 128:
        return ExtractBestFrame(work, param, static_cast<DQZWORD *>(output));
    case 256:
    case 512:
    case 1024:
    case 2048:
        if (!param || !DQZValidInfo(outInfo))
            return -1;
        // The call carries no mode argument; the four modes differ only in work->mode, set above.
        return ImageStretch(work, output, outInfo, param->value);
    default:
        return -1;
    }
}

int32_t DQZFree(DQZWORD *handle)
{
    DQZWORK *work = blockOf(handle);
    if (!work)
        return -1;
    // The three sub-handles live inside the block, so they are closed before it goes. If one fails
    // to close, the function returns with the buffers, the block and the caller's handle still in
    // place.
    if (work->fpv && FPVFree(&work->fpv) != 0)
        return -1;
    if (work->dtc && DTCFree(&work->dtc, nullptr) != 0)
        return -1;
    if (work->trm && TRMFree(&work->trm) != 0)
        return -1;
    freeBuffers(work);
    DQZZeroMemory(work, sizeof(DQZWORK));
    std::free(work);
    *handle = 0;
    return 0;
}

}  // extern "C"
