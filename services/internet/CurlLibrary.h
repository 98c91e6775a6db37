#pragma once

// Only the types and constants: the library itself is loaded on first use.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <string>

namespace tomelet {

// libcurl, loaded the first time a transfer or a mail needs it, so that publications that
// never reach the network do not pay for it at start. Safe to ask for from any thread.
struct CurlLibrary {
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL*);
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    const char* (*easyStrerror)(CURLcode);
    curl_slist* (*slistAppend)(curl_slist*, const char*);
    void (*slistFreeAll)(curl_slist*);

    // The loaded library, or null with `error` saying why it could not be loaded.
    static const CurlLibrary* load(std::string& error);
};

// An easy handle that goes with its scope.
class CurlHandle {
public:
    explicit CurlHandle(const CurlLibrary& curl) : curl_(curl), handle_(curl.easyInit()) {}
    ~CurlHandle() {
        if (handle_ != nullptr) curl_.easyCleanup(handle_);
    }
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    CURL* get() const { return handle_; }

private:
    const CurlLibrary& curl_;
    CURL* handle_;
};

// A header list that goes with its scope.
class CurlList {
public:
    explicit CurlList(const CurlLibrary& curl) : curl_(curl) {}
    ~CurlList() { curl_.slistFreeAll(list_); }
    CurlList(const CurlList&) = delete;
    CurlList& operator=(const CurlList&) = delete;

    void append(const std::string& line) { list_ = curl_.slistAppend(list_, line.c_str()); }
    curl_slist* get() const { return list_; }

private:
    const CurlLibrary& curl_;
    curl_slist* list_ = nullptr;
};

} // namespace tomelet
