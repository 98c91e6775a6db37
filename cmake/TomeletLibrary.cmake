# Every library sees the folders of the libraries it links and nothing else: its include
# path is a view in the build tree holding links to its own folder's headers only, and the
# views of what it depends on come with those dependencies. A lower layer that includes a
# higher one ("package/..." from platform/) fails to compile instead of growing a hidden cycle,
# and a library that names one above it in cmake/Layers.cmake fails to configure.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# tomelet_include_view(<target> <INTERFACE|PUBLIC|PRIVATE> <folder> [<subfolders...>]): puts a
# view holding the headers of <folder> of the source tree and of the named subfolders of it on
# the target's include path ("engine/ScriptText.h", "objects/core/TTomeletObj.h"); other
# subfolders are libraries of their own and stay out.
function(tomelet_include_view target scope folder)
    set(view ${PROJECT_BINARY_DIR}/include/${target})
    file(REMOVE_RECURSE ${view})
    foreach(part "" ${ARGN})
        file(MAKE_DIRECTORY ${view}/${folder}/${part})
        file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/${part}/*.h
             ${PROJECT_SOURCE_DIR}/${folder}/${part}/*.def)
        foreach(header ${headers})
            get_filename_component(name ${header} NAME)
            file(CREATE_LINK ${header} ${view}/${folder}/${part}/${name} SYMBOLIC)
        endforeach()
    endforeach()
    target_include_directories(${target} ${scope} ${view})
endfunction()

# tomelet_tree_view(<target> <folder>): the whole of <folder>, subfolders included, on the
# private include path of a program that sits above every library (tests, benchmarks).
function(tomelet_tree_view target folder)
    set(view ${PROJECT_BINARY_DIR}/include/tree/${folder})
    if(NOT EXISTS ${view}/${folder})
        file(MAKE_DIRECTORY ${view})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PRIVATE ${view})
endfunction()

# tomelet_build_folders(<target>): the generated BuildFolders.h, which names this build's
# folders and module paths, on the target's private include path.
function(tomelet_build_folders target)
    target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/include/generated)
endfunction()

# tomelet_library(<name> [SUBFOLDERS <folders...>] [DEPENDS <targets...>]): a static library from
# every .cpp in the calling folder and in the named subfolders of it (a library grouped by
# kind), which may include its own folders and those of its dependencies.
function(tomelet_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SUBFOLDERS;DEPENDS")
    tomelet_check_layer(${name} ${arg_DEPENDS})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(subfolder ${arg_SUBFOLDERS})
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${subfolder}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(sources)
        add_library(${name} STATIC ${sources})
        tomelet_include_view(${name} PUBLIC ${folder} ${arg_SUBFOLDERS})
        target_link_libraries(${name} PUBLIC ${arg_DEPENDS})
    else()
        # A folder of headers only.
        add_library(${name} INTERFACE)
        tomelet_include_view(${name} INTERFACE ${folder} ${arg_SUBFOLDERS})
        target_link_libraries(${name} INTERFACE ${arg_DEPENDS})
    endif()
endfunction()

# tomelet_test_header_host(<host> <headers> <targets...>): a target that only precompiles
# <headers> with the test binaries' flags, for those binaries to share. A precompiled header is
# some hundred megabytes, and one per test binary filled whole disks, in the build tree and in
# the compiler cache alike.
function(tomelet_test_header_host host headers)
    if(TARGET ${host})
        return()
    endif()
    if(Qt6::Test IN_LIST ARGN)
        find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
        list(APPEND ARGN Qt6::Widgets)
    endif()
    set(source ${PROJECT_BINARY_DIR}/precompiled/${host}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "int main() {}\n")
    add_executable(${host} ${source})
    target_link_libraries(${host} PRIVATE ${ARGN})
    target_compile_options(${host} PRIVATE -Og -g1 -fPIC)
    target_precompile_headers(${host} PRIVATE ${headers})
endfunction()

# tomelet_test(<name> [DEPENDS <targets...>] [PROPERTIES <test properties...>]): one GoogleTest
# binary from every .cpp in the calling folder, its tests registered with CTest (with the given
# properties). Tests see the libraries they link and the shared test support under tests/.
function(tomelet_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;PROPERTIES")
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    tomelet_tree_view(${name} tests)
    # The shared test support writes pictures with libgif, libjpeg and libtiff.
    target_link_libraries(${name} PRIVATE ${arg_DEPENDS} tomelet_picture_libraries GTest::gtest
                          GTest::gtest_main GTest::gmock)
    tomelet_build_folders(${name})
    # Test code is compiled for build speed: the product libraries it drives keep their own
    # optimisation, and most of a test file's time goes to the same gtest and Qt headers.
    # -fPIC as Qt asks of whatever links it: a shared header must be compiled as its users are,
    # and whether a test links Qt must not decide which one it may use.
    target_compile_options(${name} PRIVATE -Og -g1 -fPIC)
    set(headers <gtest/gtest.h> <gmock/gmock.h> <filesystem> <functional> <memory> <string>
        <vector>)
    if(Qt6::Test IN_LIST arg_DEPENDS)
        # Qt's test library would name this checkout's folders on every compile command, which
        # no test reads (no QFINDTESTDATA) and which keeps a second checkout from the cache.
        set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
        # <QTest> stays out: it reads which Qt modules the binary links, which differs between
        # binaries, and a shared header must mean the same in each.
        tomelet_test_header_host(tomelet_qt_test_headers
            "${headers};<QApplication>;<QImage>;<QPainter>;<QTimer>;<QWidget>"
            GTest::gtest GTest::gmock Qt6::Test)
        target_precompile_headers(${name} REUSE_FROM tomelet_qt_test_headers)
    else()
        tomelet_test_header_host(tomelet_test_headers "${headers}" GTest::gtest GTest::gmock)
        target_precompile_headers(${name} REUSE_FROM tomelet_test_headers)
    endif()
    # A test that hangs fails within minutes instead of holding the whole run.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300 ${arg_PROPERTIES})
endfunction()

# tomelet_module(<name> OUTPUT <file name> [HEADERS_OF <libraries...>] [SOURCES <more...>]): a
# module the player loads when a publication first needs it, from every .cpp of the calling
# folder. It sees its own folder and the headers, never the code, of the libraries whose
# interfaces it implements: the player it is loaded into holds their code.
function(tomelet_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT" "HEADERS_OF;SOURCES")
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} MODULE ${sources} ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES
        PREFIX lib OUTPUT_NAME ${arg_OUTPUT}
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
        CXX_VISIBILITY_PRESET hidden)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    tomelet_include_view(${name} PRIVATE ${folder})
    foreach(library ${arg_HEADERS_OF})
        if(NOT library IN_LIST TOMELET_LAYERS)
            message(FATAL_ERROR "${name} implements headers of ${library}, which has no place "
                "in the layers")
        endif()
        target_include_directories(${name} PRIVATE
            $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
endfunction()
