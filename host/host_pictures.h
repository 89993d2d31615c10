#pragma once

// The pictures of image items as the reference host uses them: loaded from
// the image folder when the item names a file there, proven whole by the
// picture readers, and measured (the pixel size written back into the item).

#include "host/host_document.h"

namespace Kel::Host {

// Raises EHostPictureError naming the item when its picture cannot be
// loaded or is refused; an item without a picture is left as it is.
void LoadPicture(THostImage& image);
// LoadPicture for every image item of the document.
void LoadPictures(THostLabel& document);

}  // namespace Kel::Host
