// The JPEG handle shared by the decoder and the encoder, and the codec's JPEG calls.
// The decoder reads baseline, extended and progressive Huffman-coded data into a
// complibRect at full size or reduced by 1/2, 1/4 or 1/8; the encoder writes baseline data.
// Stages live in their own files: headers and API (JpgHandle), entropy decoding
// (JpgEntropy), reconstruction and up-sampling (JpgReconstruct), output conversion
// (JpgOutput), the decoding calls (JpgDecode), the encoder (JpgEncoder, JpgEncodePipeline)
// and the processor-specific kernels (JpgKernels).
#pragma once

#include "codec/support/complib.h"

#include <cstdint>

enum : uint32_t {
    JPG_E_DC_CODE = 0x80001801u,
    JPG_E_AC_CODE = 0x80001802u,
    JPG_E_SEGMENT_LENGTH = 0x80001881u,
    JPG_E_SAMPLING_ZERO = 0x800018C0u,
};

enum : uint32_t {
    JPG_FLAG_NO_CONVERSION = 1u << 31,
    JPG_FLAG_MOVED = 1u << 30,
    JPG_FLAG_MEMORY = 1u << 29,
    JPG_FLAG_DECODER = 1u << 28,
    JPG_FLAG_ENCODER = 1u << 27,
    JPG_FLAG_HEADERS_WRITTEN = 1u << 25,
    JPG_FLAG_ONE_SCAN = 1u << 24,
    JPG_FLAG_JFIF = 1u << 23,
    JPG_FLAG_ADOBE = 1u << 22,
    JPG_FLAG_YCBCR = 1u << 21,
    JPG_FLAG_PARTIAL = 1u << 1,
};

enum : uint32_t { JPG_CPU_MMX = 0x1, JPG_CPU_SSE = 0x2, JPG_CPU_SSE2 = 0x4, JPG_CPU_ALTIVEC = 0x100 };

struct jpgHandle;
using jpgMcuFunc = uint32_t (*)(jpgHandle*);
using jpgUpsampleFunc = void (*)(jpgHandle*);
using jpgConvertFunc = void (*)(jpgHandle*, const complibRect*, int32_t x, int32_t width);
using jpgProgressiveFunc = uint32_t (*)(jpgHandle*, int16_t* block, struct jpgComponent* comp);
struct jpgEncodeContext;
using jpgWriteConvertFunc = void (*)(jpgEncodeContext*, int32_t x, int32_t y);

struct jpgHuffTable {
    struct Code {
        uint32_t code;
        uint16_t symbol;
        uint16_t length;
    };
    Code* codes;            // code list in DHT order, ended by an entry of length 0
    uint32_t* level[3];     // lookup levels (a DC table uses the first two)
    uint32_t mask[3];
    uint32_t shift[3];
    uint32_t entries[3];
    uint32_t threshold[3];
    uint32_t w1;            // index width of level 1
    uint32_t longest;       // DC: longest code length, AC: 16
    uint32_t codeCount;
    uint32_t maxLength;
    bool defined;
    bool acClass;
    bool levelsPending;     // codes checked, lookup levels made at the first symbol decoded
    // Encoder's derived tables: DC difference table (4095 pairs) or AC symbol table.
    uint32_t* encDiff;      // pairs (length, bits) for differences -2047..2047
    uint64_t* encAc;        // 256 entries: code << 32 | length (pre-shifted by size)
};

struct jpgComponent {
    jpgHuffTable* ac;
    jpgHuffTable* dc;
    int32_t blocks;         // H x V
    int32_t dcLongest;
    int32_t acLongest;
    int32_t predictor;
    int32_t* quant;         // quantisation table used, zig-zag order
    uint8_t id;
    uint8_t sampling;       // H << 4 | V
    uint8_t tq;
    uint8_t td, ta;         // encoder selectors
    const uint32_t* encDiff; // encoder: centre of the DC difference table
    const uint64_t* encAc;   // encoder: shifted AC symbol table
    const uint32_t* recip;   // encoder: 2^32 / Q rounded up, for exact division by Q
    const uint16_t* divNatural; // encoder: the vector quantiser's constants (see the handle)
};

