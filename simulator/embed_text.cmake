# cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=qualified::name -P embed_text.cmake
# Writes a C++ source that defines SYMBOL as the text of INPUT.
file(READ "${INPUT}" text)
string(FIND "${text}" ")vrxtext\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the raw string delimiter")
endif()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include \"scenario.h\"\n"
  "const char* const ${SYMBOL} = R\"vrxtext(${text})vrxtext\";\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
