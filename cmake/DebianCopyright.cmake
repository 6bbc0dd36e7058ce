# Writes the Debian copyright file (machine-readable format) from linux/copyright.in and the
# project's LICENSE, so the package states the licence in the words LICENSE uses.
# cmake -DLICENSE=... -DHEADER=... -DOUT=... -P DebianCopyright.cmake
file(READ "${HEADER}" header)
file(READ "${LICENSE}" licence)
# The licence's own text starts at its disclaimer; what comes before introduces the project.
string(FIND "${licence}" "This software is provided 'as-is'" start)
if(start LESS 0)
  message(FATAL_ERROR "${LICENSE} holds no zlib licence text")
endif()
string(SUBSTRING "${licence}" ${start} -1 body)
string(STRIP "${body}" body)
string(REPLACE "\n\n" "\n.\n" body "${body}")  # a blank line of the text is " ." in the file
string(REPLACE "\n" "\n " body "${body}")
file(WRITE "${OUT}.new" "${header}\nLicense: Zlib\n ${body}\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