struct jpgHandle {
    uint32_t stamp;
    uint32_t sizeWord;
    uint16_t version16;
    uint8_t version8a;
    uint8_t version8b;
    // routine blockSlots
    jpgUpsampleFunc upsample;
    jpgUpsampleFunc upsampleReduced;
    jpgConvertFunc convert;
    jpgConvertFunc convertReduced;
    jpgMcuFunc sequentialMcu;
    jpgMcuFunc levelMcu;
    jpgMcuFunc progressiveMcu;
    void* unusedSlot;
    void* idctSlot;
    uint32_t cpuFlag;
    uint32_t lastMarker;
    uint32_t codingProcess;
    uint32_t restartInterval;
    uint32_t packedSampling;
    uint32_t flags;
    int32_t linesOutput;
    uint32_t segLength;
    uint32_t segConsumed;
    int32_t height;
    int32_t width;
    int32_t precision;
    int32_t components;
    int32_t outputLevel;
    uint8_t* losslessLine;
    int64_t scanDataOffset;
    jpgHuffTable dcTables[4];
    jpgHuffTable acTables[4];
    int32_t quant[4][64];
    alignas(16) int16_t dequantNatural[4][64]; // frame components' entries, natural order
    int32_t pending[9];
    int32_t pendingCount;
    bool levelsPending;     // some table's lookup levels are still to be made
    // MCU geometry
    int64_t totalMcus;
    int64_t mcusLeft;
    int32_t hmax, vmax, hv, hvc, blocksPerMcu, blockSlots, mcuWidth, mcuHeight, scanBlockOffset;
    int32_t mcusPerRow, mcuRows;
    int32_t eobrun;
    // sample buffers
    int16_t* sampleArea;
    int16_t* mcuA;
    int16_t* mcuB;
    int16_t* mcuBCur;       // B while a right-hand neighbour exists, else null
    int16_t* coefCursor;
    int16_t* coefStore;
    int16_t* upArea;
    int16_t** blockPtr;
    int32_t* blockIndex;
    jpgProgressiveFunc scanRoutine;
    jpgComponent comp[4];   // frame order
    jpgComponent scanComp[4];
    int32_t restartCounter;
    uint8_t appScratch[14];
    // Bit state of the entropy decoder: a 64-bit accumulator whose valid bits are the
    // top dBitCount ones. markerHeld is set once a marker's two bytes entered it; bytes
    // after the marker are not read until marker processing consumed it.
    uint64_t dBits;
    int32_t dBitCount;
    int32_t markerHeld;
    int32_t dVirtual;       // filler bits at the tail of the accumulator
    int32_t acStored;       // the block just decoded holds AC coefficients
    complibBitstream bs;
    uint16_t jfifX, jfifY;
    uint8_t jfifUnits;
    uint8_t adobeTransform;
    uint8_t ns, scanFirstId, ss, se, ah, al;
    // encoder fields
    jpgMcuFunc writeMcu;
    jpgMcuFunc writeMcu2;
    jpgWriteConvertFunc writeConvert;
    void* writeFdctSlot;
    int32_t restartNumber;
    int32_t linesWritten;
    int32_t quality;
    int32_t subsamplingMethod;
    uint32_t samplingWord;
    int32_t spatialPredictor;
    int16_t* blockBuffer;
    uint8_t huffSpec[4][273];
    int32_t baseQuant[2][64];
    uint32_t quantRecip[2][64];
    // The vector quantiser's division by Q at natural positions: Q / 2, then the multiplier
    // and the final scale of a division by an invariant integer (jpgQuantizerConstants).
    alignas(16) uint16_t quantDivNatural[2][3 * 64];
    int32_t partialState;
    bool scansCounted;      // a progressive image's scans were counted before its first pass
    // A progressive image decoded at a reduced level keeps of each block only the n x n
    // coefficients that level's transform reads (storeSide n = 1, 2 or 4) and a mask of the
    // non-zero ones, which the refinement scans' decoding needs; 0: every coefficient.
    uint8_t storeSide;
    uint64_t storeBytes;    // the coefficient store's size, once made
    uint8_t buffer[65536];
};

