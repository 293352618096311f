# Writes the linker's dynamic list of every symbol the window and sound modules name, defined or
# not: the program exports those of them it defines, so the modules' engine calls and their shared
# copies (type information, statics of inline functions) resolve to the program's, and nothing
# else of the program is exported.
# cmake -DNM=nm -DWINDOW=libmergedrop_window.so -DSOUND=libmergedrop_sound.so -DOUT=window_imports.list
#       -P WindowModuleImports.cmake
set(names)
foreach(module ${WINDOW} ${SOUND})
  execute_process(COMMAND ${NM} -D -P ${module} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} cannot list the symbols of ${module}")
  endif()
  string(REGEX REPLACE "(@[^ \n]*)? [^\n]*" "" symbols "${symbols}")
  string(REGEX REPLACE "\n+$" "" symbols "${symbols}")
  string(REPLACE "\n" ";" symbols "${symbols}")
  list(APPEND names ${symbols})
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(text "{\n")
foreach(name IN LISTS names)
  string(APPEND text "  \"${name}\";\n")
endforeach()
file(WRITE ${OUT}.new "${text}};\n")
# Left as it was when nothing changed, so the program is not linked again for nothing.
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
