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
