/*
 * Turns address/value pairs into the bit fields of three register records, and copies the
 * convolution network and its nonlinear table into memory. The records and both memories are
 * function-local statics handed out by reference, so callers share one instance of each. The
 * register-table loaders pass the built-in pairs to the apply functions, which mask values to the
 * field widths and skip addresses they do not know. Ravv registers can also be written and read
 * one at a time, through the same decoder as their table.
 */
#include "facematch/simulator/ConfigTables.h"

#include "facematch/simulator/KTR_Common.h"
#include "facematch/simulator/ModelLayout.h"

namespace {

// The group entries must agree with each other: 36 gives 3 groups, 40 gives sizes 8, 3 and 4, and
// 44 to 56 then list those 15 members, leaving the sixteenth slot 0.
const KTR_RegisterPair kBrownSculpTable[13] = {
    {4, 0},           {8, 0x00006078},  {12, 0x000C6060}, {16, 0x11003F59}, {20, 0},
    {24, 0x09000000}, {28, 0},          {36, 0x80000003}, {40, 0x00040308}, {44, 0x100F0A09},
    {48, 0x12110C0B}, {52, 0x0D151413}, {56, 0x0017160E}};

const KTR_RegisterPair kRavvTable[10] = {{4, 0},  {8, 0x00006078}, {12, 0x00000100}, {16, 0}, {20, 0},
                                         {24, 0}, {28, 0},          {32, 0x00006078}, {36, 0}, {40, 0}};

const KTR_RegisterPair kGraylTable[1] = {{4, 0}};

void put16(uint8_t* p, uint16_t v)
{
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

KTR_BrownSculpRegisters& KTR_brownSculpRegisters()
{
  static KTR_BrownSculpRegisters r;
  return r;
}

KTR_RavvRegisters& KTR_ravvRegisters()
{
  static KTR_RavvRegisters r;
  return r;
}

KTR_GraylRegisters& KTR_graylRegisters()
{
  static KTR_GraylRegisters r;
  return r;
}

std::vector<uint32_t>& KTR_brownSculpNetwork()
{
  static std::vector<uint32_t> n(KTR_Model::kNetworkWords);
  return n;
}

std::vector<int32_t>& KTR_brownSculpNonlinear()
{
  static std::vector<int32_t> t(KTR_Model::kNonlinearEntries);
  return t;
}

// Either half of a pair equal to KTR_TABLE_END stops the loop, so 0x80000000 cannot be used as a
// register value here.
void KTR_applyBrownSculpPairs(KTR_BrownSculpRegisters& r, const KTR_RegisterPair* pairs, int maxPairs)
{
  for (int i = 0; i < maxPairs; ++i) {
    const uint32_t a = pairs[i].address, v = pairs[i].value;
    if (a == KTR_TABLE_END || v == KTR_TABLE_END)
      break;
    uint8_t* s = r.sculpInput;
    switch (a) {
    case 4:
      r.scheduleP = (v >> 4) & 15;
      r.scheduleQ = v & 15;
      break;
    // The halfword at byte 2 takes value bits 16-28 as its low 13 bits and bits 30-31 as its top
    // two; its bit 13 keeps the old content. 0x00006078 gives s[0] = 120 and s[1] = 96.
    case 8: {
      s[0] = v & 0x7F;
      s[1] = (v >> 8) & 0x7F;
      uint16_t h = KTR_get16(s + 2);
      h = static_cast<uint16_t>((h & ~0x1FFFu & ~0xC000u) | ((v >> 16) & 0x1FFF) | (((v >> 30) & 3) << 14));
      put16(s + 2, h);
      break;
    }
    case 12:
    case 16:
      for (int k = 0; k < 4; ++k)
        s[(a == 12 ? 4 : 8) + k] = (v >> (8 * k)) & 0x7F;
      break;
    case 20:
      s[12] = v & 0x7F;
      s[13] = (v >> 8) & 0x7F;
      break;
    case 24: {
      s[16] = static_cast<uint8_t>((s[16] & ~1u) | (v & 1));
      uint16_t h = KTR_get16(s + 18);
      put16(s + 18, static_cast<uint16_t>((h & ~0x1FFFu) | ((v >> 16) & 0x1FFF)));
      break;
    }
    case 28:
      r.stepLimit = static_cast<uint16_t>(v >> 16);
      r.networkBase = static_cast<uint16_t>(v & 0x1FFF);
      break;
    case 36:
      r.groupCount = v & 7;
      r.scheduleFlag = (v >> 31) & 1;
      break;
    case 40:
      for (int k = 0; k < 4; ++k)
        r.groupSizes[k] = (v >> (8 * k)) & 15;
      break;
    // The address picks the first of four slots, low byte first: 48 fills members 4 to 7, and
    // 0x12110C0B stores 11, 12, 17, 18.
    case 44:
    case 48:
    case 52:
    case 56:
      for (int k = 0; k < 4; ++k)
        r.members[(a - 44) + k] = (v >> (8 * k)) & 31;
      break;
    default:
      break;
    }
  }
}

// Set A sits at byte address - 8 and set B at address - 32, the mapping KTR_readRavvRegister
// relies on. Bits outside a field keep their old content.
static void writeRavv(KTR_RavvRegisters& r, uint32_t a, uint32_t v)
{
  uint8_t* A = r.a;
  uint8_t* B = r.b;
  auto set11 = [&](int byte, uint32_t bits) {
    uint16_t h = KTR_get16(A + byte);
    put16(A + byte, static_cast<uint16_t>((h & ~0x7FFu) | (bits & 0x7FF)));
  };
  // Widens a signed 16-bit value to a 17-bit field: 0x8000 is stored as 0x18000, and the 15 bits
  // above the field stay.
  auto set17 = [&](int byte, uint32_t bits) {
    uint32_t w = KTR_get32(A + byte);
    uint32_t field = static_cast<uint32_t>(KTR_signExtend(bits & 0xFFFF, 16)) & 0x1FFFF;
    KTR_put32(A + byte, (w & ~0x1FFFFu) | field);
  };
  switch (a) {
  case 8:
    for (int k = 0; k < 4; ++k)
      A[k] = static_cast<uint8_t>(v >> (8 * k));
    break;
  // A 9-bit value split over two bytes: 0x100 leaves A[4] at 0 and sets bit 0 of A[5].
  case 12:
    A[4] = static_cast<uint8_t>(v);
    A[5] = static_cast<uint8_t>((A[5] & ~1u) | ((v >> 8) & 1));
    break;
  case 16:
    set11(8, v);
    set11(10, v >> 16);
    break;
  case 20:
    set11(12, v);
    set11(14, v >> 16);
    break;
  case 24:
    set17(16, v);
    break;
  case 28:
    set17(20, v);
    break;
  case 32:
    B[0] = static_cast<uint8_t>(v);
    B[1] = static_cast<uint8_t>(v >> 8);
    break;
  case 36:
    for (int k = 0; k < 4; ++k)
      B[4 + k] = static_cast<uint8_t>(v >> (8 * k));
    break;
  case 40:
    B[8] = static_cast<uint8_t>(v);
    B[9] = static_cast<uint8_t>((B[9] & ~3u) | ((v >> 8) & 3));
    break;
  default:
    break;
  }
}

// There is no end marker here, so count must not exceed the pairs supplied.
void KTR_applyRavvPairs(KTR_RavvRegisters& r, const KTR_RegisterPair* pairs, int count)
{
  for (int i = 0; i < count; ++i)
    writeRavv(r, pairs[i].address, pairs[i].value);
}

void KTR_applyGraylPairs(KTR_GraylRegisters& r, const KTR_RegisterPair* pairs, int count)
{
  for (int i = 0; i < count; ++i) {
    const uint32_t v = pairs[i].value;
    switch (pairs[i].address) {
    case 4: r.word[1] = v & 1; break;
    case 8: r.word[2] = v & 1; break;
    // Keeps two 4-bit fields, at bits 0-3 and 16-19: 0x00230045 becomes 0x00030005.
    case 12: r.word[3] = (v & 15) | (((v >> 16) & 15) << 16); break;
    case 16: r.word[4] = v & 63; break;
    case 20: r.word[5] = v & 1; break;
    case 24: r.word[6] = v; break;
    case 28: r.word[7] = v; break;
    default: break;
    }
  }
}

void KTR_writeRavvRegister(uint32_t address, uint32_t value)
{
  // The programs cannot rewrite the image sizes or the coder's size.
  if (address <= 15 || address == 32)
    return;
  writeRavv(KTR_ravvRegisters(), address, value);
}

uint32_t KTR_readRavvRegister(uint32_t address)
{
  const auto& r = KTR_ravvRegisters();
  if (address < 8)
    return 0;
  // Four whole bytes must lie inside set A: address 28 reads the last word, while 29 to 31 return
  // 0.
  if (address < 32)
    return address - 8 + 4 <= sizeof r.a ? KTR_get32(r.a + (address - 8)) : 0;
  // Set B has only 10 bytes, so a read at 40 gets bytes 8 and 9 with zeros above them, and reads
  // past the end give 0.
  uint8_t tmp[4] = {};
  for (uint32_t k = 0; k < 4; ++k)
    if (address - 32 + k < sizeof r.b)
      tmp[k] = r.b[address - 32 + k];
  return KTR_get32(tmp);
}

void KTR_loadBrownSculpRegisterTable()
{
  KTR_applyBrownSculpPairs(KTR_brownSculpRegisters(), kBrownSculpTable, 13);
}

void KTR_loadRavvRegisterTable()
{
  KTR_applyRavvPairs(KTR_ravvRegisters(), kRavvTable, 10);
}

void KTR_loadGraylRegisterTable()
{
  KTR_applyGraylPairs(KTR_graylRegisters(), kGraylTable, 1);
}

// Both vectors are filled in place without resizing, so they must keep the length their accessors
// gave them.
void KTR_loadBrownSculpParameterTable(const uint8_t* network, const uint8_t* nonlinear)
{
  auto& n = KTR_brownSculpNetwork();
  for (int i = 0; i < KTR_Model::kNetworkWords; ++i)
    n[static_cast<size_t>(i)] = KTR_get32(network + 4 * i);
  auto& t = KTR_brownSculpNonlinear();
  for (int i = 0; i < KTR_Model::kNonlinearEntries; ++i)
    t[static_cast<size_t>(i)] = KTR_getS32(nonlinear + 4 * i);
}
