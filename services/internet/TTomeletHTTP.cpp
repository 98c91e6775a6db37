/*
 * Runs one HTTP or HTTPS transfer through libcurl on a worker thread and turns its outcome into
 * the fields the waiting side reads once done() is true. start launches run, which loads the
 * library; perform then sets up an easy handle whose header, body and progress callbacks all write
 * into one Transfer object on the worker's stack. The body callback either appends to the result
 * text or writes into an atomic file writer, checking disk room before every block, and refuses
 * data by returning 0, which makes curl abort. finish sorts the curl code and the flags the
 * callbacks left into failed_, statusFailed_ and errorText_, and commits the file only on success.
 */
#include "services/internet/TTomeletHTTP.h"

#include "messages/Messages.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "services/internet/AnswerHeader.h"
#include "services/internet/CurlLibrary.h"
#include "services/internet/DiskFloor.h"
#include "services/internet/TransferUrl.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

namespace tomelet {
namespace {

using Clock = std::chrono::steady_clock;

// What curl's own tool reads at a time: larger blocks than the 8 KB of old clients, so a
// fast download is not held up by its own bookkeeping.
constexpr long BlockSize = 100 * 1024;
// Passed as CURLOPT_MAXREDIRS, so a chain of more than ten redirects ends in an error instead of
// going on forever.
constexpr long MostRedirects = 10;

// Failures that mean the server was never reached or never answered: reported as the
// status the server could not give.
bool unreachable(CURLcode code) {
    // finish turns these, and an idle time-out seen by onProgress, into "404" plus the
    // file-not-found text when no status line ever arrived.
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return true;
    default:
        return false;
    }
}

// A header value on one line: a line break in it would start a header of the caller's choice.
std::string headerValue(std::string_view text) {
    // Strips CR, LF and NUL instead of refusing the text, so "a\r\nX: y" is sent as "aX: y".
    std::string value;
    for (const char c : text)
        if (c != '\r' && c != '\n' && c != '\0') value += c;
    return value;
}

} // namespace

// State of one libcurl run, reached by the three static callbacks through the pointer curl hands
// back; it lives on the worker's stack inside run, so only the worker touches it, and the job is
// reached through job.
struct TTomeletHTTP::Transfer {
    Transfer(TTomeletHTTP& owner, const CurlLibrary& library) : job(owner), curl(library) {}

    TTomeletHTTP& job;
    const CurlLibrary& curl;
    // Filled line by line by onHeader; take and finish both read a status under 100 as no answer
    // at all.
    AnswerHeader header;
    // Bytes accepted into the file or the text so far; roomFor and the progress figure both
    // measure against it.
    std::int64_t received = 0;
    std::unique_ptr<AtomicFileWriter> file;
    // The writer's error code when opening or writing failed; finish reports it only when no
    // larger cause was recorded.
    int fileError = 0;
    // The floor the download stopped at; 0 while there is room.
    std::uint64_t floorReached = 0;
    // Set when the result text would pass LargestResultText; finish words it as a size limit.
    bool tooLarge = false;
    // Set by onProgress when nothing moved for longer than the request's timeout, so finish can
    // report a time-out instead of an abort.
    bool timedOut = false;
    // The last download plus upload count seen and when it last changed: the idle time is measured
    // from this pair.
    curl_off_t lastSeen = 0;
    Clock::time_point lastActivity = Clock::now();

