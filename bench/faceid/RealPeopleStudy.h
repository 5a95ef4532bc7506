// Face grouping on labelled photos of real people, cross-validated over people: the people
// are cut into three parts (in three shuffles), each part judged once, with group photos of
// strangers, after the grouping was calibrated on the other people alone. The strangers are
// the two real group photos of ../shared, and people seen nowhere else (stranger-faces.tsv):
// portraits laid into group photos made for each fold (StrangersGroupPhotos, beside one photo
// of each person of the fold) and real group photos reduced whole to group-photo faces; they
// too are cut into three parts, each fold judged with one and calibrating on the other two.
// Every face is sensed by the application's own face sensing and grouped in the catalog's way
// (one face after another, joining the nearest person within the bar, else a new person; a
// person never takes two faces of one photo; at most five features a person; persons
// regrouped at the end of each batch). First the shipped library with its join bar and its
// margin of small faces seen once calibrated per fold, then at the shipped bars, then each
// alternative descriptor and matching rule with its bar calibrated per fold. Printed per
// alternative: pairwise precision and recall of the worst fold and their mean, fold by fold
// for the library, the persons that hold faces of two people (of them with a face of a group
// photo), and the same on the judged people's photos reduced to group-photo faces.
#pragma once

#include <string>
#include <vector>

namespace realpeople {

struct Sets {
  std::string sharedFolder;    // ../shared/faces/real-people (may be missing)
  std::string subsetFolder;    // catalog/db/tests/data/real-people, when the former is missing
  std::string groupLabels;     // bench/faceid/group-photos.tsv (the former's group photos)
  std::string strangersFolder; // catalog/db/tests/data/strangers (the latter's), with faces.tsv
  std::string secondModel;     // the second descriptor's graph model (may be missing)
  std::string strangerFaces;   // bench/faceid/stranger-faces.tsv: people seen nowhere else
  std::string faceApiDemo;     // the face-api package's demo photos, which that list names
};

// The library's own grouping at the shipped precision, each fold the worst of three orders.
struct Figures {
  double precision = 0, recall = 0;
  int mixed = 0;          // persons holding faces of two people
  int mixedStrangers = 0; // of them, those holding a face of a group photo
};
// The library's grouping with persons regrouped at each fold's calibrated join bar.
struct Shipped {
  bool ran = false;
  int folds = 0;
  Figures worst, mean, reducedWorst, testWorst;
  double barLow = 0, barHigh = 0; // the folds' calibrated join bars
  double singleLow = 0, singleHigh = 0; // and margins of faces seen once
  double allPeopleBar = 0;        // calibrated on everyone
  double shippedBar = 0;          // MNLHelper::joinBar at the shipped precision
  double allPeopleSingle = 0;     // calibrated on everyone
  double shippedSingle = 0;       // MNLHelper::kSingleMargin
  bool featuresAgree = true;      // scoring from features groups as scoring from faces does
};

// Empties the library's dictionary.
void clearDictionary();

// Runs the study (the library's grouping at `shippedPrecision`, then, with `alternatives`,
// each input and rule).
Shipped run(const Sets& sets, double shippedPrecision, bool alternatives = true);

} // namespace realpeople
