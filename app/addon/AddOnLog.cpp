/*
 * Defines the add-on host's log category, with debug messages off by default.
 */
#include "app/addon/AddOnLog.h"

Q_LOGGING_CATEGORY(lcAddOn, "lumeno.addon", QtInfoMsg)
