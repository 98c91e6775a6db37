#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace tomelet {

class ImageCache;
class PrinterService;

// Prints the picture file `name` (a package entry or a disk file) placed by `percent` or by
// its size in inches, as PlaceOnPage says, `copies` times in one job titled with the file's
// name. A metafile is drawn at the size it prints at, so its lines stay sharp. Empty when it
// printed; else why not: the file is missing, it is no picture we read, or printing failed.
// A PDF written for want of a printer is named in `window`.
QString printPictureFile(PrinterService& printers, ImageCache& images, std::string_view name,
                         int percent, double inchWidth, double inchHeight, int copies,
                         QWidget* window);

} // namespace tomelet
