#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tomelet {

enum class PackageErrorKind {
    CannotOpen,  // the package file, its marker or its directory cannot be read
    NotFound,    // no entry, and no file on disk, of that name
    ReadFailed,  // an entry's data is damaged or cannot be read
    WriteFailed, // an entry's bytes could not be written out
};

// Every failure of the open package, whatever the operation.
struct PackageError {
    PackageErrorKind kind = PackageErrorKind::ReadFailed;
    // The file error code a script is told (2 not found, 100 damaged data, the system's
    // error mapped for a failed write).
    int fileError = 0;
    // What went wrong, as callers report it: why the package or an entry's stream cannot be
    // opened, for developers; the text of the file error (or message) scripts are shown
    // otherwise.
    std::string message;
};

// An error whose message is the text of its file error code.
PackageError fileFailure(PackageErrorKind kind, int fileError);

// A value, or the error that kept the operation from producing it.
template <typename T> class [[nodiscard]] PackageResult {
public:
    PackageResult(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}
    PackageResult(PackageError error) : outcome_(std::in_place_index<1>, std::move(error)) {}

    bool succeeded() const { return outcome_.index() == 0; }
    explicit operator bool() const { return succeeded(); }
    bool failedWith(PackageErrorKind kind) const { return !succeeded() && error().kind == kind; }

    // Only after success.
    T& value() & { return std::get<0>(outcome_); }
    const T& value() const& { return std::get<0>(outcome_); }
    T&& value() && { return std::get<0>(std::move(outcome_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only after failure.
    const PackageError& error() const { return std::get<1>(outcome_); }

private:
    std::variant<T, PackageError> outcome_;
};

template <> class [[nodiscard]] PackageResult<void> {
public:
    PackageResult() = default;
    PackageResult(PackageError error) : error_(std::move(error)) {}

    bool succeeded() const { return !error_; }
    explicit operator bool() const { return succeeded(); }
    bool failedWith(PackageErrorKind kind) const { return error_ && error_->kind == kind; }

    // Only after failure.
    const PackageError& error() const { return *error_; }

private:
    std::optional<PackageError> error_;
};

} // namespace tomelet
