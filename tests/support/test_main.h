#pragma once

// Test programs hold several test classes (one per file) and run the one
// ctest names, so a batch of test files compiles as one translation unit.
// A file ends with POS_TEST_MAIN, POS_TEST_GUILESS_MAIN or
// POS_TEST_APPLESS_MAIN where QtTest would have QTEST_MAIN and its kin;
// the program's main (test_main.cpp) picks the entry by the file's name.

#include "support/test_waits.h"

#include <QtTest/qtest.h>

namespace pos::test {

using TestEntry = int (*)(int argc, char** argv);

// Files the entry under the name of `file` without folder and extension
// ("catalog_store_test"). Returns true so it can initialise a static.
bool registerTestEntry(const char* file, TestEntry entry);

} // namespace pos::test

#define POS_TEST_ENTRY_IMPL(TestObject, ...)                                                            \
    namespace {                                                                                         \
    const bool posTestEntry##TestObject = ::pos::test::registerTestEntry(__FILE__, [](int argc, char** argv) -> int { \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                              \
        __VA_ARGS__                                                                                     \
        TestObject tc;                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                      \
        return QTest::qExec(&tc, argc, argv);                                                           \
    });                                                                                                 \
    }

#define POS_TEST_MAIN(TestObject) POS_TEST_ENTRY_IMPL(TestObject, QTEST_MAIN_SETUP())
#define POS_TEST_GUILESS_MAIN(TestObject) POS_TEST_ENTRY_IMPL(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define POS_TEST_APPLESS_MAIN(TestObject) POS_TEST_ENTRY_IMPL(TestObject)
