// Where one record of the face dictionary store lies: the file offset of its payload,
// the bytes reserved for the payload and the bytes of it in use.
#pragma once

#include <cstdint>

class MNLDataSeekInfo {
public:
    MNLDataSeekInfo() = default;
    // The payload in use fills its allocation.
    MNLDataSeekInfo(int32_t seekPos, int32_t allocSize);

    int32_t seekPos() const { return m_seekPos; }
    void setSeekPos(int32_t v) { m_seekPos = v; }
    int32_t allocSize() const { return m_allocSize; }
    void setAllocSize(int32_t v) { m_allocSize = v; }
    int32_t currentSize() const { return m_currentSize; }
    void setCurrentSize(int32_t v) { m_currentSize = v; }

private:
    int32_t m_seekPos = 0;
    int32_t m_allocSize = 0;
    int32_t m_currentSize = 0;
};