    // curl calls this once per header line; returning the full size accepts it, any other count
    // would abort the transfer.
    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        readAnswerHeaderLine(std::string_view(data, size * count), transfer.header);
        return size * count;
    }

    // Returning 0 instead of the block size makes curl stop with a write error; finish then reads
    // the flags take set to say why.
    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        return transfer.take(std::string_view(data, size * count)) ? size * count : 0;
    }

    bool take(std::string_view block) {
        TTomeletHTTP& owner = job;
        // A query wants the header only; an error status wants no body.
        if (owner.request_.mode == TransferMode::HeaderQuery) return false;
        // A status outside 100 to 299 or a cancel refuses the block; finish reports the status
        // itself, or stays silent when cancelled.
        if (header.status < 100 || header.status >= 300 || owner.cancelRequest_) return false;
        if (!owner.request_.targetFile.empty()) {
            if (!roomFor(block.size())) return false;
            // The writer is created at the first accepted block, so an answer refused earlier
            // never creates it here.
            if (!openFile() || file->write(block) != 0) {
                fileError = file->error();
                return false;
            }
        } else {
            // Checked before appending, so the text never grows past the limit, even by part of a
            // block.
            if (owner.resultText_.size() + block.size() > LargestResultText) {
                tooLarge = true;
                return false;
            }
            owner.resultText_.append(block);
        }
        received += std::int64_t(block.size());
        // With an announced length of 2000 and 500 bytes received the progress is 25; with no
        // length, 500 bytes give -500.
        const std::int64_t known = std::max<std::int64_t>(header.length, 0);
        owner.progress_.store(known > 0 ? received * 100 / known : -received,
                              std::memory_order_release);
        // Runs on the worker thread, after the progress is stored, so the woken side reads the new
        // figure.
        if (owner.progressed_) owner.progressed_();
        return true;
    }

    // Asked before every block: other programs write to the same disk meanwhile.
    bool roomFor(std::size_t blockSize) {
        // The folder of the target file, whose disk is asked again for every block.
        const std::string folder =
            std::filesystem::path(job.request_.targetFile).parent_path().string();
        const std::optional<DiskSpace> space = diskSpaceOf(folder);
        // A file system that cannot be asked still reports a full disk when writing.
        if (!space) return true;
        // What the server announced counts at once: a download too large for the disk stops
        // before it has filled it.
        std::uint64_t coming = blockSize;
        // With 10 MB announced, 4 MB received and a 100 KB block, 6 MB must fit, not just the
        // block.
        if (header.length > received)
            coming = std::max(coming, std::uint64_t(header.length - received));
        // Room means the available space stays at or above the floor after the coming bytes; the
        // first test keeps the subtraction from wrapping below zero.
        const std::uint64_t floor = diskFloor(space->total);
        if (space->available >= floor && space->available - floor >= coming) return true;
        // At least 1, so finish can tell a reached floor from the 0 that means room even when the
        // floor itself is 0.
        floorReached = std::max<std::uint64_t>(floor, 1);
        return false;
    }

    // Creates the writer once and keeps it; finish calls it too, so a successful answer with an
    // empty body still gets a file to commit.
    bool openFile() {
        if (!file) file = std::make_unique<AtomicFileWriter>(job.request_.targetFile);
        return file->error() == 0;
    }

    // curl calls this regularly even while no data moves, so it carries both the cancel and the
    // idle check; returning nonzero aborts the transfer.
    static int onProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t,
                          curl_off_t uploaded) {
        auto& transfer = *static_cast<Transfer*>(self);
        if (transfer.job.cancelRequest_) return 1;
        const long timeout = transfer.job.request_.timeout;
        const auto now = Clock::now();
        // Any change in the counters restarts the idle clock; with a timeout of 60000 and no
        // change for over a minute the transfer is marked timed out and aborted, and a timeout of
        // 0 or less never times out here.
        if (downloaded + uploaded != transfer.lastSeen) {
            transfer.lastSeen = downloaded + uploaded;
            transfer.lastActivity = now;
        } else if (timeout > 0 &&
                   now - transfer.lastActivity > std::chrono::milliseconds(timeout)) {
            transfer.timedOut = true;
            return 1;
        }
        return 0;
    }
};

TTomeletHTTP::TTomeletHTTP(TransferRequest request, std::function<void()> progressed)
    : request_(std::move(request)), progressed_(std::move(progressed)) {}

// Cancel comes first: joining alone would wait for the whole download to end.
TTomeletHTTP::~TTomeletHTTP() {
    cancel();
    join();
}

// The thread holds this, so the job must stay where it is until join; the destructor joins before
// it goes.
void TTomeletHTTP::start() {
    worker_ = std::thread([this] { run(); });
}

void TTomeletHTTP::join() {
    if (worker_.joinable()) worker_.join();
}

// The library is loaded on the worker; when it cannot be, its load error is the only result.
void TTomeletHTTP::run() {
    std::string loadError;
    const CurlLibrary* curl = CurlLibrary::load(loadError);
    if (curl == nullptr) {
        errorText_ = loadError;
    } else {
        Transfer transfer(*this, *curl);
        perform(transfer);
    }
    // Stored with release after every result field is written, so a reader that sees done()
    // through the acquire load also sees those fields.
    done_.store(true, std::memory_order_release);
    // Called after done_ is set, so the woken side finds the job finished.
    if (progressed_) progressed_();
}

