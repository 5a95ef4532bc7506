// Moved to controls/text/; kept until the PDF utility includes it from there.
#pragma once

#include "controls/text/GXFileNameTextFieldDelegate.h"
