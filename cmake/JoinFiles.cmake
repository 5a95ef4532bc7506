# cmake -DOUTPUT=<file> -DINPUTS=<a;b;...> -P JoinFiles.cmake
# Writes the inputs one after another into OUTPUT, rewriting it only when the text changes.
set(joined "")
foreach(input IN LISTS INPUTS)
  file(READ ${input} text)
  string(APPEND joined "${text}\n")
endforeach()
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL joined)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${joined}")
