// Face sensing's false faces on photos without people and its faces found on labelled ones.
#pragma once

#include <string>

void senseQuality(const std::string& identitySetPath);
