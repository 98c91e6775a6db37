#pragma once

#include <QString>

namespace tomelet {

class PrinterService;

// The printers of the run, loaded from their module the first time something is printed;
// none, with the reason in `error`, when the module cannot be loaded. Jobs for which the
// desktop has no printer become PDF files in the user's documents folder (~/Documents unless
// the desktop names another).
PrinterService* loadPrinterService(QString& error);

} // namespace tomelet
