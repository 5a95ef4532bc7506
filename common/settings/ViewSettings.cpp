/*
 * Holds the managed folder list and the face-analysis choices, with one grouping precision for the
 * current engine and one for the older engine. Construction loads the shipped defaults and the
 * allowed range; unarchiving then replaces the values, derives a missing current precision from
 * the older one and clamps it to that range. The range is not archived, so the defaults must be
 * loaded before an archive is read. Fields are guarded by a non-recursive m_lock, which the
 * accessors and clampPrecision take for themselves.
 */
#include "common/settings/ViewSettings.h"

#include "common/settings/DefaultSettings.h"
#include "common/settings/GXFolderPath.h"

#include "platform/core/ClassRegistry.h"

#include <algorithm>

LUMENO_REGISTER_CLASS(ViewSettings, platform::Object)

namespace {

const QString kManagedFolderArray = QStringLiteral("managedFolderArray");
const QString kRegister = QStringLiteral("registerAnalysisInformationToDB");
const QString kUseFaceDetection = QStringLiteral("useFaceDetection");
// The older engine's value keeps the original key; the current one came later.
const QString kPrecisionV1Key = QStringLiteral("personGroupingPrecision");
const QString kPrecisionKey = QStringLiteral("personGroupingPrecisionV2");

} // namespace

ViewSettings::ViewSettings()
{
    loadDefaultSettings();
}

// If the defaults have no "ViewSettings" part, the six values keep what they had, which is false
// and 0 in a new object. The folder list is replaced in either case.
void ViewSettings::loadDefaultSettings()
{
    if (const auto defaults = defaultsettings::part(QStringLiteral("ViewSettings"))) {
        std::lock_guard guard(m_lock);
        m_registerAnalysisInformationToDB = defaultsettings::boolValue(*defaults, QStringLiteral("RegisterAnalysisInformationToDB"));
        m_useFaceDetection = defaultsettings::boolValue(*defaults, QStringLiteral("UseFaceDetection"));
        m_precision = defaultsettings::realValue(*defaults, QStringLiteral("PersonGroupingPrecision"));
        m_precisionV1 = defaultsettings::realValue(*defaults, QStringLiteral("PersonGroupingPrecisionV1"));
        m_precisionMin = defaultsettings::realValue(*defaults, QStringLiteral("PersonGroupingPrecisionMin"));
        m_precisionMax = defaultsettings::realValue(*defaults, QStringLiteral("PersonGroupingPrecisionMax"));
    }
    // Looked up between the two locked sections, so the lock is not held while the path is worked
    // out.
    const QString pictures = GXFolderPath::usersPicturesFolderPath();
    std::lock_guard guard(m_lock);
    m_managedFolders.clear();
    if (!pictures.isEmpty())
        m_managedFolders.append(pictures);
}

// With a range of 5 to 10, 12 becomes 10, 1 becomes 5 and 6.5 stays. The older engine's value is
// not touched. The caller must have released m_lock.
void ViewSettings::clampPrecision()
{
    std::lock_guard guard(m_lock);
    if (m_precision < m_precisionMin)
        m_precision = m_precisionMin;
    else if (m_precision > m_precisionMax)
        m_precision = m_precisionMax;
}

// The older engine's precision and the range do not count: two objects that differ only there are
// equal. The precisions are compared exactly, without a tolerance.
bool ViewSettings::isEqualToViewSetings(const ViewSettings& other) const
{
    if (&other == this)
        return true;
    return useFaceDetection() == other.useFaceDetection()
        && registerAnalysisInformationToDB() == other.registerAnalysisInformationToDB()
        && personGroupingPrecision() == other.personGroupingPrecision() && isEqualToManagedFolderArray(other);
}

bool ViewSettings::isEqualToManagedFolderArray(const ViewSettings& other) const
{
    // Sorting works on copies, so the order of the stored lists is kept.
    QStringList mine = managedFolderArray();
    QStringList theirs = other.managedFolderArray();
    if (mine.size() != theirs.size())
        return false;
    // Compared as collections, both ways at once: [A, B] and [A, A] differ.
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    return mine == theirs;
}

