# The game as a web page, built with Emscripten: qzlaby.js and qzlaby.wasm with
# the page web/index.html, the icon file preloaded into the page's file system
# (qzlaby.data), the help file fetched by the page after them, the
# configuration file kept in the browser's IndexedDB.

# The run time ends the program by throwing; the blocking loops yield to the
# browser through Asyncify.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Emscripten's JavaScript optimizer needs acorn, which Debian keeps in /usr/share/nodejs.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=$ENV{NODE_PATH}:/usr/share/nodejs")

# Build-time tools run under node (CMAKE_CROSSCOMPILING_EMULATOR) with the host's files.
set(LABYRINTHE_TOOL_LINK_OPTIONS -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

function(labyrinthe_web_page)
  get_property(tools DIRECTORY ${CMAKE_SOURCE_DIR}/tools PROPERTY BUILDSYSTEM_TARGETS)
  foreach(tool ${tools})
    get_target_property(type ${tool} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${tool} PRIVATE ${LABYRINTHE_TOOL_LINK_OPTIONS})
    endif()
  endforeach()
  set(page ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(qzlaby PROPERTIES SUFFIX .js)
  # Only the icons come with the program: the help file is not needed for the
  # first picture, and the page fetches it after the program (index.html).
  set(preload "SHELL:--preload-file ${CMAKE_BINARY_DIR}/STDICONS.QZI@/data/STDICONS.QZI")
  set(data_files ${CMAKE_BINARY_DIR}/STDICONS.QZI ${CMAKE_BINARY_DIR}/qzlaby.HLP)
  # The objects are optimised for speed; the link's whole-program pass for size
  # (Asyncify's instrumentation is most of the module), and the smaller
  # allocator: the game allocates little, and the page loads faster.
  target_link_options(qzlaby PRIVATE -Oz -sMALLOC=emmalloc)
  # Asyncify: a wait unwinds the whole call stack to the browser and rewinds it
  # after; its saved stack holds the locals of the nested modal loops.
  target_link_options(qzlaby PRIVATE
    -sASYNCIFY -sASYNCIFY_IMPORTS=[web_wait] -sASYNCIFY_STACK_SIZE=65536
    -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:--pre-js ${page}/pre.js" ${preload})
  set_property(TARGET qzlaby APPEND PROPERTY LINK_DEPENDS ${page}/pre.js ${data_files})
  # The page around the program: index.html, the manifest, the service worker,
  # the icons and a gzip and a Brotli copy of each file (web/package_page.py;
  # Brotli from node's zlib, the node that runs the build's tools).
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(node node)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 node)
  endif()
  set(page_outputs ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/sw.js ${CMAKE_BINARY_DIR}/manifest.webmanifest
      ${CMAKE_BINARY_DIR}/qzlaby-192.png ${CMAKE_BINARY_DIR}/qzlaby-512.png)
  foreach(file qzlaby.wasm qzlaby.js qzlaby.data qzlaby.HLP index.html)
    list(APPEND page_outputs ${CMAKE_BINARY_DIR}/${file}.gz ${CMAKE_BINARY_DIR}/${file}.br)
  endforeach()
  add_custom_command(OUTPUT ${page_outputs}
    COMMAND ${CMAKE_COMMAND} -E env "NODE=${node}"
            ${Python3_EXECUTABLE} ${page}/package_page.py ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
    DEPENDS qzlaby ${CMAKE_BINARY_DIR}/qzlaby.HLP ${page}/package_page.py ${page}/index.html ${page}/sw.js ${page}/manifest.webmanifest
            ${CMAKE_SOURCE_DIR}/data/desktop/qzlaby-icon.txt
    COMMENT "Putting the web page together")
  add_custom_target(web_page ALL DEPENDS ${page_outputs})
endfunction()
