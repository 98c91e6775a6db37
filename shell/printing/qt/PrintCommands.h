#pragma once

#include <functional>

class QWidget;

namespace tomelet {

class CommandRegistry;
class ImageCache;
class Package;
class TTLPageList;

// What the print commands print from.
struct PrintingHost {
    // Owns the print dialogs.
    QWidget& window;
    std::function<TTLPageList&()> pages;
    // The publication prints without the print dialog (its setting, or the command line).
    std::function<bool()> dialogBypassed;
    ImageCache& images;
    Package& package;
};

// Binds PrintPage, PrintSetup, PrintImageFile, PrintImageFileWH, PrintTextFile, PrintDataFile
// and SetPrinterOrientation. The printer module is loaded by the first of them that needs a
// printer; failures, and prints that went nowhere, are reported through [LastError].
void bindPrintCommands(CommandRegistry& registry, PrintingHost host);

} // namespace tomelet
