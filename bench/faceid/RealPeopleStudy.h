// Face grouping on labelled photos of real people, as the catalog groups them: every face
// sensed by the application's own face sensing, described by the learned network from
// several inputs, and grouped in the catalog's way (one face after another, joining the best
// person that passes its bar, else a new person; a person never takes two faces of one photo;
// at most five features a person) under several matching rules. Printed per input and rule:
// pairwise precision and recall on the calibration people and on the held-out ones (with the
// group photos of strangers), and the persons that hold faces of two people.
#pragma once

#include <string>
#include <vector>

namespace realpeople {

struct Sets {
  std::string sharedFolder;             // ../shared/faces/real-people (may be missing)
  std::string subsetFolder;             // catalog/db/tests/data/real-people
  std::string groupLabels;              // bench/faceid/group-photos.tsv
  std::vector<std::string> calibration; // the people calibrated on (letters of identities.tsv)
};

// The library's own grouping at the shipped precision: the worst of three orders.
struct Figures {
  double precision = 0, recall = 0;
  int mixed = 0; // persons holding faces of two people
};
struct Shipped {
  bool ran = false;
  Figures calibration, heldOut, testData, reduced;
};

// Empties the library's dictionary.
void clearDictionary();

// Runs the study (the library's grouping at `shippedPrecision`, then each input and rule).
Shipped run(const Sets& sets, double shippedPrecision);

} // namespace realpeople
