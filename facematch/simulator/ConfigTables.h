// Register records of the hardware blocks, the built-in register-pair tables that program
// them, and the loaders that apply those tables and copy the convolution network and its
// nonlinear table out of the face model.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t KTR_TABLE_END = 0x80000000u;

struct KTR_RegisterPair {
  uint32_t address;
  uint32_t value;
};

// BrownSculp register file: the Sculp input record (addresses 8 to 24) and the schedule.
struct KTR_BrownSculpRegisters {
  uint8_t sculpInput[20] = {};
  uint8_t scheduleP = 0, scheduleQ = 0;
  uint16_t stepLimit = 0, networkBase = 0;
  uint8_t groupCount = 0, scheduleFlag = 0;
  uint8_t groupSizes[4] = {};
  uint8_t members[16] = {};
};

// Ravv register sets A (warp) and B (pattern coder).
struct KTR_RavvRegisters {
  uint8_t a[24] = {};
  uint8_t b[10] = {};
};

struct KTR_GraylRegisters {
  uint32_t word[8] = {};
};

KTR_BrownSculpRegisters& KTR_brownSculpRegisters();
KTR_RavvRegisters& KTR_ravvRegisters();
KTR_GraylRegisters& KTR_graylRegisters();
std::vector<uint32_t>& KTR_brownSculpNetwork();   // 5,186 words
std::vector<int32_t>& KTR_brownSculpNonlinear();  // 1,024 entries

// Apply register-pair tables (the BrownSculp one stops at an end marker).
void KTR_applyBrownSculpPairs(KTR_BrownSculpRegisters& r, const KTR_RegisterPair* pairs, int maxPairs);
void KTR_applyRavvPairs(KTR_RavvRegisters& r, const KTR_RegisterPair* pairs, int count);
void KTR_applyGraylPairs(KTR_GraylRegisters& r, const KTR_RegisterPair* pairs, int count);

void KTR_writeRavvRegister(uint32_t address, uint32_t value);
uint32_t KTR_readRavvRegister(uint32_t address);

void KTR_loadBrownSculpRegisterTable();
void KTR_loadRavvRegisterTable();
void KTR_loadGraylRegisterTable();
// Copies the network memory and nonlinear table (plain copies of 20,744 and 4,096 bytes).
void KTR_loadBrownSculpParameterTable(const uint8_t* network, const uint8_t* nonlinear);
