// The browser tests' own main(). Test binaries share one application object that is never
// deleted, so when main() returns, Qt WebEngine's static teardown runs while that application
// still lives, an order the engine does not support: now and then it corrupts the heap on the
// way out, after every test has passed. The verdict is final once the tests have run, so this
// binary leaves without the static teardown, its output flushed. The player deletes its
// application before it returns and tears the engine down in the supported order.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(nullptr);
    std::_Exit(result);
}
