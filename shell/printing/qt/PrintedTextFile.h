#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace tomelet {

class Package;
class PrinterService;
class VariableStore;

struct TextFilePrint {
    // A package entry or a disk file, as the publication names it.
    std::string_view file;
    // Lines printed above and below every page, with the fields of HeaderFooterLine.
    std::string_view header;
    std::string_view footer;
    // Without the dialog: every page, `copies` times. With it: the pages, copies and
    // collation the user chooses there.
    bool directly = true;
    int copies = 1;
    // Owns the dialog, and tells where a PDF written for want of a printer went.
    QWidget* owner = nullptr;
};

// Prints a text file, RTF or plain text, laid out on the printer's pages in one job titled
// with its name; variable references in it print the variables' values. Empty when it printed
// or the dialog was cancelled; else why not: a missing or too large file, or a failed print.
QString printTextFile(PrinterService& printers, Package& package, VariableStore& variables,
                      const TextFilePrint& print);

} // namespace tomelet