// ---- constant tables (JpgTables.cpp) ----
extern const uint8_t jpgZigzagToNatural[64 + 16];
extern const uint8_t jpgNaturalToZigzag[64];
extern const uint8_t jpgStdLumaQuant[64];   // T.81 K.1, natural order
extern const uint8_t jpgStdChromaQuant[64]; // T.81 K.2, natural order
extern const uint8_t jpgStdDcLumaBits[16], jpgStdDcLumaVal[12];
extern const uint8_t jpgStdDcChromaBits[16], jpgStdDcChromaVal[12];
extern const uint8_t jpgStdAcLumaBits[16], jpgStdAcLumaVal[162];
extern const uint8_t jpgStdAcChromaBits[16], jpgStdAcChromaVal[162];
extern const uint8_t jpgRangeTable[1024];
extern const uint8_t* const jpgClamp;  // valid for indexes -512..767
extern const int32_t jpgCbTable[256][2];
extern const int32_t jpgCrTable[256][2];

// ---- handle management ----
jpgHandle* jpgProlog(const complibFileRef* ref);
uint32_t jpgInitParam(jpgHandle* h);
jpgHandle* jpgCheckParam(jpgHandle* h);
uint32_t jpgEpilog(jpgHandle* h);
void* jpgMemAlloc(jpgHandle* h, uint64_t size);
uint32_t jpgMemFree(jpgHandle* h, void* block);
uint32_t jpgSetProcessorArchitectureFlag(jpgHandle* h, uint32_t mask);
uint32_t jpgReadSetProcessorArchitectureFlag(jpgHandle* h, uint32_t mask);
uint32_t jpgGetProcessorArchitectureFlag(jpgHandle* h, uint32_t* out);
uint32_t jpgGetProcessorArchitectureFlagCaps(void* unused, uint32_t* out);
uint32_t jpgSetDCTMethodFlag(jpgHandle* h, uint32_t method);
uint32_t jpgGetDCTMethodFlag(jpgHandle* h, uint32_t* out);

// ---- decoder opening, headers, markers ----
uint32_t jpgReadPrologFromMacOSFile(const complibFileRef* ref, int64_t offset, int64_t length, uint32_t openFlags,
                                    jpgHandle** out);
uint32_t jpgReadPrologFromMemory(const uint8_t* data, uint64_t length, uint32_t openFlags, jpgHandle** out);
uint32_t jpgReadProlog(jpgHandle* h);
uint32_t jpgReadEpilog(jpgHandle* h);
uint32_t jpgReadColorConvertTableInit();
void jpgReadColorConvertTableClear();
uint32_t jpgReadParseScanLevel(jpgHandle* h);
uint32_t jpgReadGetImageSize(jpgHandle* h, int32_t* width, int32_t* height);
uint32_t jpgReadGetNumberOfChannels(jpgHandle* h, int32_t* out);
uint32_t jpgReadGetSamplePrecision(jpgHandle* h, int32_t* out);
uint32_t jpgReadGetCodingProcess(jpgHandle* h, uint32_t* out);
uint32_t jpgReadGetSubsamplingFactor(jpgHandle* h, uint32_t* out);
uint32_t jpgReadGetMcuSize(jpgHandle* h, int32_t* width, int32_t* height);
uint32_t jpgReadGetRestartInterval(jpgHandle* h, uint32_t* out);
uint32_t jpgReadGetQuantizationTableSelector(jpgHandle* h, uint8_t* out);
uint32_t jpgReadGetQuantizationTable(jpgHandle* h, int32_t component, int32_t* out);
uint32_t jpgReadGetQuantizationTableNR(jpgHandle* h, int32_t* out0, int32_t* out1);
uint64_t jpgGetJPEGBlockMemorySize(jpgHandle* h, int32_t lines);
uint32_t jpgReadSeekMarkerSegment(jpgHandle* h, int mode, uint16_t* marker, uint32_t* length);
uint32_t jpgReadReadMarkerData(jpgHandle* h, uint8_t* buffer, uint32_t size, uint32_t* count);
uint32_t jpgReadSeekMarkerData(jpgHandle* h);
uint32_t jpgReadSetNoColorConversion(jpgHandle* h);
uint32_t jpgReadSetPartialBitstream(jpgHandle* h, const uint8_t* data, uint64_t length);
void jpgSelectReadRoutines(jpgHandle* h);

