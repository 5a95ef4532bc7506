/*
 * Keeps a first-in, first-out ring of 64-bit words over storage handed in by the caller, with one
 * read and one write position. Equal positions mean either empty or full, and only bBufferFull
 * tells these apart, so code that moves a position also settles the flag. Words pass singly, in
 * blocks that may wrap, or in place, where a caller takes a run, uses the memory and then commits
 * or discards. Asking for too much fails a KTR_check, except in the two run functions, which
 * answer null.
 */
#include "facematch/simulator/XdpTransferBuffer.h"

#include "facematch/simulator/KTR_Common.h"

#include <algorithm>

// The size counts words, not bytes. The storage is neither copied nor cleared, so it has to
// outlive the use of the ring.
void KTR_xdpsmInit(KTR_XdpTransferBuffer* b, uint64_t* storage, uint32_t size)
{
  b->bufferSize = size;
  b->buffer = storage;
  b->currentReadPosition = 0;
  b->currentWritePosition = 0;
  b->bBufferFull = 0;
}

// The flag comes first because a full ring has equal positions and would otherwise count as 0.
// With size 4, read position 3 and write position 1, the last line gives 1 + 4 - 3 = 2.
int32_t KTR_xdpsmValidCount(const KTR_XdpTransferBuffer* b)
{
  if (b->bBufferFull)
    return static_cast<int32_t>(b->bufferSize);
  if (b->currentReadPosition <= b->currentWritePosition)
    return static_cast<int32_t>(b->currentWritePosition - b->currentReadPosition);
  return static_cast<int32_t>(b->currentWritePosition + b->bufferSize - b->currentReadPosition);
}

static bool notEmpty(const KTR_XdpTransferBuffer* b)
{
  return b->bBufferFull || b->currentWritePosition != b->currentReadPosition;
}

void KTR_xdpsmWrite(KTR_XdpTransferBuffer* b, uint64_t word)
{
  KTR_check(!b->bBufferFull, "!a_pTransferBuffer->bBufferFull");
  b->buffer[b->currentWritePosition] = word;
  if (++b->currentWritePosition == b->bufferSize)
    b->currentWritePosition = 0;
  if (b->currentWritePosition == b->currentReadPosition)
    b->bBufferFull = 1;
}

uint64_t KTR_xdpsmRead(KTR_XdpTransferBuffer* b)
{
  KTR_check(notEmpty(b), "a_pTransferBuffer->bBufferFull || a_pTransferBuffer->currentWritePosition != "
                         "a_pTransferBuffer->currentReadPosition");
  uint64_t w = b->buffer[b->currentReadPosition];
  if (++b->currentReadPosition == b->bufferSize)
    b->currentReadPosition = 0;
  b->bBufferFull = 0;
  return w;
}

uint64_t KTR_xdpsmPeek(const KTR_XdpTransferBuffer* b)
{
  KTR_check(notEmpty(b), "a_pTransferBuffer->bBufferFull || a_pTransferBuffer->currentWritePosition != "
                         "a_pTransferBuffer->currentReadPosition");
  return b->buffer[b->currentReadPosition];
}

void KTR_xdpsmWriteBuffer(KTR_XdpTransferBuffer* b, int32_t count, const uint64_t* words)
{
  KTR_check(count >= 0 && count <= static_cast<int32_t>(b->bufferSize) - KTR_xdpsmValidCount(b),
            "a_dataCount <= (KTR_INT32)a_pTransferBuffer->bufferSize - KTR_xdpsmValidCount( a_pTransferBuffer )");
  // At most two runs of words: up to the end of the storage, then from its start.
  const uint32_t n = static_cast<uint32_t>(count), first = std::min(n, b->bufferSize - b->currentWritePosition);
  std::copy(words, words + first, b->buffer + b->currentWritePosition);
  std::copy(words + first, words + n, b->buffer);
  // With size 4, write position 3 and three words, first is 1: one word goes to index 3, two go to
  // 0 and 1, and the position becomes 3 - 1 = 2.
  b->currentWritePosition = first < n ? n - first : b->currentWritePosition + n;
  // A block that ends exactly at the end of the storage does not count as wrapped and leaves the
  // position one past the last index.
  if (b->currentWritePosition == b->bufferSize)
    b->currentWritePosition = 0;
  // Writing nothing to an empty ring also leaves equal positions; without the count test it would
  // turn full.
  if (count > 0 && b->currentWritePosition == b->currentReadPosition)
    b->bBufferFull = 1;
}

