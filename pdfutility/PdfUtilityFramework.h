// The bundle of this library (Frameworks/kslmqpdfutility.framework) and its localised texts.
#pragma once

#include <QString>

#include <memory>

namespace platform {
class Bundle;
}

namespace pdfutilityframework {

std::shared_ptr<platform::Bundle> bundle();
// The text of `key` in the default table; the key itself when there is none.
QString localizedString(const QString& key);
QString localizedString(const char* key);

} // namespace pdfutilityframework