// ---- entropy decoding ----
int32_t getByteFromJPEGFile(jpgHandle* h);
uint32_t jpgReadGetBytes(jpgHandle* h, int bits);
uint32_t jpgReadShowRawBits(jpgHandle* h, int bits);
uint32_t jpgReadGetBits(jpgHandle* h, int bits);
uint32_t jpgReadShowBits(jpgHandle* h, int bits);
void jpgReadFlushBits(jpgHandle* h);
uint32_t jpgReadShowMarkerCode(jpgHandle* h);
void jpgReadFlushMarkerCode(jpgHandle* h);
void jpgReadDeleteByteStuffingCode(jpgHandle* h);
int32_t jpgReadFillBuffer(jpgHandle* h);
int64_t jpgReadGetJPEGFileOffset(const jpgHandle* h);
uint32_t jpgReadRewindJPEGFile(jpgHandle* h, int64_t offset, int mode);
uint32_t jpgGenerateHuffmanTable(jpgHandle* h, const uint8_t* buffer, uint32_t count);
// Makes the lookup levels of the tables defined since the last call (before decoding).
uint32_t jpgBuildPendingHuffmanLevels(jpgHandle* h);
uint32_t jpgReadInitializeDecVLCTable(jpgHandle* h);
uint32_t jpgReadGetCoefficient(jpgHandle* h, int16_t* block, jpgComponent* comp);
uint32_t jpgReadGetScaleCoefficient(jpgHandle* h, int16_t* block, jpgComponent* comp, int limit);
uint32_t jpgReadGetProgressiveDCBaseCoefficient(jpgHandle* h, int16_t* block, jpgComponent* comp);
uint32_t jpgReadGetProgressiveDCDiffCoefficient(jpgHandle* h, int16_t* block, jpgComponent* comp);
uint32_t jpgReadGetProgressiveACBaseCoefficient(jpgHandle* h, int16_t* block, jpgComponent* comp);
uint32_t jpgReadGetProgressiveACDiffCoefficient(jpgHandle* h, int16_t* block, jpgComponent* comp);
uint32_t jpgReadGetSpatialDifference(jpgHandle* h, jpgComponent* comp, int32_t* out);
uint32_t jpgReadEpilogEntropyCodedSegment(jpgHandle* h);
void jpgReadEndOfMcu(jpgHandle* h);

// ---- reconstruction and up-sampling ----
void jpgReadInverseDCT(int16_t* block);
// The samples of a block whose only coefficient is its DC, as either inverse DCT gives them.
void jpgReadDcOnlyBlock(int16_t* block, bool vector);
uint32_t readBaseLineMCU(jpgHandle* h);
uint32_t readProgressiveMCU(jpgHandle* h);
uint32_t jpgReadScaleOutputLevel0MCU(jpgHandle* h);
uint32_t jpgReadScaleOutputLevel1MCU(jpgHandle* h);
uint32_t jpgReadScaleOutputLevel2MCU(jpgHandle* h);
jpgMcuFunc jpgGetReadMCUGenericFunc(uint32_t id);
jpgUpsampleFunc jpgGetUpSamplingGenericFunc(uint32_t id);
void jpgReadUpSamplingTo11(jpgHandle* h);
void jpgReadUpSamplingTo21(jpgHandle* h);
void jpgReadUpSamplingTo12(jpgHandle* h);
void jpgReadUpSamplingTo22(jpgHandle* h);
void jpgReadUpSamplingToNN(jpgHandle* h);
void jpgReadScaleOutputUpSamplingToNN(jpgHandle* h);

