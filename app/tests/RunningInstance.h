// Waiting for a started Lumeno program to be up: its single-instance connection answers once
// its start is through (signals are handled by then).
#pragma once

#include "common/launch/ConnectionNames.h"
#include "common/launch/InterprocessMessageSender.h"

#include <QElapsedTimer>
#include <QThread>

// Waits until a running instance answers on the connection.
inline bool waitForInstance(int timeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        InterprocessMessageSender sender;
        if (sender.connectServer(MainConnectionName()) == InterprocessMessageSender::kConnected)
            return true;
        QThread::msleep(50);
    }
    return false;
}
