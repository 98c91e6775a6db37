#pragma once

#include "tests/support/ShellCommand.h"
#include "tests/support/TestFiles.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tomelet::testing {

// A CUPS scheduler of the test's own: its configuration, spool and logs in `folder`, listening
// only on a local socket there, with one queue "TestPDF" (the default) on the cups-pdf back
// end. Stopped when the object goes. `why` says why it could not start, where it did not.
class PrivatePrintServer {
public:
    explicit PrivatePrintServer(const std::filesystem::path& folder) : folder_(folder) {
        namespace fs = std::filesystem;
        const fs::path scheduler = "/usr/sbin/cupsd";
        const fs::path description = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
        if (!fs::exists(scheduler) || !fs::exists(description) ||
            !fs::exists("/usr/lib/cups/backend/cups-pdf")) {
            why = "cups and printer-driver-cups-pdf are not installed";
            return;
        }
        if (geteuid() != 0) {
            why = "the scheduler runs its back ends as root only when started by root";
            return;
        }
        for (const char* sub : {"spool", "cache", "state", "tmp", "log", "ppd"})
            fs::create_directories(folder_ / sub);
        // The filters run as the scheduler's own user, who must reach the queue's description
        // through the test's private folder.
        for (const fs::path& reached : {folder_.parent_path(), folder_, folder_ / "ppd"})
            fs::permissions(reached, fs::perms::others_exec | fs::perms::group_exec,
                            fs::perm_options::add);
        // ... and write their temporary files here.
        fs::permissions(folder_ / "tmp", fs::perms::all | fs::perms::sticky_bit);
        fs::copy_file(description, folder_ / "ppd" / "TestPDF.ppd");
        writeFile(folder_ / "cupsd.conf", "Listen " + socket().string() +
                                              "\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                              "DefaultAuthType None\n"
                                              "<Location />\n  Order allow,deny\n  Allow all\n"
                                              "</Location>\n<Policy default>\n  <Limit All>\n"
                                              "    Order allow,deny\n    Allow all\n  </Limit>\n"
                                              "</Policy>\n");
        const std::string root = folder_.string();
        writeFile(folder_ / "cups-files.conf",
                  "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nCacheDir " + root +
                      "/cache\nStateDir " + root + "/state\nTempDir " + root + "/tmp\nAccessLog " +
                      root + "/log/access_log\nErrorLog " + root + "/log/error_log\nPageLog " +
                      root + "/log/page_log\nPrintcap " + root + "/printcap\nSystemGroup root\n");
        writeFile(folder_ / "printers.conf", "<DefaultPrinter TestPDF>\nInfo Tomelet test queue\n"
                                             "DeviceURI cups-pdf:/\nState Idle\nAccepting Yes\n"
                                             "Shared No\n</DefaultPrinter>\n");
        process_ = fork();
        if (process_ == 0) {
            const std::string config = (folder_ / "cupsd.conf").string();
            const std::string files = (folder_ / "cups-files.conf").string();
            execl(scheduler.c_str(), "cupsd", "-f", "-c", config.c_str(), "-s", files.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (query("lpstat -r").find("scheduler is running") != std::string::npos) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        why = "the scheduler did not start: " + readFile(folder_ / "log" / "error_log");
    }

    ~PrivatePrintServer() {
        if (process_ <= 0) return;
        kill(process_, SIGTERM);
        waitpid(process_, nullptr, 0);
    }

    PrivatePrintServer(const PrivatePrintServer&) = delete;
    PrivatePrintServer& operator=(const PrivatePrintServer&) = delete;

    std::filesystem::path socket() const { return folder_ / "cups.sock"; }
    // A CUPS client command run against this scheduler, with its output.
    std::string query(const std::string& command) const {
        return runShellCommand("CUPS_SERVER='" + socket().string() + "' " + command + " 2>&1")
            .output;
    }
    std::string errorLog() const { return readFile(folder_ / "log" / "error_log"); }

    std::string why;

private:
    std::filesystem::path folder_;
    pid_t process_ = -1;
};

} // namespace tomelet::testing