// ---- output conversion ----
jpgConvertFunc jpgGetReadColorConvertGenericFunc(uint32_t id);
void jpgReadYuv2RGB(uint8_t* r, uint8_t* g, uint8_t* b, int y, int cb, int cr);

// ---- decoding calls ----
uint32_t jpgReadToRect(jpgHandle* h, const complibRect* rect, int32_t lines);
uint32_t jpgReadMcuToRect(jpgHandle* h, const complibRect* rect, int32_t count);
uint32_t jpgReadScaleOutputToRect(jpgHandle* h, const complibRect* rect, int32_t lines, int32_t level);
uint32_t jpgReadScaleOutputMcuToRect(jpgHandle* h, const complibRect* rect, int32_t count, int32_t level);
uint32_t jpgReadScaleOutputSetLevel(jpgHandle* h, int32_t level);
uint32_t jpgReadScaleOutputGetImageSize(jpgHandle* h, int32_t* width, int32_t* height, int32_t level);
uint32_t jpgReadProgressiveToRect(jpgHandle* h, const complibRect* rect, int32_t lines, uint32_t mode);
// The whole of a progressive image at a reduced level (0 an eighth, 1 a quarter, 2 a half of
// its sides, as jpgReadScaleOutputGetImageSize tells for sequential data; 3 full size) into
// rect, in one call. Only the coefficients the level's transform reads are kept, so the store
// takes 16, 16 or 40 bytes a block instead of 128; the pixels are those the same
// coefficients give as sequential data at that level.
uint32_t jpgReadProgressiveScaleOutputToRect(jpgHandle* h, const complibRect* rect, int32_t level);
uint32_t jpgReadProgressiveIsCompleted(jpgHandle* h, int32_t* out);
uint32_t jpgReadSeekMcu(jpgHandle* h, int64_t count, int mode);
uint32_t jpgReadSeekRestartMarker(jpgHandle* h, int64_t count, int mode);

// ---- processor-specific kernels ----
uint32_t jpgGetProcessorArchitecture();
jpgMcuFunc jpgGetReadMCUFunc(uint32_t id, uint32_t flag);
jpgConvertFunc jpgGetReadColorConvertFunc(uint32_t id);
jpgUpsampleFunc jpgGetUpSamplingFunc(uint32_t id);
void* jpgGetReadIDCTFunc();
jpgMcuFunc jpgGetWriteMCUFunc(uint32_t id, uint32_t flag);
void* jpgGetWriteFDCTFunc();
jpgWriteConvertFunc jpgGetWriteColorConvertFunc(uint32_t id, const int32_t (*hv)[2], uint32_t flag);
uint32_t readBaseLineMCU_SSE2(jpgHandle* h);
uint32_t readProgressiveMCU_SSE2(jpgHandle* h);
void jpgReadInverseDCT_SSE2(int16_t* block);
uint32_t writeBaseLineMCU_SSE2(jpgHandle* h);
void jpgWriteFDCT_SSE2(int16_t* block);
void jpgWriteRGB2YUVRect111SSE2(jpgEncodeContext* c, int32_t x, int32_t y);
void jpgWriteRGB2YUVRect211SSE2(jpgEncodeContext* c, int32_t x, int32_t y);
void jpgWriteRGB2YUVRect211HSSE2(jpgEncodeContext* c, int32_t x, int32_t y);
void jpgWriteRGB2YUVRect411SSE2(jpgEncodeContext* c, int32_t x, int32_t y);
void jpgWriteRGB2YUVRect411HSSE2(jpgEncodeContext* c, int32_t x, int32_t y);

// ---- encoder ----
struct jpgEncodeContext {
    const uint8_t* source;
    int16_t* blocks;
    int16_t* planes;
    int32_t lines;
    int32_t width;
    int32_t rowBytes;
    int32_t bytesPerPixel;
    int32_t mcuWidth;
    int32_t mcuHeight;
    int32_t hv[4][2];
    int32_t components;
    int32_t edgeMean[4];
    int32_t edgeMeanRow[4];
};

