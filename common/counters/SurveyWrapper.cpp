/*
 * Keeps named usage counters in one list context and moves them between memory, the files of a
 * per-user folder and XML. initialize() creates the context, and the calls that work on the list
 * test that pointer first, so terminate() turns them into calls without effect. A run loads a
 * counter file, raises counts in the list and writes the list out under a file name; file paths
 * are built by one function that also checks the name. The merging export loads further .srv files
 * into the same list, renders it and then empties it, so it belongs after the last write.
 */
#include "common/counters/SurveyWrapper.h"

#include "common/counters/win32_FileSystem.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/SecureFile.h"
#include "platform/core/StandardFolders.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <limits>

LUMENO_REGISTER_CLASS(SurveyWrapper, platform::Object)

namespace {

bool copyOut(const QString& text, char* buffer, size_t length)
{
    if (!buffer || length == 0)
        return false;
    const QByteArray bytes = QFile::encodeName(text);
    // One byte is kept for the terminator. A path of 6 bytes put into a buffer of 4 leaves 3 bytes
    // and the terminator, and the answer is false because the text was cut.
    const size_t n = qMin(size_t(bytes.size()), length - 1);
    std::memcpy(buffer, bytes.constData(), n);
    buffer[n] = '\0';
    return n == size_t(bytes.size());
}

// A counter file is named by its component: a plain file name, never a path.
bool isFileName(const char* name)
{
    if (!name || !name[0] || std::strchr(name, '/'))
        return false;
    // These two hold no slash and pass the test above, yet joined to the folder they would name
    // the folder itself or its parent.
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

uint32_t clampTo32(unsigned long value)
{
    // Where unsigned long has 64 bits, a plain cast would wrap and turn 4294967296 into 0; larger
    // values stop at 4294967295 instead.
    return value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : uint32_t(value);
}

} // namespace

SurveyWrapper::~SurveyWrapper()
{
    terminate();
}

QString SurveyWrapper::counterFolderPath()
{
    const QString cache = platform::StandardFolders::cacheFolder();
    // Without this test an empty cache folder would give /Counters, a folder at the root of the
    // file system.
    return cache.isEmpty() ? QString() : cache + QLatin1String("/Counters");
}

QString SurveyWrapper::counterFilePath(const char* fileName) const
{
    const QString folder = counterFolderPath();
    if (folder.isEmpty() || !isFileName(fileName))
        return {};
    return folder + QLatin1Char('/') + QFile::decodeName(fileName);
}

bool SurveyWrapper::initialize()
{
    // A second call keeps the present list, so counts already gathered are not lost.
    if (m_ctx)
        return true;
    m_ctx = SurveyItemList_Init();
    if (!m_ctx)
        return false;
    // A folder that cannot be made leaves the counts in memory only.
    platform::SecureFile::makeFolders(counterFolderPath());
    return true;
}

void SurveyWrapper::terminate()
{
    if (m_ctx)
        SurveyItemList_Term(m_ctx);
    // With the pointer null, a second call such as the one from the destructor does nothing, and
    // initialize() can build a new list.
    m_ctx = nullptr;
}

void SurveyWrapper::initializeCounterInfo(const char* fileName, const char* const* table, int count)
{
    const QString path = counterFilePath(fileName);
    if (!m_ctx || path.isEmpty())
        return;
    SurveyItemList_InitCount(m_ctx, QFile::encodeName(path).constData(), table, count);
    // Kept for createQvplmData(), which compares it with the names it finds.
    m_ownFileName = QFile::decodeName(fileName);
}

void SurveyWrapper::incrementCounterInfo(const char* name)
{
    if (m_ctx && name)
        SurveyItemList_Increment(m_ctx, name);
}

void SurveyWrapper::addCounterInfo(const char* name, unsigned long value)
{
    if (m_ctx && name && value != 0)
        SurveyItemList_AddCount(m_ctx, name, clampTo32(value));
}

void SurveyWrapper::setDataInfo(const char* name, unsigned long value)
{
    // A value of 0 goes through here, unlike in addCounterInfo(), because setting a counter to 0
    // is a real change.
    if (m_ctx && name)
        SurveyItemList_SetData(m_ctx, name, clampTo32(value));
}

void SurveyWrapper::addItem(const char* name, int kind)
{
    if (!m_ctx || !name)
        return;
    const char empty[SURVEY_VALUE_SIZE] = {};
    SurveyItemList_AddItem(m_ctx, name, kind, empty, SURVEY_MODE_NONE);
}

void SurveyWrapper::writeCounterInfo(const char* fileName)
{
    const QString path = counterFilePath(fileName);
    if (!m_ctx || path.isEmpty())
        return;
    platform::SecureFile::makeFolders(counterFolderPath());
    SurveyItemList_SaveItemList(m_ctx, QFile::encodeName(path).constData());
}

bool SurveyWrapper::applicationVersion(_SURVEYITEMLISTVER* version)
{
    if (!version)
        return false;
    *version = {};
    const QString text = platform::Bundle::mainBundle()->objectForInfoDictionaryKey(QStringLiteral("CFBundleVersion")).toString();
    const QStringList parts = text.split(QLatin1Char('.'));
    uint16_t* fields[] = { &version->major, &version->minor, &version->third, &version->fourth };
    // "3.2.7" fills the first three fields and leaves the fourth at 0. A part that is not a number
    // gives 0, and 70000 is held at 65535.
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        *fields[i] = uint16_t(qBound(0, parts.at(i).toInt(), 0xFFFF));
    return true;
}

void SurveyWrapper::setVersionAndDate()
{
    if (!m_ctx)
        return;
    _SURVEYITEMLISTVER version {};
    applicationVersion(&version);
    SurveyItemList_SetVersionAndDate(m_ctx, &version);
}

bool SurveyWrapper::makeCounterFolderPath(char* buffer, size_t length)
{
    const QString folder = counterFolderPath();
    return !folder.isEmpty() && copyOut(folder + QLatin1Char('/'), buffer, length);
}

bool SurveyWrapper::makeCounterFileFullPath(const char* fileName, char* buffer, size_t length)
{
    const QString path = counterFilePath(fileName);
    return !path.isEmpty() && copyOut(path, buffer, length);
}

bool SurveyWrapper::createXML(char** xml)
{
    if (!m_ctx || !xml)
        return false;
    *xml = nullptr;
    return SurveyItemList_MakeXml(m_ctx, kApplicationName, int(std::strlen(kApplicationName)), xml) == SURVEY_OK && *xml;
}

bool SurveyWrapper::createQvplmData(char** xml)
{
    if (!m_ctx || !xml)
        return false;
    *xml = nullptr;
    const QString folder = counterFolderPath();
    if (folder.isEmpty())
        return false;
    WIN32_FIND_DATA data;
    const QByteArray pattern = (folder + QLatin1String("/*.srv")).toUtf8();
    HANDLE find = FindFirstFile(pattern.constData(), &data, 1);
    // With no matching file the call ends before SurveyItemList_Free(), so the counts in the list
    // are kept.
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        // filePath2Win32FindData() leaves the name empty when a path does not fit its buffer; that
        // entry is passed over and the merge goes on.
        if (!data.cFileName[0])
            continue;
        // This wrapper's own file is in the list already, with this run's counts on top:
        // loading it again would count it twice.
        const QString path = QString::fromUtf8(data.cFileName);
        if (!m_ownFileName.isEmpty() && QFileInfo(path).fileName() == m_ownFileName)
            continue;
        if (SurveyItemList_GetItemList(m_ctx, QFile::encodeName(path).constData()) < 0) {
            ok = false;
            break;
        }
    } while (FindNextFile(find, &data));
    FindClose(find);
    if (ok)
        ok = createXML(xml);
    // Runs after a failed load too, because a merge that broke off leaves the list holding part of
    // the other files.
    SurveyItemList_Free(m_ctx);
    return ok;
}

bool SurveyWrapper::writeToQvplm(const char*)
{
    return false;
}

// The answer is false even when the XML could be built, but by then createQvplmData() has emptied
// the list. Call it only when the counts in memory are no longer needed.
bool SurveyWrapper::sendToQvplm()
{
    char* xml = nullptr;
    if (!createQvplmData(&xml))
        return false;
    const bool sent = writeToQvplm(xml);
    SurveyItemList_DeleteXml(xml);
    return sent;
}
