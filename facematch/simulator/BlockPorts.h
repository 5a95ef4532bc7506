// The port register sets through which the device programs drive blocks 0, 1 and 2, the
// command descriptors they build in the model image, the per-patch transfer sizes, and
// the stage kick-offs and steps at which the block models run.
#pragma once

#include <cstdint>

constexpr int KTR_BLOCK_PROGRAM_WORDS = 2080;
constexpr uint32_t KTR_DESCRIPTOR_TABLE_ADDRESS = 2064;

// Port bytes of a block (from window byte 256 + 32 x block).
enum KTR_BlockPort : int {
  KTR_PORT_RUN = 0,
  KTR_PORT_CONFIG = 4,
  KTR_PORT_ACK = 12,
  KTR_PORT_ENABLE = 16,
  KTR_PORT_TABLE_ADDRESS = 20,
  KTR_PORT_TABLE_DATA = 24
};

uint32_t KTR_readBlockPort(int block, int byte);
void KTR_writeBlockPort(int block, int byte, uint32_t value);
void KTR_runBlock(int block);
void KTR_stopBlock(int block);
void KTR_beginBlockConfig(int block);
void KTR_endBlockConfig(int block);
void KTR_setBlockDescriptor(int block, uint32_t address);
void KTR_loadBlockProgram(int block, int variant);
void KTR_disableBlockInterrupt(int block, int bit);
void KTR_acknowledgeBlock(int block, int bit);
// The block's program table as its table address/data writes left it.
const uint32_t* KTR_blockProgram(int block);
int KTR_blockProgramLength(int block, int variant);

// Loads block b's program, then sets up the transfer buffers (once).
void KTR_prepareBlocks(int block);

// Size (words) of patch i's square sums offset in the similarity result buffer.
void KTR_computePatchSizes();
uint32_t KTR_patchSize(int patch);

// Work buffer of the current processor's alignment slot (device value).
uint32_t KTR_alignmentSlotWorkBuffer();
uint32_t KTR_alignmentSlotBytes();

// Descriptors: built in the model image; each returns its device address.
uint32_t KTR_buildBlock0Descriptor(uint32_t geometry0, uint32_t geometry1);
uint32_t KTR_buildBlock1Descriptor();
uint32_t KTR_buildBlock2Descriptor(const int8_t* x, const int8_t* y, int patches);

void KTR_startStageA(uint32_t geometry0, uint32_t geometry1);
void KTR_startStageB();
void KTR_startStageC(const int8_t* x, const int8_t* y, int patches);

// Stage steps, one call per program step; the counters decide what runs.
void KTR_stepStageA();
void KTR_stepStageA2();
void KTR_stepStageB();
void KTR_stepStageB2();
void KTR_stepStageC();
void KTR_stepStageC2();
