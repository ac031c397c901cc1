# embedded_bytes(INPUT OUT_VAR): sets OUT_VAR to the bytes of the file INPUT as the
# body of a C++ unsigned char array, 16 per line, each as 0xNN, closed by a 0 that
# keeps an empty file legal C++ (the array is one byte longer than the file).
function(embedded_bytes input out_var)
    file(READ "${input}" hex HEX)
    string(REGEX REPLACE "(................................)" "\\1\n" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    set(${out_var} "${bytes}0" PARENT_SCOPE)
endfunction()
