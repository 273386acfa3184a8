#!/bin/sh
# The seam says what is wrong at compile time: a back end's own header included on its own, and a
# program that waits for a frame over the native back end, which has no BIOS, each fail to compile
# with a message saying why (rather than compiling wrongly, or failing to link); so does a value
# that a register would cut off.
#   backend_seam_test.sh CXX PLATFORM_DIR
set -eu
cxx=$1 platform=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
expect_refused() { # BACKEND MESSAGE SOURCE
    printf '%s\n' "$3" >"$work/t.cpp"
    if "$cxx" -std=c++20 -I"$platform/include" -I"$platform/$1/include" -c "$work/t.cpp" \
        -o "$work/t.o" 2>"$work/err"; then
        fail "compiled over the $1 back end: $3"
    fi
    grep -q "$2" "$work/err" || fail "over the $1 back end the compiler said: $(cat "$work/err")"
}
for backend in host native; do
    expect_refused "$backend" "not a back end's own header" '#include <nds/backend_impl.h>'
done
expect_refused native "has no BIOS" '#include <nds.h>
int main() { swiWaitForVBlank(); }'
expect_refused native "has no BIOS and no interrupts" '#include <nds.h>
int main() { return int(interruptDispatcherAddress()); }'
# A value the register would cut off, on every back end: a wider type, a constant too big, a
# floating-point value, an int variable (of unknown size); a cast or a fitting constant compiles.
for backend in host native; do
    expect_refused "$backend" "a value wider than the register would be cut off" '#include <nds.h>
int main() { u32 v = 0x18203; writeReg(POWCNT1, v); }'
    expect_refused "$backend" "registerValueDoesNotFitTheRegister" '#include <nds.h>
int main() { writeReg(VRAMCNT_A, 0x180); }'
    expect_refused "$backend" "takes integers" '#include <nds.h>
int main() { writeReg(POWCNT1, 2.5); }'
    expect_refused "$backend" "not a constant expression\|not usable in a constant expression" '#include <nds.h>
int main(int n, char**) { writeReg(POWCNT1, n); }'
    printf '#include <nds.h>\nint main(int n, char**) { writeReg(POWCNT1, 0x8203); writeReg(POWCNT1, -1);\n    writeReg(POWCNT1, static_cast<u16>(n)); writeReg(IF, n); writeReg(VRAMCNT_A, u8(n)); }\n' \
        >"$work/fits.cpp"
    "$cxx" -std=c++20 -Wall -Wextra -Werror -I"$platform/include" -I"$platform/$backend/include" \
        -c "$work/fits.cpp" -o "$work/fits.o" 2>"$work/err" ||
        fail "values that fit their registers over the $backend back end: $(cat "$work/err")"
done
# And the same program compiles where there is a BIOS.
printf '#include <nds.h>\nint main() { swiWaitForVBlank(); }\n' >"$work/ok.cpp"
"$cxx" -std=c++20 -I"$platform/include" -I"$platform/host/include" -c "$work/ok.cpp" -o "$work/ok.o" ||
    fail "a wait for a frame does not compile over the host back end"
echo "the seam refuses a back end's own header and what a back end lacks, at compile time"