uint32_t jpgWritePrologToMemory(uint32_t options, jpgHandle** out);
uint32_t jpgWritePrologToMacOSFile(const complibFileRef* folder, const char* name, uint32_t creator, uint32_t type,
                                   uint32_t reserved, jpgHandle** out);
uint32_t jpgWriteSetQuantizationFactor(jpgHandle* h, int32_t quality);
uint32_t jpgWriteSetDefaultQuantizationTable(jpgHandle* h, int32_t table, const uint16_t* entries);
uint32_t jpgWriteSetSubsamplingFactor(jpgHandle* h, uint32_t word);
uint32_t jpgWriteSetSubsamplingMethod(jpgHandle* h, int32_t method);
uint32_t jpgWriteGetSubsamplingMethod(jpgHandle* h, int32_t* out);
uint32_t jpgWriteSetRestartInterval(jpgHandle* h, uint32_t mcus);
uint32_t jpgWriteSetNoColorConversion(jpgHandle* h);
uint32_t jpgWriteSetInternalColorSpace(jpgHandle* h, int32_t space);
uint32_t jpgWriteSetImageSize(jpgHandle* h, int32_t width, int32_t height);
uint32_t jpgWriteSetNumberOfChannels(jpgHandle* h, int32_t n);
uint32_t jpgWriteSetQuantizationTableSelector(jpgHandle* h, int32_t component, int32_t table);
uint32_t jpgWriteSetDCEntropyTableSelector(jpgHandle* h, int32_t component, int32_t table);
uint32_t jpgWriteSetACEntropyTableSelector(jpgHandle* h, int32_t component, int32_t table);
uint32_t jpgWriteSetSpatialPredictor(jpgHandle* h, int32_t predictor);
uint32_t jpgWriteWriteMarkerCode(jpgHandle* h, uint32_t marker, uint32_t payload);
uint32_t jpgWriteWriteMarkerData(jpgHandle* h, const uint8_t* bytes, uint32_t count, uint32_t* taken);
uint32_t jpgWriteWriteMarkerSegment(jpgHandle* h, uint32_t marker, const uint8_t* bytes, uint32_t payload);
uint32_t jpgWriteFromRect(jpgHandle* h, const complibRect* rect, int32_t lines);
uint32_t jpgWriteGetPartialBitstream(jpgHandle* h, uint8_t** bytes, uint64_t* count);
uint32_t jpgWriteEpilogToMemory(jpgHandle* h, uint8_t** bytes, uint64_t* count);
uint32_t jpgWriteEpilogToFile(jpgHandle* h);
uint32_t jpgWriteFreeBitstream(uint8_t* bytes);
uint32_t jpgWriteSetProcessorArchitectureFlag(jpgHandle* h, uint32_t mask);
uint32_t jpgWriteCreateTables(jpgHandle* h);
uint32_t writeBaseLineMCU(jpgHandle* h);
jpgMcuFunc jpgGetWriteMCUGenericFunc(uint32_t id);
jpgWriteConvertFunc jpgGetWriteColorConvertGenericFunc(uint32_t id);
uint32_t jpgWriteMakeClrCvtID(jpgHandle* h);
void complibIntFDCT8x8(int16_t* block);
void jpgWriteRGB2YUVRect(jpgEncodeContext* c, int32_t x, int32_t y);
void jpgWriteRGB2YUVRectHQ(jpgEncodeContext* c, int32_t x, int32_t y);
void jpgWriteRGB2RGBRect(jpgEncodeContext* c, int32_t x, int32_t y);
void jpgWriteRGB2RGBRectHQ(jpgEncodeContext* c, int32_t x, int32_t y);
void jpgWriteXXX2Rect(jpgEncodeContext* c, int32_t x, int32_t y);
void jpgWriteXXX2RectHQ(jpgEncodeContext* c, int32_t x, int32_t y);
uint32_t jpgWriteMcuBlocks(jpgHandle* h, void (*fdct)(int16_t*), bool vectorQuantizer = false);
