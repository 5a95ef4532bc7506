// The Showcase folder's lists for the outside viewer: ImageList.xml (the slideshow) and one
// list file per proposed work ("PRInfo00000.xml" beside its slot folder), with the launch
// lines that start the application on a photo or a work; and the removal of a work's data.
#pragma once

#include "addons/presentation/ProposalPhoto.h"
#include "addons/presentation/WorkListManager.h"

#include <QStringList>

class ShowcaseLists {
public:
    static constexpr int kSlideshowPhotos = 400;
    static constexpr int kSourcePhotos = 4;

    explicit ShowcaseLists(const QString& showcaseFolder);

    static QString photoLaunchLine();
    // Work type 0 collage, 1 card, 2 calendar.
    static QString workLaunchLine(int workType);
    // Up to `count` of the objects picked at random (all of them, in order, when there are no
    // more than that).
    template <typename T>
    static QList<T> getRandomFileObjects(const QList<T>& objects, int count);

    // The slideshow step's list: the target photos, at most 400 picked at random, oldest first.
    bool createSlideshowList(const ProposalPhotoList& catalogFiles) const;
    bool createSlideshowListXml(const ProposalPhotoList& photos) const;
    // One work's list file at the work's list path.
    bool createWorkListXml(const WorkInfo& work, int workType, bool noImageTarget, const ProposalPhotoList& usedPhotos,
                           const QStringList& personNames, const QString& eventName,
                           const QDateTime& workDateTime) const;
    // Only a "PRInfo*.xml" file directly in the Showcase folder names a work: its slot folder
    // and then the file go. False, removing nothing, for any other path.
    bool removePresentationDataByXML(const QString& listFile) const;
    bool removePresentationAllData() const;

    QString imageListPath() const;

private:
    QString m_showcaseFolder;
};

#include <cstdlib>
#include <ctime>

template <typename T>
QList<T> ShowcaseLists::getRandomFileObjects(const QList<T>& objects, int count)
{
    if (count >= objects.size())
        return objects;
    std::srand(unsigned(std::time(nullptr)));
    QList<T> pool = objects;
    QList<T> out;
    for (int i = 0; i < count && !pool.isEmpty(); ++i)
        out.append(pool.takeAt(qsizetype(unsigned(std::rand()) % unsigned(pool.size()))));
    return out;
}