std::unique_ptr<ViewSettings> ViewSettings::mutableCopy() const
{
    // Its constructor reads the defaults and locks only the new object, so it runs before this
    // object's lock is taken. The folder list it fills in is overwritten below.
    auto copy = std::make_unique<ViewSettings>();
    std::lock_guard guard(m_lock);
    std::lock_guard copyGuard(copy->m_lock);
    copy->m_managedFolders = m_managedFolders;
    copy->m_registerAnalysisInformationToDB = m_registerAnalysisInformationToDB;
    copy->m_useFaceDetection = m_useFaceDetection;
    copy->m_precision = m_precision;
    copy->m_precisionV1 = m_precisionV1;
    // The copy's range is the shipped one, which its constructor has just read.
    return copy;
}

// m_precision goes under the key ending in "V2" and m_precisionV1 under the plain one; swapping
// them would make initWithCoder read each value on the wrong scale.
void ViewSettings::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    std::lock_guard guard(m_lock);
    coder.encodeValue(kManagedFolderArray, m_managedFolders);
    coder.encodeValue(kRegister, m_registerAnalysisInformationToDB);
    coder.encodeValue(kUseFaceDetection, m_useFaceDetection);
    coder.encodeValue(kPrecisionV1Key, m_precisionV1);
    coder.encodeValue(kPrecisionKey, m_precision);
}

bool ViewSettings::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    // The constructor has loaded the defaults, the range among them.
    QStringList folders;
    // The list is checked in full before any member changes, so a refused archive leaves the
    // object as it was.
    bool listOk = true;
    if (coder.containsValue(kManagedFolderArray)) {
        for (const QVariant& v : coder.decodeList(kManagedFolderArray)) {
            // An element of another type refuses the whole archive; toString alone would turn a
            // number into a folder name.
            if (v.metaType().id() != QMetaType::QString) {
                listOk = false;
                break;
            }
            folders.append(v.toString());
        }
    }
    if (!listOk)
        return false;
    {
        // The block ends before clampPrecision, which locks again; calling it inside would
        // deadlock.
        std::lock_guard guard(m_lock);
        // Without the key the list from the constructor stays, whereas an archived empty list does
        // empty it.
        if (coder.containsValue(kManagedFolderArray))
            m_managedFolders = folders;
        m_registerAnalysisInformationToDB = coder.decodeBool(kRegister);
        m_useFaceDetection = coder.decodeBool(kUseFaceDetection);
        m_precisionV1 = coder.decodeDouble(kPrecisionV1Key);
        // An archive of the older engine only: the current scale lies 5 above the older one.
        m_precision = coder.containsValue(kPrecisionKey) ? coder.decodeDouble(kPrecisionKey) : m_precisionV1 + 5.0;
    }
    // Needed for both sources of the value: an older 8 becomes 13 by the shift and is then cut to
    // a maximum of 10.
    clampPrecision();
    return true;
}

QStringList ViewSettings::managedFolderArray() const
{
    std::lock_guard guard(m_lock);
    return m_managedFolders;
}

void ViewSettings::setManagedFolderArray(const QStringList& folders)
{
    std::lock_guard guard(m_lock);
    m_managedFolders = folders;
}

bool ViewSettings::registerAnalysisInformationToDB() const
{
    std::lock_guard guard(m_lock);
    return m_registerAnalysisInformationToDB;
}

void ViewSettings::setRegisterAnalysisInformationToDB(bool value)
{
    std::lock_guard guard(m_lock);
    m_registerAnalysisInformationToDB = value;
}

bool ViewSettings::useFaceDetection() const
{
    std::lock_guard guard(m_lock);
    return m_useFaceDetection;
}

void ViewSettings::setUseFaceDetection(bool value)
{
    std::lock_guard guard(m_lock);
    m_useFaceDetection = value;
}

double ViewSettings::personGroupingPrecision() const
{
    std::lock_guard guard(m_lock);
    return m_precision;
}

// Stored as given; a value outside the range is clamped only when it comes back through
// initWithCoder.
void ViewSettings::setPersonGroupingPrecision(double value)
{
    std::lock_guard guard(m_lock);
    m_precision = value;
}

double ViewSettings::personGroupingPrecisionV1() const
{
    std::lock_guard guard(m_lock);
    return m_precisionV1;
}

void ViewSettings::setPersonGroupingPrecisionV1(double value)
{
    std::lock_guard guard(m_lock);
    m_precisionV1 = value;
}

// The two ends of the range have no setter; they change only through loadDefaultSettings.
double ViewSettings::personGroupingPrecisionMin() const
{
    std::lock_guard guard(m_lock);
    return m_precisionMin;
}

double ViewSettings::personGroupingPrecisionMax() const
{
    std::lock_guard guard(m_lock);
    return m_precisionMax;
}
