#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace tomelet {

enum class TransferMode {
    // Asks for the status and the length only (InternetFileExists, InternetFileSize): a GET
    // whose body is not read.
    HeaderQuery = 1,
    BodyTransfer = 2,
};

struct TransferRequest {
    TransferMode mode = TransferMode::BodyTransfer;
    std::string url;
    std::string agent;
    std::string referrer;
    std::string userName;
    std::string password;
    // Milliseconds for connecting and for each wait for data.
    long timeout = 60'000;
    // -1 = the port the URL implies.
    int port = -1;
    std::string verb = "GET";
    std::string postData;
    // Native path; when set the body goes into this file, else into the result text. The
    // download stops before the disk that holds it falls under its floor (DiskFloor.h).
    std::string targetFile;
    // Certificates to trust instead of the system's; empty = the system's.
    std::string certificateFile;
};

// One HTTP or HTTPS transfer on a worker thread of its own. The worker touches nothing but
// the job: the waiting side reads the progress while it runs and the results once done().
class TTomeletHTTP {
public:
    // A result text larger than this is refused, so an endless answer cannot eat the memory.
    static constexpr std::size_t LargestResultText = std::size_t(256) << 20;

    // `progressed` is called on the worker thread after each block and at the end.
    TTomeletHTTP(TransferRequest request, std::function<void()> progressed);
    // Stops the worker and waits for it.
    ~TTomeletHTTP();
    TTomeletHTTP(const TTomeletHTTP&) = delete;
    TTomeletHTTP& operator=(const TTomeletHTTP&) = delete;

    void start();
    // The worker stops at its next step; a partly written file is removed.
    void cancel() { cancelRequest_ = true; }
    bool done() const { return done_.load(std::memory_order_acquire); }
    void join();

    // Percent when the length is known, else minus the bytes received.
    std::int64_t progress() const { return progress_.load(std::memory_order_acquire); }

    // Read after done().
    bool failed() const { return failed_; }
    bool statusFailed() const { return statusFailed_; }
    const std::string& errorText() const { return errorText_; }
    const std::string& resultText() const { return resultText_; }
    std::int64_t contentLength() const { return contentLength_; }

private:
    struct Transfer;

    void run();
    void perform(Transfer& transfer);
    void finish(Transfer& transfer, int outcome);

    TransferRequest request_;
    std::function<void()> progressed_;
    std::thread worker_;
    std::atomic<bool> cancelRequest_{false};
    std::atomic<bool> done_{false};
    std::atomic<std::int64_t> progress_{0};

    bool failed_ = true;
    bool statusFailed_ = false;
    std::string errorText_;
    std::string resultText_;
    std::int64_t contentLength_ = -1;
};

} // namespace tomelet
