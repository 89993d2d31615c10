/*
 * Resets the data object's link flag and both source strings.
 */
#include "document/owned_objects.h"

namespace Kel::Base {

void TLVXData::ClearSource() {
    fLinkData = false;
    fJson.clear();
    fCsvFileName.clear();
}

}  // namespace Kel::Base
