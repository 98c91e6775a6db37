#pragma once

#include "package/PackageError.h"

#include <gtest/gtest.h>

namespace tomelet::testing {

// For ASSERT_TRUE: a failure shows the error's message.
template <typename T>::testing::AssertionResult succeeded(const PackageResult<T>& result) {
    if (result) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error().message;
}

// For EXPECT_TRUE: a failure of this kind; anything else shows what happened instead.
template <typename T>
::testing::AssertionResult failedWith(const PackageResult<T>& result, PackageErrorKind kind) {
    if (result.failedWith(kind)) return ::testing::AssertionSuccess();
    if (result) return ::testing::AssertionFailure() << "succeeded";
    return ::testing::AssertionFailure()
           << "failed with kind " << static_cast<int>(result.error().kind) << ": "
           << result.error().message;
}

} // namespace tomelet::testing
