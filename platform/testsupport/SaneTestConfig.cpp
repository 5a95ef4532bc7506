/*
 * Writes a two-file SANE configuration into a temporary folder and points SANE_CONFIG_DIR at it;
 * when the folder cannot be made, the environment is left as it was and isValid() stays false.
 */
#include "platform/testsupport/SaneTestConfig.h"

namespace testsupport {

SaneTestConfig::SaneTestConfig(const QString& picture, double widthMm, double heightMm)
{
    if (!m_dir.isValid())
        return;
    // With the default arguments br_x is 60 and br_y is 80, measured from the corner at 0, 0.
    const QString test = QStringLiteral("number_of_devices 1\n"
                                        "mode Color\n"
                                        "depth 8\n"
                                        "resolution 75\n"
                                        "test-picture \"%1\"\n"
                                        "tl_x 0.0\ntl_y 0.0\nbr_x %2\nbr_y %3\n")
                             .arg(picture)
                             .arg(widthMm)
                             .arg(heightMm);
    m_valid = writeFile(m_dir.filePath(QStringLiteral("dll.conf")), "test\n")
        && writeFile(m_dir.filePath(QStringLiteral("test.conf")), test.toUtf8());
    // No trailing colon: the machine's own configuration folders are not read.
    m_env.set("SANE_CONFIG_DIR", m_dir.path());
}

} // namespace testsupport
