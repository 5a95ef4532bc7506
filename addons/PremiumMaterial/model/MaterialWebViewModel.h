// What the content-site view shows: the site request and the time-out of the downloads.
// A new request tells the view, which then loads it at its next load.
#pragma once

#include "platform/net/URLRequest.h"

#include <QObject>

class MaterialWebViewModel : public QObject {
    Q_OBJECT
public:
    platform::URLRequest requestURL() const { return m_requestURL; }
    void setRequestURL(const platform::URLRequest& request)
    {
        m_requestURL = request;
        emit requestURLChanged();
    }
    double receiveTimeout() const { return m_receiveTimeout; }
    void setReceiveTimeout(double seconds) { m_receiveTimeout = seconds; }

signals:
    void requestURLChanged();

private:
    platform::URLRequest m_requestURL;
    double m_receiveTimeout = 1800;
};
