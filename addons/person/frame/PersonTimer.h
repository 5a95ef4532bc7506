// Animates the name of the unregistered-persons node of the navigation tree while the catalog
// senses faces: once a second the node shows the next of "T", "T.", "T.." and "T...", and it
// stands still while the host cannot update it. Main thread; its timer keeps running in modal
// dialogs and during mouse tracking.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class IDiraVudeInterface;
class QTimer;

class PersonTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 1000;

    explicit PersonTimer(IDiraVudeInterface* host);
    ~PersonTimer() override;

    // Nothing when running already.
    void startTimer();
    // Harmless when stopped; the texts start again from the first.
    void stopTimer();
    // The timer's callback.
    void updateNode();

    bool isRunning() const;
    qint32 nextIndex() const { return m_nextIndex; }
    const QStringList& updateNodeStrArray() const { return m_texts; }
    IDiraVudeInterface* diraVudeIF() const { return m_host; }

private:
    QPointer<QTimer> m_timer;
    IDiraVudeInterface* m_host;
    QStringList m_texts;
    qint32 m_nextIndex = 0;
};
