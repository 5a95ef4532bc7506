// What the online tests share: the built plug-ins loaded by path from the application folder,
// and waiting for an HTTP request of the client plug-in to reach its final status.
#pragma once

#include "online/interface/IKSQKHTTP.h"

#include <QString>

#include <memory>

namespace onlinetest {

// Loads "<application>/<relativePath>" and answers whether it loaded.
bool loadBundle(const QString& relativePath, QString* error);

// A new KSQKHTTP from the loaded HTTP plug-in (null when it cannot be had).
std::unique_ptr<IKSQKHTTP> makeHttpClient();

// Polls until the request has a final status (or `seconds` pass); answers that status.
HTTPSTATUS waitForEnd(IKSQKHTTP* http, const char* id, double seconds = 10.0);

} // namespace onlinetest
