// The proposal benchmark's catalog: generated JPEG files registered through the catalog's own
// registration (base records, detail information, image sensing), persons with hand-drawn faces,
// relations and birthdays, and event masters with their dates and photos. Made once in a folder
// and opened from there afterwards.
#pragma once

#include <QString>

namespace proposalbench {

struct CatalogFolders {
    QString library; // the photos
    QString data;    // the catalog, the face dictionary and the face thumbnails
};

CatalogFolders foldersIn(const QString& folder);
// True when the folder holds a catalog completely made by this version of the maker.
bool catalogReady(const QString& folder);
// Opens the facade on the folder's catalog with the library as its managed folder, and scans
// the library as the application's start does.
bool openCatalog(const QString& folder);
void closeCatalog();
// Makes the catalog from nothing in `folder` (opened on return); false with the reason printed.
bool makeCatalog(const QString& folder);

} // namespace proposalbench
