// One file of the folder view's grid: the thumbnail object with what the folder view sorts
// and labels by, and whether the catalog knows the file.
#pragma once

#include "app/folderview/FolderViewOrder.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

#include <atomic>

class FolderViewItemInfo : public GXThumbnailCollectionViewItemObject {
public:
    explicit FolderViewItemInfo(const QString& path);
    // With the date and the order key the listing found for the path already; labelled by
    // the file's name.
    FolderViewItemInfo(const QString& path, const QDateTime& date, const FolderViewOrder::Key& key);

    // The file's name, until another label is set.
    QString label() const;
    void setLabel(const QString& label)
    {
        m_label = label;
        m_labelIsName = false;
    }
    // Invalid when the file's date could not be read.
    QDateTime fileDate() const { return m_fileDate; }
    void setFileDate(const QDateTime& date);
    bool nameflag() const { return m_nameflag; }
    void setNameflag(bool hidden) { m_nameflag = hidden; }
    bool existsDB() const { return m_existsDB; }
    void setExistsDB(bool exists) { m_existsDB = exists; }
    // The catalog holds the file but could not take its content (it does not decode, it is
    // cut short, it holds more than can be read): commands that work on the content are off.
    bool keptUnsupported() const { return m_keptUnsupported.load(); }
    void setKeptUnsupported(bool kept) { m_keptUnsupported.store(kept); }
    // Whether a catalog record's file type says the catalog keeps the file as unsupported.
    static bool isKeptUnsupportedType(const QVariant& fileType);
    // Written by the rating worker while the grid paints.
    int rating() const { return m_rating.load(); }
    void setRating(int rating) { m_rating.store(rating); }

    // A PDF that cannot be read without its password.
    static bool isLockedPdf(const QString& path);
    // What stands for a locked PDF's first page: a blank page with a padlock.
    static QImage lockedPdfPicture(int extent);
    QImage newNSImageOfPDF() override;
    // A PDF the page library does not open is shown all the same, with the failure icon and
    // its name, as every other file of the folder that cannot be read.
    bool canAddObject(GXCollectionView* view) override;

    QString fileName() const;
    QString folderName() const;
    // What the folder view sorts by; made again when the path or the date changes.
    const FolderViewOrder::Key& orderKey() const { return m_orderKey; }
    void updateOrderKey();

private:
    QString m_label;
    // The label is made from the path when asked for: only cells on screen show one, and a
    // large folder's names made up front were a string each.
    bool m_labelIsName = false;
    QDateTime m_fileDate;
    bool m_nameflag = false;
    bool m_existsDB = false;
    std::atomic<bool> m_keptUnsupported {false};
    std::atomic<int> m_rating {0};
    FolderViewOrder::Key m_orderKey;
};