void TTomeletHTTP::perform(Transfer& transfer) {
    const CurlLibrary& curl = transfer.curl;
    // The request's port, when 0 or more, replaces the one the URL implies.
    const TransferUrl url = splitTransferUrl(request_.url, request_.port);
    // An empty host is how splitTransferUrl marks a URL it cannot use.
    if (url.host.empty()) {
        errorText_ = curl.easyStrerror(CURLE_URL_MALFORMAT);
        return;
    }
    const CurlHandle handle(curl);
    CURL* easy = handle.get();
    // A handle that could not be made is reported as lack of memory.
    if (easy == nullptr) {
        errorText_ = GetMessageText(MessageId::NotEnoughMemory);
        return;
    }
    const std::string requestUrl = url.requestUrl();
    // Every option goes through the loaded library; the ones below allow only http and https for
    // the first request and each redirect, ask for HTTP/1.0 and give each transfer a connection of
    // its own that is not kept for reuse.
    const auto set = [&](CURLoption option, auto value) { curl.easySetopt(easy, option, value); };
    set(CURLOPT_URL, requestUrl.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, MostRedirects);
    set(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    // Worker threads must not take the process's signals for name look-ups.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_FRESH_CONNECT, 1L);
    set(CURLOPT_FORBID_REUSE, 1L);
    set(CURLOPT_BUFFERSIZE, BlockSize);
    // Empty agent and referrer texts are allowed; an empty referrer is left out entirely.
    const std::string agent = headerValue(request_.agent);
    const std::string referrer = headerValue(request_.referrer);
    set(CURLOPT_USERAGENT, agent.c_str());
    if (!referrer.empty()) set(CURLOPT_REFERER, referrer.c_str());
    // Credentials of the request win over those in the URL, and the password comes from the same
    // source as the user name, never mixed.
    const std::string& userName = request_.userName.empty() ? url.userName : request_.userName;
    const std::string& password = request_.userName.empty() ? url.password : request_.password;
    if (!userName.empty()) {
        set(CURLOPT_USERNAME, userName.c_str());
        set(CURLOPT_PASSWORD, password.c_str());
    }
    // The same milliseconds bound connecting here and idle waits in onProgress; 0 or less leaves
    // curl's own connect limit.
    if (request_.timeout > 0) set(CURLOPT_CONNECTTIMEOUT_MS, request_.timeout);
    if (!request_.certificateFile.empty()) set(CURLOPT_CAINFO, request_.certificateFile.c_str());
    // Kept alive until easyPerform returns: curl uses the list through the pointer given to
    // CURLOPT_HTTPHEADER rather than a copy of it.
    CurlList headers(curl);
    headers.append("Accept: */*");
    // The size is set before the copy so curl copies exactly that many bytes of the form data.
    if (request_.verb == "POST") {
        headers.append("Content-Type: application/x-www-form-urlencoded");
        set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request_.postData.size()));
        set(CURLOPT_COPYPOSTFIELDS, request_.postData.c_str());
    }
    set(CURLOPT_HTTPHEADER, headers.get());
    set(CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    set(CURLOPT_HEADERDATA, &transfer);
    set(CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    set(CURLOPT_WRITEDATA, &transfer);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    set(CURLOPT_XFERINFODATA, &transfer);
    // Blocks the worker until the transfer ends, fails or is aborted by a callback.
    finish(transfer, curl.easyPerform(easy));
}

// The order of the checks decides which message wins: a cancel, then no status, an error status,
// the header query, curl failures and last the file commit.
void TTomeletHTTP::finish(Transfer& transfer, int outcome) {
    const auto code = static_cast<CURLcode>(outcome);
    const CurlLibrary& curl = transfer.curl;
    // A cancel leaves failed_ true and errorText_ empty.
    if (cancelRequest_) return;
    // An unresolvable host gives "404" plus the file-not-found text; a failure outside that list,
    // such as a refused certificate, gives curl's own text.
    if (transfer.header.status < 100) {
        statusFailed_ = true;
        errorText_ = unreachable(code) || transfer.timedOut
                         ? "404 " + GetMessageText(MessageId::FileNotFound)
                         : curl.easyStrerror(code);
        return;
    }
    // Status 404 with reason "Not Found" gives "404 Not Found"; an empty reason falls back to the
    // file-not-found text.
    if (transfer.header.status >= 300) {
        statusFailed_ = true;
        errorText_ = std::to_string(transfer.header.status) + " " +
                     (transfer.header.reason.empty() ? GetMessageText(MessageId::FileNotFound)
                                                     : transfer.header.reason);
        return;
    }
    // A missing or negative announced length becomes 0.
    contentLength_ = std::max<std::int64_t>(transfer.header.length, 0);
    // Decided before the curl code is looked at: take refuses every body block of a query, which
    // leaves curl reporting a write error. The query fails when no positive length was announced.
    if (request_.mode == TransferMode::HeaderQuery) {
        failed_ = contentLength_ <= 0;
        return;
    }
    // The first recorded cause wins; an idle time-out is reported as curl's time-out text instead
    // of the abort the callback caused.
    if (code != CURLE_OK) {
        if (transfer.tooLarge)
            errorText_ = "The answer is larger than " + std::to_string(LargestResultText >> 20) +
                         " MB; DownloadFile stores large answers in a file.";
        else if (transfer.floorReached != 0)
            errorText_ = diskFloorMessage(request_.targetFile, transfer.floorReached);
        else if (transfer.fileError != 0)
            errorText_ = fileErrorMessage(transfer.fileError);
        else
            errorText_ = curl.easyStrerror(transfer.timedOut ? CURLE_OPERATION_TIMEDOUT : code);
        // A partly received answer is not handed to the script.
        resultText_.clear();
        return;
    }
    // The file is committed only after a complete transfer; a failure up to here leaves it
    // uncommitted.
    if (!request_.targetFile.empty()) {
        if (!transfer.openFile() || transfer.file->commit() != 0) {
            errorText_ = fileErrorMessage(transfer.file->error());
            return;
        }
    }
    // The only place a body transfer counts as a success.
    failed_ = false;
}

} // namespace tomelet
