/*
 * Holds the one simulated machine and turns device addresses into pointers within its external
 * RAM. Addresses are taken relative to the base register and wrapped to 4 MiB, so that register
 * has to be set before a place is asked for. The ring functions act on the slot of whichever
 * processor KTR_startProcessor last made current.
 */
#include "facematch/simulator/SimulatorState.h"

#include <algorithm>

KTR_SimulatorState& KTR_state()
{
  static KTR_SimulatorState* state = new KTR_SimulatorState; // lives as long as the library
  return *state;
}

uint32_t KTR_deviceValue(uint32_t deviceAddress)
{
  return (deviceAddress - KTR_state().registers.word(KTR_REG_BASE)) & 0x7FFFFFFFu;
}

// The offset wraps at 4 MiB instead of failing: with base 0x10000000, address 0x10400010 lands at
// offset 0x10.
uint8_t* KTR_exramPlace(uint32_t deviceAddress)
{
  auto& s = KTR_state();
  return s.exram.data() + ((deviceAddress - s.registers.word(KTR_REG_BASE)) & 0x3FFFFFu);
}

uint8_t* KTR_regionPlace(int registerByte)
{
  uint32_t a = KTR_state().registers.word(registerByte);
  if (registerByte == KTR_REG_REGISTERED_TABLE)
    a += KTR_REGISTERED_CODES_OFFSET;
  return KTR_exramPlace(a);
}

uint32_t KTR_modelHeader(int headerEntry)
{
  return KTR_get32(KTR_regionPlace(KTR_REG_MODEL_IMAGE) + headerEntry);
}

uint8_t* KTR_modelSection(int headerEntry)
{
  return KTR_exramPlace(KTR_state().registers.word(KTR_REG_MODEL_IMAGE) + KTR_modelHeader(headerEntry));
}

void KTR_checkSculpRegValues()
{
  const auto& r = KTR_state().registers;
  const uint32_t a[5] = {r.word(KTR_REG_WORK_BUFFER), r.word(KTR_REG_MODEL_IMAGE), r.word(KTR_REG_REGISTERED_TABLE),
                         r.word(KTR_REG_SCORES), r.word(KTR_REG_FEATURE_OUTPUT)};
  // Places wrap at 4 MiB, so starts exactly that far apart would share the same bytes.
  const uint32_t lo = *std::min_element(a, a + 5), hi = *std::max_element(a, a + 5);
  KTR_check(hi - lo < KTR_SIM_EXRAM_BYTE_SIZE, "(l_maxAddr - l_minAddr) < KTR_SIM_EXRAM_BYTE_SIZE");
}

int32_t KTR_startProcessor(int n)
{
  auto& s = KTR_state();
  s.currentProcessor = n;
  if (s.started[n])
    return 0;
  s.started[n] = true;
  return 1;
}

void KTR_initRing(KTR_Ring& ring, int32_t size)
{
  auto& s = KTR_state();
  const int p = s.currentProcessor;
  // The flag belongs to the processor, not the ring. Only processor 0 clears the counter, so
  // processor 1 starting later keeps the entries already posted.
  if (!s.firstUse[p])
    return;
  s.firstUse[p] = false;
  if (p == 0)
    ring.counter = 0;
  ring.size = size;
  ring.slot[p] = 0;
}

void KTR_waitNotFull(const KTR_Ring& ring)
{
  KTR_check(ring.counter >= 0 && ring.counter < ring.size, "alignment ring full: programs called out of order");
}

void KTR_waitNotEmpty(const KTR_Ring& ring)
{
  KTR_check(ring.counter > 0, "alignment ring empty: programs called out of order");
}

static void advance(KTR_Ring& ring)
{
  int32_t& slot = ring.slot[KTR_state().currentProcessor];
  slot = (slot + 1 == ring.size) ? 0 : slot + 1;
}

// The counter is shared but the slot is the caller's own, so the consumer meets the records in the
// order they were posted.
void KTR_post(KTR_Ring& ring)
{
  ++ring.counter;
  advance(ring);
}

void KTR_consume(KTR_Ring& ring)
{
  --ring.counter;
  advance(ring);
}

int32_t KTR_slot(const KTR_Ring& ring)
{
  return ring.slot[KTR_state().currentProcessor];
}

// Each flag lets its buffers be set up once, so repeated calls keep the words still waiting in
// them.
void KTR_initTransferBuffers()
{
  auto& s = KTR_state();
  if (!s.graylBuffersReady) {
    KTR_xdpsmInit(&s.graylIn, s.graylInStore.data(), KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL);
    KTR_xdpsmInit(&s.graylOut, s.graylOutStore.data(), KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL);
    s.graylBuffersReady = true;
  }
  if (!s.sculpBufferReady) {
    KTR_xdpsmInit(&s.sculpOut, s.sculpOutStore.data(), KTR_XDP_SMALL_WORDS);
    s.sculpBufferReady = true;
  }
  if (!s.brownBufferReady) {
    KTR_xdpsmInit(&s.brownOut, s.brownOutStore.data(), KTR_XDP_SMALL_WORDS);
    s.brownBufferReady = true;
  }
}
