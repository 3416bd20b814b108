# Fails when the link map MAP shows a part of the C++ runtime or of its
# exception support linked into the program, which is built without either
# (a use of operator new, say, would bring both in).
file(READ "${MAP}" map)
string(FIND "${map}" "Discarded input sections" end)
string(SUBSTRING "${map}" 0 ${end} members)
string(REGEX MATCHALL "lib(stdc\\+\\+|supc\\+\\+|gcc_eh|gcc_s)\\.a\\([^)]*\\)" found "${members}")
if(found)
    list(REMOVE_DUPLICATES found)
    list(JOIN found "\n  " found)
    message(FATAL_ERROR "the program links parts of the C++ runtime:\n  ${found}")
endif()

# Without the C runtime's start-up nothing would run a static constructor,
# nor set up what the runtime's own functions rely on: neither may be linked.
string(REGEX MATCHALL "\n \\.(ctors|init_array)[.0-9]*[ \t]+0x[0-9a-f]+[ \t]+0x[0-9a-f]+[ \t]+[^\n]*CMakeFiles[^\n]*" ctors "${map}")
if(ctors)
    message(FATAL_ERROR "the program has static constructors, which nothing would run:\n${ctors}")
endif()
string(REGEX MATCHALL "lib(mingw32|mingwex)\\.a\\([^)]*\\)|crt2\\.o|crtbegin\\.o" crt "${members}")
if(crt)
    list(REMOVE_DUPLICATES crt)
    list(JOIN crt "\n  " crt)
    message(FATAL_ERROR "the program links the C runtime's start-up:\n  ${crt}")
endif()
