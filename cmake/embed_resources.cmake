# Turns the compiled resource file INPUT into the C++ source OUTPUT, so the
# host build carries the same resources as the Windows executable.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}" "// Generated from the compiled resource script; do not edit.\n"
    "extern \"C\" const unsigned char simwin_resource_data[] = {${bytes} 0};\n"
    "extern \"C\" const unsigned int simwin_resource_size = ${size};\n")
