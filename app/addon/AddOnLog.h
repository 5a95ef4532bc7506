// The log category of the add-on host: what could not be loaded, and why.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAddOn)
