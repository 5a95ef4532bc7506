// Pauses the catalog's background registration for as long as it lives, so that a worker
// that writes or reads many files resumes it on every way out, exceptions included.
#pragma once

#include "catalog/db/CORVEXHelper.h"

class MovieCaptureRegistrationPause {
public:
    MovieCaptureRegistrationPause()
        : m_catalog(CORVEXHelper::existingInstance())
    {
        if (m_catalog)
            m_catalog->stopBackgroundRegistering();
    }
    ~MovieCaptureRegistrationPause()
    {
        if (m_catalog)
            m_catalog->startBackgroundRegistering();
    }
    MovieCaptureRegistrationPause(const MovieCaptureRegistrationPause&) = delete;
    MovieCaptureRegistrationPause& operator=(const MovieCaptureRegistrationPause&) = delete;
    CORVEXHelper* catalog() const { return m_catalog; }

private:
    CORVEXHelper* m_catalog;
};