void KTR_xdpsmReadBuffer(KTR_XdpTransferBuffer* b, int32_t count, uint64_t* destination)
{
  KTR_check(count >= 0 && count <= KTR_xdpsmValidCount(b), "a_dataCount <= KTR_xdpsmValidCount( a_pTransferBuffer )");
  const uint32_t n = static_cast<uint32_t>(count), first = std::min(n, b->bufferSize - b->currentReadPosition);
  std::copy(b->buffer + b->currentReadPosition, b->buffer + b->currentReadPosition + first, destination);
  std::copy(b->buffer, b->buffer + (n - first), destination + first);
  b->currentReadPosition = first < n ? n - first : b->currentReadPosition + n;
  if (b->currentReadPosition == b->bufferSize)
    b->currentReadPosition = 0;
  // Reading zero words must keep a full ring full, since equal positions with the flag cleared
  // mean empty.
  if (count > 0)
    b->bBufferFull = 0;
}

void KTR_xdpsmPeekBuffer(const KTR_XdpTransferBuffer* b, int32_t count, uint64_t* destination)
{
  KTR_check(count >= 0 && count <= KTR_xdpsmValidCount(b), "a_dataCount <= KTR_xdpsmValidCount( a_pTransferBuffer )");
  uint32_t pos = b->currentReadPosition;
  for (int32_t i = 0; i < count; ++i) {
    destination[i] = b->buffer[pos];
    if (++pos == b->bufferSize)
      pos = 0;
  }
}

const uint64_t* KTR_xdpsmValidRun(const KTR_XdpTransferBuffer* b, int32_t count)
{
  // Null can also mean that the words are there but wrap; KTR_xdpsmPeekBuffer still reaches them.
  if (count < 0 || count > KTR_xdpsmValidCount(b) || b->currentReadPosition + static_cast<uint32_t>(count) > b->bufferSize)
    return nullptr;
  return b->buffer + b->currentReadPosition;
}

void KTR_xdpsmDiscard(KTR_XdpTransferBuffer* b, int32_t count)
{
  KTR_check(count >= 0 && count <= KTR_xdpsmValidCount(b), "a_dataCount <= KTR_xdpsmValidCount( a_pTransferBuffer )");
  // The 64-bit sum cannot overflow before the modulo brings it back into the storage.
  b->currentReadPosition = static_cast<uint32_t>((uint64_t(b->currentReadPosition) + static_cast<uint32_t>(count)) % b->bufferSize);
  if (count > 0)
    b->bBufferFull = 0;
}

uint64_t* KTR_xdpsmFreeRun(const KTR_XdpTransferBuffer* b, int32_t count)
{
  if (count < 0 || count > static_cast<int32_t>(b->bufferSize) - KTR_xdpsmValidCount(b) ||
      b->currentWritePosition + static_cast<uint32_t>(count) > b->bufferSize)
    return nullptr;
  return b->buffer + b->currentWritePosition;
}

void KTR_xdpsmCommit(KTR_XdpTransferBuffer* b, int32_t count)
{
  KTR_check(count >= 0 && count <= static_cast<int32_t>(b->bufferSize) - KTR_xdpsmValidCount(b),
            "a_dataCount <= (KTR_INT32)a_pTransferBuffer->bufferSize - KTR_xdpsmValidCount( a_pTransferBuffer )");
  b->currentWritePosition = static_cast<uint32_t>((uint64_t(b->currentWritePosition) + static_cast<uint32_t>(count)) % b->bufferSize);
  if (count > 0 && b->currentWritePosition == b->currentReadPosition)
    b->bBufferFull = 1;
}
