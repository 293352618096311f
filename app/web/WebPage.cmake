# The browser edition: one page, its script and its wasm, in build/web/page. The content
# folder and the font are packed into the wasm's file system at the paths the game reads.
# The command line and its store commands are the desktop's; the bot and the scenario commands
# it plays through come along.
list(REMOVE_ITEM APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/App.cpp ${CMAKE_CURRENT_SOURCE_DIR}/StoreCommand.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/WindowModule.cpp)
add_library(app STATIC ${APP_SOURCES})
target_link_libraries(app PUBLIC game backends nlohmann_json::nlohmann_json)

set(page_dir "${PROJECT_BINARY_DIR}/page")
set(body_font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set(display_font "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf")
add_executable(mergedrop web/WebMain.cpp)
target_link_libraries(mergedrop PRIVATE app)
set_target_properties(mergedrop PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${page_dir}")
target_link_options(mergedrop PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=ccall
  -lidbfs.js
  "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--embed-file ${body_font}@${body_font}"
  "SHELL:--embed-file ${display_font}@${display_font}")
set_property(TARGET mergedrop APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/content" "${body_font}" "${display_font}")
add_custom_command(OUTPUT "${page_dir}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_SOURCE_DIR}/web/index.html" "${page_dir}/index.html"
  DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/index.html")
add_custom_target(web_page ALL DEPENDS "${page_dir}/index.html")
