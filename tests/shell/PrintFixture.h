#pragma once

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedWindowFixture.h"
#include "tests/support/ShellCommand.h"

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <regex>

namespace tomelet::testing {

namespace fs = std::filesystem;

// A scripted publication window whose prints become PDF files in a documents folder of the
// test's own: the desktop has no printer (libcups is pointed at a server that is not there).
// The PDFs are read back with poppler's tools.
class PrintFixture : public ScriptedWindowFixture {
protected:
    PrintFixture() {
        fs::create_directories(documents_);
        fs::create_directories(folder_ / "config");
        writeFile(folder_ / "config" / "user-dirs.dirs",
                  "XDG_DOCUMENTS_DIR=\"" + documents_.string() + "\"\n");
    }

    // The PDFs printed so far, oldest first.
    std::vector<fs::path> printed() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(documents_))
            if (entry.path().extension() == ".pdf") files.push_back(entry.path());
        std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
            return fs::last_write_time(a) < fs::last_write_time(b);
        });
        return files;
    }

    static std::string pdfInfo(const fs::path& pdf) {
        return runShellCommand("pdfinfo " + quotedPath(pdf) + " 2>&1").output;
    }
    static int pageCount(const fs::path& pdf) {
        std::smatch match;
        const std::string info = pdfInfo(pdf);
        return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1])
                                                                              : -1;
    }
    // Width and height in points.
    static std::pair<double, double> pageSize(const fs::path& pdf) {
        std::smatch match;
        const std::string info = pdfInfo(pdf);
        if (!std::regex_search(info, match, std::regex("Page size:\\s+([\\d.]+) x ([\\d.]+)")))
            return {0, 0};
        return {std::stod(match[1]), std::stod(match[2])};
    }
    static std::string pdfText(const fs::path& pdf) {
        return runShellCommand("pdftotext -layout " + quotedPath(pdf) + " - 2>&1").output;
    }
    // Page `page` (from 1) as a picture at `dotsPerInch`.
    QImage pdfPicture(const fs::path& pdf, int page, int dotsPerInch) const {
        const fs::path stem = folder_ / "raster";
        const std::string number = std::to_string(page);
        runShellCommand("pdftoppm -png -singlefile -r " + std::to_string(dotsPerInch) + " -f " +
                        number + " -l " + number + " " + quotedPath(pdf) + " " + quotedPath(stem));
        return QImage(QString::fromStdString(stem.string() + ".png"));
    }

    static std::string quotedPath(const fs::path& path) { return "'" + path.string() + "'"; }

    fs::path documents_ = folder_ / "Documents";
    ScopedEnvironment config_{"XDG_CONFIG_HOME", (folder_ / "config").string()};
    ScopedEnvironment noPrinters_{"CUPS_SERVER", (folder_ / "no-cups.sock").string()};
};

} // namespace tomelet::testing
