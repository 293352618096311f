# The browser build's libraries, from what `scripts/setup web` puts in build/web-deps: Box2D,
# SQLite and pugixml compiled from Debian's sources here, the header-only libraries from copies
# of Debian's headers. Each gets the target name its desktop package gives.
set(MERGEDROP_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "Sources and headers for the browser build")
if(NOT EXISTS "${MERGEDROP_WEB_DEPS}/sqlite/sqlite3.c" OR NOT EXISTS "${MERGEDROP_WEB_DEPS}/include/.complete")
  message(FATAL_ERROR "The browser build's libraries are missing from ${MERGEDROP_WEB_DEPS}: run scripts/setup web")
endif()

# Caught exceptions (nlohmann's parse errors, CLI-style checks) need wasm's exception handling.
add_compile_options(-fwasm-exceptions)
# Timed sequences hand over from one coroutine to the next by tail call (Chromium and node have
# wasm's tail calls).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Its standard library keeps coroutines under std::experimental (see engine/core/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

set(web_src "${MERGEDROP_WEB_DEPS}/src")
set(web_include "${MERGEDROP_WEB_DEPS}/include")

file(GLOB_RECURSE box2d_sources CONFIGURE_DEPENDS "${web_src}/box2d/src/*.cpp")
add_library(box2d STATIC ${box2d_sources})
target_include_directories(box2d SYSTEM PUBLIC "${web_src}/box2d/include" PRIVATE "${web_src}/box2d/src")
target_compile_options(box2d PRIVATE -w)
add_library(box2d::box2d ALIAS box2d)

add_library(sqlite3 STATIC "${MERGEDROP_WEB_DEPS}/sqlite/sqlite3.c")
target_include_directories(sqlite3 SYSTEM PUBLIC "${MERGEDROP_WEB_DEPS}/sqlite")
# No write-ahead log in the browser: its index lives in a shared-memory file that the page's
# storage would keep stale across a reload. Commits go to the file itself, through a journal.
target_compile_definitions(sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_WAL)
target_compile_options(sqlite3 PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS sqlite3)

add_library(pugixml STATIC "${web_src}/pugixml/src/pugixml.cpp")
target_include_directories(pugixml SYSTEM PUBLIC "${web_src}/pugixml/src")
target_compile_options(pugixml PRIVATE -w)
add_library(pugixml::pugixml ALIAS pugixml)

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE "${web_include}")
# Debian's spdlog uses the separate fmt, here as headers only.
target_compile_definitions(web_headers INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
add_library(glm::glm ALIAS web_headers)
add_library(spdlog::spdlog ALIAS web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
set(TWEENY_INCLUDE_DIR "${web_include}/tweeny")
