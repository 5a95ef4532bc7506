// The numbered slots of the proposed works in the Showcase folder ("PRInfo00000" ...), the
// list of existing works in WorkLists.xml, the undoing of works that failed, and the limit of
// 200 works (the least important and oldest go first).
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

struct WorkInfo {
    qint32 index = 0;
    QString workPath;
    QString workListPath;
    QString previewPath;
    QDateTime createTime;
    unsigned priority = 0;

    // The pruning order: the largest priority value first, then the oldest.
    static bool compareWorkInfo(const WorkInfo& a, const WorkInfo& b);
};

struct WorkList {
    qint32 lastIndex = -1;
    QList<WorkInfo> workInfoList;
};

class WorkListManager {
public:
    static constexpr qint32 kLastSlot = 99999;
    static constexpr qsizetype kMaxWorks = 200;

    WorkListManager(const QString& presentationFolder, const QString& showcaseFolder);

    static QString slotName(qint32 index);
    static QString timeString(const QDateTime& when);
    static QDateTime parseTimeString(const QString& text);

    // Reads the list, dropping works whose list file or work folder is gone.
    void load();
    // A new slot (its folder made; an old work in the same slot removed) for a work of that
    // priority, or null when the folder cannot be made.
    WorkInfo* createWorkInfo(unsigned priority);
    // Undoes one new work: its files go and its slot number is given back.
    void cancel(const WorkInfo* work);
    // Removes the files of every new work.
    void cancel();
    // Prunes to 200 works, appends the new ones and writes the file.
    bool save();
    QString getWorkInfoDirectory(const WorkInfo* work) const;

    const WorkList& workList() const { return m_workList; }
    const QList<WorkInfo*> newWorkInfoList() const;
    QString filePath() const;

    static QByteArray serializeWorkList(const WorkList& list);
    static WorkList deserializeWorkList(const QByteArray& data);

private:
    void removeWorkFiles(const WorkInfo& work) const;

    QString m_presentationFolder;
    QString m_showcaseFolder;
    WorkList m_workList;
    QList<std::shared_ptr<WorkInfo>> m_newWorks;
};
