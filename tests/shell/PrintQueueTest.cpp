/*
 * Runs the player as its own process with a start-up script that prints its start page without the
 * dialog: once against a private CUPS scheduler and once against a socket where nothing listens.
 * Both tests use printStartPage, which builds the same package and a private documents folder and
 * passes CUPS_SERVER and XDG_CONFIG_HOME on the player's command line. The tests then check
 * result.txt, the documents folder and standard error, and, when the scheduler is used, its
 * completed jobs and the file the cups-pdf back end wrote.
 */
#include "tests/shell/PlayerProcessFixture.h"
#include "tests/shell/PrivatePrintServer.h"

#include <cstdlib>
#include <regex>

namespace tomelet::testing {
namespace {

// The player prints its start page from its start-up script, without the dialog, and writes
// what [LastError] said into result.txt beside the package.
class PrintQueueTest : public PlayerProcessTest {
protected:
    ProcessOutput printStartPage(const std::string& cupsServer) {
        fs::create_directories(folder_ / "Documents");
        fs::create_directories(folder_ / "config");
        // The player learns where the documents folder is from user-dirs.dirs under the
        // XDG_CONFIG_HOME that the run below sets.
        writeFile(folder_ / "config" / "user-dirs.dirs",
                  "XDG_DOCUMENTS_DIR=\"" + (folder_ / "Documents").string() + "\"\n");
        // The start-up action holds two commands: PrintPage on the current page, then FileWrite of
        // "done:" followed by LastError. So result.txt reading exactly "done:" means the print set
        // no error.
        const fs::path package = writePackage(
            "queue.pkg",
            "TITLE=Queue\r\nSCREENWIDTH=200\r\nSCREENHEIGHT=100\r\nSTARTUPACTION=PrintPage "
            "\"Current\" \"\"\xB6"
            "FileWrite \"result.txt\" \"ALL\" \"done:[LastError]\"\r\nNEWPAGE=Queue page\r\n"
            "PAGECOLOR=255\r\n",
            false);
        // The environment assignments come before the player's command, so they reach only that
        // process and leave the test's own environment unchanged.
        return run("CUPS_SERVER='" + cupsServer + "' XDG_CONFIG_HOME='" +
                       (folder_ / "config").string() + "' " + headless() + quoted(playerBinary) +
                       " /R " + quoted(package) + " /B",
                   folder_.path());
    }

    // Lists every entry, not only PDFs, so an empty result shows that nothing at all landed there.
    std::vector<fs::path> documents() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder_ / "Documents"))
            files.push_back(entry.path());
        return files;
    }
};

TEST_F(PrintQueueTest, APrintServerQueueTakesThePageAsAJob) {
    PrivatePrintServer server(folder_ / "cups");
    // Skips instead of failing when cupsd, the cups-pdf driver or root rights are missing; why
    // holds the reason.
    if (!server.why.empty()) GTEST_SKIP() << "CUPS cannot run here: " << server.why;
    // The queue must be known to the scheduler before anything is printed to it.
    ASSERT_NE(server.query("lpstat -d").find("TestPDF"), std::string::npos);

    const ProcessOutput output = printStartPage(server.socket().string());
    EXPECT_EQ(output.exitCode, 0) << output.standardError;
    EXPECT_EQ(readFile(folder_ / "result.txt"), "done:");
    // A reachable queue takes the page, so no fallback PDF appears in Documents and standard error
    // has no note about a PDF file.
    EXPECT_TRUE(documents().empty());
    EXPECT_EQ(output.standardError.find("PDF file"), std::string::npos) << output.standardError;

    // The job goes through the filters and the PDF back end, then counts as completed.
    std::string jobs;
    // Polls up to 200 times at 100 ms, about 20 seconds, until a completed job id such as
    // TestPDF-1 shows up.
    for (int attempt = 0; attempt < 200 && jobs.find("TestPDF-") == std::string::npos; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        jobs = server.query("lpstat -W completed -o TestPDF");
    }
    std::smatch job;
    ASSERT_TRUE(std::regex_search(jobs, job, std::regex("TestPDF-(\\d+)")))
        << jobs << server.errorLog();
    // The back end wrote it into the job owner's PDF folder, named after the job's title (the
    // page's): one page, taken away again.
    const char* home = std::getenv("HOME");
    bool written = false;
    if (home && fs::exists(fs::path(home) / "PDF"))
        for (const auto& entry : fs::directory_iterator(fs::path(home) / "PDF"))
            if (entry.path().filename().string().ends_with("-job_" + job[1].str() + ".pdf")) {
                written = true;
                EXPECT_TRUE(entry.path().filename().string().starts_with("Queue_page"))
                    << entry.path();
                EXPECT_NE(runShellCommand("pdfinfo " + quoted(entry.path())).output.find("Pages:"),
                          std::string::npos);
                fs::remove(entry.path());
            }
    // written stays false if HOME is unset, the folder is missing or no name matches the job id;
    // the scheduler's error log goes with the failure.
    EXPECT_TRUE(written) << server.errorLog();
}

TEST_F(PrintQueueTest, WithoutAPrinterThePageBecomesAPdfFileAndThePlayerSaysWhere) {
    // Nothing listens on no-server.sock, so the player falls back to a PDF named after the page
    // title, "Queue page", in Documents and says where on standard error.
    const ProcessOutput output = printStartPage((folder_ / "no-server.sock").string());
    EXPECT_EQ(output.exitCode, 0) << output.standardError;
    EXPECT_EQ(readFile(folder_ / "result.txt"), "done:");
    const fs::path pdf = folder_ / "Documents" / "Queue page.pdf";
    ASSERT_EQ(documents(), std::vector<fs::path>{pdf});
    EXPECT_NE(output.standardError.find("Printed \"Queue page\" to the PDF file " + pdf.string()),
              std::string::npos)
        << output.standardError;
}

} // namespace
} // namespace tomelet::testing
