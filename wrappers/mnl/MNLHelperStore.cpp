// The face dictionary store "MNL.dat", all integers signed 32-bit little-endian:
//   0      maxPersonId
//   4      record 0: allocSize, currentSize, then allocSize bytes of payload whose first
//          currentSize bytes are one dictionary blob of the library (or nothing)
//   ...    record 1 right after, and so on
// A record's index is its position and is part of every external person id the catalog
// keeps, so records are never removed or moved, and an allocation never grows.
#include "wrappers/mnl/MNLHelper.h"
#include "wrappers/mnl/MNLHelperState.h"

namespace {

using mnlw::helperState;

// Offsets in the record list are 32-bit: the file stays below 2 GiB.
constexpr int64_t kFileLimit = int64_t(1) << 31;

int32_t readInt(const char* p)
{
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

void appendInt(QByteArray& out, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    out.append(bytes, 4);
}

} // namespace

std::optional<MNLDataHeaderEntity> MNLHelper::getMnlDataHeaderEntity()
{
    DataFileAccessManager* file = helperState().dataFileAccessManager.get();
    if (!file)
        return std::nullopt;
    std::optional<QByteArray> bytes = file->readSeekData(0, MNLDataHeaderEntity::kSize);
    MNLDataHeaderEntity header;
    if (!bytes || !header.parse(*bytes))
        return std::nullopt;
    return header;
}

bool MNLHelper::setMnlDataHeaderEntity(const MNLDataHeaderEntity* header)
{
    DataFileAccessManager* file = helperState().dataFileAccessManager.get();
    if (!file || !header)
        return false;
    return file->writeSeekData(header->toArray(), 0) && file->flush();
}

bool MNLHelper::updateMnlDataSeekList()
{
    mnlw::MNLHelperState& st = helperState();
    DataFileAccessManager* file = st.dataFileAccessManager.get();
    if (!file)
        return false;
    st.mnlDataSeekList.clear();
    st.scanFoundDamage = false;
    const int64_t size = int64_t(file->fileSize());
    int64_t p = MNLDataHeaderEntity::kSize;
    for (;;) {
        std::optional<QByteArray> head = file->readSeekData(p, 8);
        if (!head || head->size() < 8)
            break; // bytes after the last whole record header are ignored
        const int32_t allocSize = readInt(head->constData());
        const int32_t currentSize = readInt(head->constData() + 4);
        // A header that cannot be right ends the scan: no entry may reach outside its
        // record or the file, and a negative size would walk backwards for ever.
        if (allocSize < 0 || currentSize < 0 || currentSize > allocSize || p + 8 + int64_t(allocSize) > size
            || p + 8 >= kFileLimit) {
            st.scanFoundDamage = true;
            break;
        }
        st.mnlDataSeekList.emplace_back(int32_t(p + 8), allocSize);
        st.mnlDataSeekList.back().setCurrentSize(currentSize);
        p = p + 8 + int64_t(allocSize);
    }
    return true;
}

std::optional<QByteArray> MNLHelper::readMnlData(int32_t index)
{
    mnlw::MNLHelperState& st = helperState();
    DataFileAccessManager* file = st.dataFileAccessManager.get();
    if (!file || index < 0 || size_t(index) >= st.mnlDataSeekList.size())
        return std::nullopt;
    const MNLDataSeekInfo& info = st.mnlDataSeekList[size_t(index)];
    std::optional<QByteArray> data = file->readSeekData(info.seekPos(), info.currentSize());
    if (!data || data->size() != info.currentSize())
        return std::nullopt;
    return data;
}

bool MNLHelper::writeMnlData(int32_t index, const QByteArray& data)
{
    mnlw::MNLHelperState& st = helperState();
    DataFileAccessManager* file = st.dataFileAccessManager.get();
    if (!file || index < 0)
        return false;
    const int32_t count = int32_t(st.mnlDataSeekList.size());
    if (index < count) {
        MNLDataSeekInfo& info = st.mnlDataSeekList[size_t(index)];
        if (data.size() > info.allocSize())
            return false;
        QByteArray record;
        record.reserve(8 + data.size());
        appendInt(record, info.allocSize());
        appendInt(record, int32_t(data.size()));
        record.append(data);
        if (!file->writeSeekData(record, int64_t(info.seekPos()) - 8) || !file->flush())
            return false;
        info.setCurrentSize(int32_t(data.size()));
        return true;
    }
    for (int32_t missing = count; missing < index; ++missing)
        if (writeAddMnlData(QByteArray()) != missing)
            return false;
    return writeAddMnlData(data) == index;
}

int32_t MNLHelper::writeAddMnlData(const QByteArray& data)
{
    mnlw::MNLHelperState& st = helperState();
    DataFileAccessManager* file = st.dataFileAccessManager.get();
    if (!file)
        return kNoIndex;
    if (int64_t(file->fileSize()) + data.size() + 8 >= kFileLimit)
        return kNoIndex;
    QByteArray record;
    record.reserve(8 + data.size());
    appendInt(record, int32_t(data.size()));
    appendInt(record, int32_t(data.size()));
    record.append(data);
    const int64_t offset = file->addData(record);
    if (offset < 0 || !file->flush())
        return kNoIndex;
    st.mnlDataSeekList.emplace_back(int32_t(offset + 8), int32_t(data.size()));
    return int32_t(st.mnlDataSeekList.size()) - 1;
}

int32_t MNLHelper::mnlDataCount()
{
    return int32_t(helperState().mnlDataSeekList.size());
}

int32_t MNLHelper::maxPersonId()
{
    const std::optional<MNLDataHeaderEntity>& header = helperState().mnlDataHeaderEntity;
    return header ? header->maxPersonId : 0;
}
