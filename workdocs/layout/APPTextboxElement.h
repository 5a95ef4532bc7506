// A "textbox": an ftextbox with nothing of its own.
#pragma once

#include "workdocs/layout/APPFTextboxElement.h"

class APPTextboxElement : public APPFTextboxElement {
};
