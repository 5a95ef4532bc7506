// Ring buffers of 64-bit words through which the simulated blocks stream data. The
// storage belongs to the device state; a record only points at it.
#pragma once

#include <cstdint>

struct KTR_XdpTransferBuffer {
  uint32_t bufferSize = 0;
  uint64_t* buffer = nullptr;
  uint32_t currentReadPosition = 0;
  uint32_t currentWritePosition = 0;
  int32_t bBufferFull = 0;
};

void KTR_xdpsmInit(KTR_XdpTransferBuffer* b, uint64_t* storage, uint32_t size);
int32_t KTR_xdpsmValidCount(const KTR_XdpTransferBuffer* b);
void KTR_xdpsmWrite(KTR_XdpTransferBuffer* b, uint64_t word);
uint64_t KTR_xdpsmRead(KTR_XdpTransferBuffer* b);
uint64_t KTR_xdpsmPeek(const KTR_XdpTransferBuffer* b);
void KTR_xdpsmWriteBuffer(KTR_XdpTransferBuffer* b, int32_t count, const uint64_t* words);
void KTR_xdpsmReadBuffer(KTR_XdpTransferBuffer* b, int32_t count, uint64_t* destination);
void KTR_xdpsmPeekBuffer(const KTR_XdpTransferBuffer* b, int32_t count, uint64_t* destination);
// The next `count` valid words where they lie in one run of the storage, else null; the
// words stay in the buffer (KTR_xdpsmDiscard takes them out).
const uint64_t* KTR_xdpsmValidRun(const KTR_XdpTransferBuffer* b, int32_t count);
void KTR_xdpsmDiscard(KTR_XdpTransferBuffer* b, int32_t count);
// Room for `count` words in one run of the storage at the write position, else null; the
// words written there enter the buffer with KTR_xdpsmCommit.
uint64_t* KTR_xdpsmFreeRun(const KTR_XdpTransferBuffer* b, int32_t count);
void KTR_xdpsmCommit(KTR_XdpTransferBuffer* b, int32_t count);
