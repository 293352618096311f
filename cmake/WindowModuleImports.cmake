# Writes the linker's dynamic list of every symbol the window module names, defined or not:
# the program exports those of them it defines, so the module's engine calls and its shared
# copies (type information, statics of inline functions) resolve to the program's, and nothing
# else of the program is exported.
# cmake -DNM=nm -DMODULE=libmergedrop_window.so -DOUT=window_imports.list -P WindowModuleImports.cmake
execute_process(COMMAND ${NM} -D -P ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} cannot list the symbols of ${MODULE}")
endif()
string(REGEX REPLACE "(@[^ \n]*)? [^\n]*" "" symbols "${symbols}")
string(REGEX REPLACE "\n+$" "" symbols "${symbols}")
string(REGEX REPLACE "([^\n]+)" "  \"\\1\";" symbols "${symbols}")
file(WRITE ${OUT}.new "{\n${symbols}\n};\n")
# Left as it was when nothing changed, so the program is not linked again for nothing.
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
